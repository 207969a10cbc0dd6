#pragma once

#include "document/kp_document.h"

#include <functional>
#include <string>

namespace kptool {

// Reads IN as the editor opens it, lets change work on it, and writes OUT as the editor saves it.
// Returns the exit code, having reported any failure.
int rewriteKp(const std::string& in, const std::string& out,
              const std::function<void(kp::KpDocument&)>& change);

} // namespace kptool
