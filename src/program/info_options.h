#pragma once

namespace kp {

// --help and --version, which both programs answer before doing anything else. Only a lone argument
// counts, so a file that happens to be named like an option can still be given with others.
enum class InfoOption { None, Help, Version };
InfoOption infoOption(int argc, const char* const* argv);

} // namespace kp
