#pragma once

// kptool's one argument parser. Each command's row in the table declares its options and its positional
// words; the parser checks a command line against that row, so every command refuses the same things the
// same way: an unknown or repeated option, an option without its value, a value not among those allowed,
// a word that should be a number and is not, too few or too many words. Such a line is a usage error
// (exit 2). A number that parses but is out of range is the command's to refuse, as a failure (exit 1).
//
// This file is built into kptool and into its picture module alike, so both hold the same parser.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kptool {

struct Command;

// What follows an option, or what a positional word is.
enum class Value {
    None,       // a flag: no value
    Text,       // any word: a file name
    Choice,     // one of `allowed`
    Choices,    // a comma-separated list of words of `allowed`
    Number,     // an integer, maybe negative
    NumberPair, // two integers with a comma between
};

struct Option {
    const char* name = nullptr; // "-o", "--layer"; nullptr ends the list
    Value value = Value::None;
    const char* allowed = nullptr; // "ground|top" for Choice and Choices
    bool required = false;
};

struct Positional {
    enum class Count { One, Optional, OneOrMore };
    const char* name = nullptr; // as usage names it; nullptr ends the list
    Value value = Value::Text;
    const char* allowed = nullptr;
    Count count = Count::One;
};

constexpr std::size_t kMaxOptions = 6;
constexpr std::size_t kMaxPositionals = 4;

// A command line that fits its command's row.
class Args {
public:
    explicit Args(const Command& command) : m_command(&command) {}

    const Command& command() const { return *m_command; }
    bool has(std::string_view option) const;
    // The option's value, or the fallback when it was not given.
    std::string value(std::string_view option, std::string fallback = {}) const;
    // Every positional word, in order.
    const std::vector<std::string>& positionals() const { return m_positionals; }
    const std::string& operator[](std::size_t k) const { return m_positionals[k]; }
    std::size_t size() const { return m_positionals.size(); }

private:
    friend std::optional<Args> parseArgs(const Command&, int, char**, std::string&);
    const Command* m_command;
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_positionals;
};

// Checks the words after the command's name against its row: the Args, or nothing and why not.
std::optional<Args> parseArgs(const Command& command, int argc, char** argv, std::string& why);

// Parses the words and runs the command's handler on them; a line that does not fit is a usage error.
int runCommand(const Command& command, int argc, char** argv);

// Prints "kptool: WHY" (when given) and the command's usage line to stderr, and returns 2.
int usageError(const Command& command, const std::string& why = {});

// Whether the text is an integer as a command line gives one: digits, maybe after a minus.
bool isNumber(std::string_view text);
// Its value; one too large for a long long reads as the largest (or smallest) one, which is out of every
// range a command accepts all the same.
long long numberValue(std::string_view text);
// The two numbers of "A,B" (a NumberPair).
std::pair<long long, long long> numberPair(std::string_view text);

// Indents every line after the first by the given number of spaces.
std::string indented(const char* text, std::size_t spaces);

} // namespace kptool
