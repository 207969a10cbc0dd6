#pragma once

// kptool's commands: one table gives each command's name, its usage line and its help text, the options
// and words it takes, and the handler that runs it. The handler gets the command line already checked
// against its row (kptool_args.h) and returns the exit code: 0 on success, 1 on a failure it has
// reported on stderr, 2 on a wrong command line.

#include "document/status.h"
#include "kptool/kptool_args.h"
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
    // What the command line may hold: the first entry without a name ends each list.
    Option options[kMaxOptions];
    Positional positionals[kMaxPositionals];
    int (*run)(const Args& args);
};

// Every command, in the order usage lists them, and the usage text --help prints.
std::span<const Command> commands();
std::string usageText();

// The handlers, each in a file of its own.
int info(const Args& args);
int convert(const Args& args);
int dedupe(const Args& args);
int replaceTile(const Args& args);
int similar(const Args& args);
int exportLayer(const Args& args);
int merge(const Args& args);
int transform(const Args& args);
int resize(const Args& args);
int palette(const Args& args);
int dump(const Args& args);
int build(const Args& args);
int merge3(const Args& args);
// diff runs in kptool, or with --png (which draws pictures) in the picture module.
int diff(const Args& args);
// Import, replace and render need Qt's picture decoders, so they run from the module loaded beside kptool.
int import(const Args& args);
int replace(const Args& args);
int render(const Args& args);

} // namespace kptool
