#pragma once

#include "document/kp_document.h"

#include <functional>
#include <string>

namespace kptool {

// Reads IN as the editor opens it, lets change work on it, and writes OUT as the editor saves it.
// Returns the exit code, having reported any failure.
int rewriteKp(const std::string& in, const std::string& out,
              const std::function<void(kp::KpDocument&)>& change);

// The same for a change that can fail: a non-empty answer is the fault, reported against IN, and OUT
// is not written.
int rewriteKpUnless(const std::string& in, const std::string& out,
                    const std::function<std::string(kp::KpDocument&)>& change);

// The terrain a command line names (a number, as the parser checked), counted from 0: its index, or -1
// when the document has no such terrain.
int terrainNamed(const kp::KpDocument& doc, const std::string& text);
// The fault for a terrain the document does not have.
std::string noTerrain(const kp::KpDocument& doc, const std::string& text);

} // namespace kptool
