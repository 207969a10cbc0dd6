#pragma once

#include "document/kp_document.h"
#include "document/kp_reader.h"

#include <ostream>

namespace kptool {

// kptool info --json: the file's facts and the uses of its tiles as one JSON object on one line.
void printInfoJson(std::ostream& out, const kp::KpDocument& doc, kp::KpVariant variant);

} // namespace kptool
