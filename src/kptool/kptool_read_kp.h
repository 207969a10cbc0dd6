#pragma once

#include "document/kp_document.h"
#include "document/kp_reader.h"
#include "document/status.h"

#include <future>
#include <string>

namespace kptool {

// A KP file read as the editor opens it, on a thread of its own, so that the inputs of a command are
// read side by side.
struct ReadKp {
    std::string path;
    kp::Status status = kp::Status::success();
    kp::KpDocument doc;
    kp::KpVariant layout = kp::KpVariant::Brix;
};
std::future<ReadKp> readKpAhead(const std::string& path);

} // namespace kptool
