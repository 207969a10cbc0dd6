/*
 * Checks the words of a command line against the option and positional tables of a Command, then
 * runs the command with the result. parseArgs first separates options from positionals, then looks
 * for missing options, and last deals the remaining words out to the positionals; the first
 * mismatch puts its reason in why and ends the parse. runCommand passes that reason to usageError.
 * Values stay text in Args, and numberValue and numberPair convert them without checking, so the
 * text should have passed isNumber or fits first. Both tables end early at an entry without a
 * name.
 */
#include "kptool/kptool_args.h"

#include "kptool/kptool_commands.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>

namespace kptool {
namespace {

// Only whole words match: "top" is in "ground|top", "to" is not. A null list allows nothing.
bool isAllowed(std::string_view word, const char* allowed) {
    std::string_view rest = allowed ? allowed : "";
    while (!rest.empty()) {
        const std::size_t bar = std::min(rest.find('|'), rest.size());
        if (rest.substr(0, bar) == word)
            return true;
        // The last word has no bar after it, so both cuts are held to the size of the rest.
        // "ground|top" loses 7 characters, then the remaining 3, and the loop ends.
        rest.remove_prefix(std::min(bar + 1, rest.size()));
    }
    return false;
}

// "ground|top" as "ground or top"; "a|b|c" as "a, b or c".
std::string spelled(const char* allowed) {
    std::string text = allowed;
    const std::size_t last = text.rfind('|');
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', bar))
        text.replace(bar, 1, bar == last ? " or " : ", ");
    return text;
}

// Whether a value of the given kind may be this word; why not when not.
bool fits(Value value, const char* allowed, const std::string& word, const std::string& what,
          std::string& why) {
    switch (value) {
    case Value::None:
    case Value::Text:
        return true;
    case Value::Choice:
        if (isAllowed(word, allowed))
            return true;
        why = what + " is " + spelled(allowed) + ", not " + word;
        return false;
    case Value::Choices: {
        // Every piece between commas is one of the allowed words; an empty list names none.
        std::string_view rest = word;
        while (!rest.empty()) {
            // The second test catches a comma at the very end: "ground," would otherwise leave an
            // empty rest and pass. An empty piece elsewhere fails because it is not an allowed
            // word.
            const std::size_t comma = rest.find(',');
            if (!isAllowed(rest.substr(0, comma), allowed) || comma + 1 == rest.size()) {
                why = what + " is a list of " + spelled(allowed) + " with commas between, not " + word;
                return false;
            }
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
        return true;
    }
    case Value::Number:
        if (isNumber(word))
            return true;
        why = what + " is a number, not " + word;
        return false;
    case Value::NumberPair: {
        // Splitting at the first comma also refuses a third number, as "1,2,3" leaves "2,3", which
        // is not a number.
        const std::size_t comma = word.find(',');
        if (comma != std::string::npos && isNumber(std::string_view(word).substr(0, comma)) &&
            isNumber(std::string_view(word).substr(comma + 1)))
            return true;
        why = what + " is two numbers with a comma between, not " + word;
        return false;
    }
    }
    return false;
}

const Option* findOption(const Command& command, std::string_view name) {
    for (const Option& o : command.options) {
        if (!o.name)
            break;
        if (name == o.name)
            return &o;
    }
    return nullptr;
}

// An option is a word of a dash and more, unless it reads as a negative number (a terrain of -1 is out
// of range, not an option) or it is "-" alone (a file of that name).
bool looksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !isNumber(word);
}

} // namespace

bool Args::has(std::string_view option) const {
    return std::any_of(m_options.begin(), m_options.end(),
                       [option](const auto& o) { return o.first == option; });
}

// An option that takes no value is stored with an empty one, so it yields that and not the
// fallback; has tells whether it was given. parseArgs refuses repeats, so there is one match at
// most.
std::string Args::value(std::string_view option, std::string fallback) const {
    for (const auto& [name, value] : m_options)
        if (name == option)
            return value;
    return fallback;
}

// Parsing starts at argv[0], so the caller must pass only the words that follow the program and
// command names.
std::optional<Args> parseArgs(const Command& command, int argc, char** argv, std::string& why) {
    Args args(command);
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (!looksLikeOption(word)) {
            args.m_positionals.push_back(word);
            continue;
        }
        const Option* option = findOption(command, word);
        if (!option) {
            why = "unknown option " + word;
            return std::nullopt;
        }
        if (args.has(word)) {
            why = word + " is given twice";
            return std::nullopt;
        }
        std::string value;
        if (option->value != Value::None) {
            if (i + 1 >= argc) {
                why = word + " needs a value";
                return std::nullopt;
            }
            // The next word is taken as the value even if it begins with a dash, and the loop does
            // not see it again as an option or positional.
            value = argv[++i];
            if (!fits(option->value, option->allowed, value, "the value of " + word, why))
                return std::nullopt;
        }
        args.m_options.emplace_back(word, value);
    }
    // This waits until all words are read, because options may stand anywhere among the
    // positionals.
    for (const Option& o : command.options) {
        if (!o.name)
            break;
        if (o.required && !args.has(o.name)) {
            why = std::string(o.name) + " is missing";
            return std::nullopt;
        }
    }

    // The words fill the positionals in order: an optional one only when words are left over for it,
    // a repeated one with all that the ones after it leave.
    std::size_t needed = 0;
    // A positional that takes one or more counts as one here; its further words come out of the
    // spare ones.
    for (const Positional& p : command.positionals) {
        if (!p.name)
            break;
        needed += p.count == Positional::Count::Optional ? 0 : 1;
    }
    const std::size_t words = args.m_positionals.size();
    if (words < needed) {
        // The first of the words that must be there and are not.
        std::size_t required = 0;
        // The counter moves only past positionals that must be there. With two of them and one
        // word, the second is reached at count 1 and is the one named.
        for (const Positional& p : command.positionals)
            if (p.name && p.count != Positional::Count::Optional && required++ == words) {
                why = std::string(p.name) + " is missing";
                break;
            }
        return std::nullopt;
    }
    // With a repeated positional before a single one and four words, two are needed and two spare:
    // the first takes three, the second one. Earlier positionals draw on the spare words first.
    std::size_t spare = words - needed, at = 0;
    for (const Positional& p : command.positionals) {
        if (!p.name)
            break;
        std::size_t take = 1;
        if (p.count == Positional::Count::Optional) {
            take = spare > 0 ? 1 : 0;
            spare -= take;
        } else if (p.count == Positional::Count::OneOrMore) {
            take += spare;
            spare = 0;
        }
        // Positional values can be checked only now, when it is known which word belongs to which.
        // The index stays in range because needed and spare words add up to all of them.
        for (std::size_t k = at; k < at + take; ++k)
            if (!fits(p.value, p.allowed, args.m_positionals[k], p.name, why))
                return std::nullopt;
        at += take;
    }
    // Words are left over only when no positional repeats, and at is then the first one nobody
    // took.
    if (spare > 0) {
        why = "one word too many: " + args.m_positionals[at];
        return std::nullopt;
    }
    return args;
}

// The command does not run on bad arguments; the caller gets usageError's 2 instead of the
// command's own result.
int runCommand(const Command& command, int argc, char** argv) {
    std::string why;
    const std::optional<Args> args = parseArgs(command, argc, argv, why);
    if (!args)
        return usageError(command, why);
    return command.run(*args);
}

int usageError(const Command& command, const std::string& why) {
    if (!why.empty())
        std::cerr << "kptool: " << command.name << ": " << why << '\n';
    // Seven spaces are the width of "usage: ", so further lines of the usage text line up under
    // the first.
    std::cerr << "usage: kptool " << indented(command.usage, 7) << '\n';
    return 2;
}

// Accepts one minus and then at least one digit, so "-", "+5" and "1.5" fail. Length is not
// limited; numberValue deals with values out of range.
bool isNumber(std::string_view text) {
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers too big for long long stop at its nearest limit instead of wrapping round. Empty text
// gives 0.
long long numberValue(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    long long value = 0;
    for (const char c : text) {
        // Tested before multiplying, since signed overflow is undefined. With 64 bits,
        // 922337203685477580 may still take a 7, but an 8 goes over the limit.
        if (value > (LLONG_MAX - (c - '0')) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// "3,5" gives 3 and 5. Without a comma the second number is 0, as its text is then empty.
std::pair<long long, long long> numberPair(std::string_view text) {
    const std::size_t comma = std::min(text.find(','), text.size());
    return {numberValue(text.substr(0, comma)), numberValue(text.substr(std::min(comma + 1, text.size())))};
}

// The first line is left alone because it follows whatever the caller has already printed.
std::string indented(const char* text, std::size_t spaces) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        out += *c;
        if (*c == '\n')
            out.append(spaces, ' ');
    }
    return out;
}

} // namespace kptool
