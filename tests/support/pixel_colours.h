#pragma once

// The two colours the pixel editing tests draw with: ink on paper, told apart in every channel.

#include <QRgb>

namespace kptest {

constexpr QRgb kInk = 0xFF102030;
constexpr QRgb kPaper = 0xFFA0B0C0;

} // namespace kptest
