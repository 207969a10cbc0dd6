/*
 * Matches a lone command-line argument, exactly and case-sensitively, against the help and version
 * options; argc counts argv[0] too, hence 2.
 */
#include "program/info_options.h"

#include <string_view>

namespace kp {

InfoOption infoOption(int argc, const char* const* argv) {
    if (argc != 2)
        return InfoOption::None;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h")
        return InfoOption::Help;
    if (arg == "--version" || arg == "-v")
        return InfoOption::Version;
    return InfoOption::None;
}

} // namespace kp
