#pragma once
// The sixteen colours of the system palette by name, 0x00BBGGRR as TColor
// holds them (0x0000FF is red). The charts and the colour picker name their
// colours from here.
#include <cstdint>

#include "platform/Color.h"

inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kDarkRed = 0x000080;
inline constexpr TColor kDarkGreen = 0x008000;
inline constexpr TColor kOlive = 0x008080;
inline constexpr TColor kNavy = 0x800000;
inline constexpr TColor kPurple = 0x800080;
inline constexpr TColor kTeal = 0x808000;
inline constexpr TColor kSilver = 0xC0C0C0;
inline constexpr TColor kGrey = 0x808080;
inline constexpr TColor kRed = 0x0000FF;
inline constexpr TColor kGreen = 0x00FF00;
inline constexpr TColor kYellow = 0x00FFFF;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kMagenta = 0xFF00FF;
inline constexpr TColor kCyan = 0xFFFF00;
inline constexpr TColor kWhite = 0xFFFFFF;
