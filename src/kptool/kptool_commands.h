#pragma once

// kptool's commands: one table gives each command's name, its usage line and its help text, and the
// handler that runs it. A handler gets the words after the command's name and returns the exit code:
// 0 on success, 1 on a failure it has reported on stderr, 2 on a wrong command line.

#include "document/status.h"
#include "kptool/kptool_file_error.h"

#include <span>
#include <string>

namespace kptool {

struct Command {
    const char* name;
    // The command line after "kptool", as usage shows it (may hold a continuation line).
    const char* usage;
    // What the command does, as --help shows it: lines of at most 64 characters.
    const char* help;
    int (*run)(int argc, char** argv);
};

// Every command, in the order usage lists them, and the usage text --help prints.
std::span<const Command> commands();
std::string usageText();

// Prints the command's usage line to stderr and returns 2.
int usageError(const Command& command);
int usageError(const char* name);

// The handlers, each in a file of its own.
int info(int argc, char** argv);
int convert(int argc, char** argv);
int dedupe(int argc, char** argv);
int exportLayer(int argc, char** argv);
int merge(int argc, char** argv);
int transform(int argc, char** argv);
int resize(int argc, char** argv);
int palette(int argc, char** argv);
int dump(int argc, char** argv);
int build(int argc, char** argv);
int merge3(int argc, char** argv);
// diff runs in kptool, or with --png (which draws pictures) in the picture module.
int diff(int argc, char** argv);
// Import, replace and render need Qt's picture decoders, so they run from the module loaded beside kptool.
int import(int argc, char** argv);
int replace(int argc, char** argv);
int render(int argc, char** argv);

} // namespace kptool
