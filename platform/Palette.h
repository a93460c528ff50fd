#pragma once
// The sixteen colours of the system palette by name, 0x00BBGGRR as TColor
// holds them (0x0000FF is red). The charts and the colour picker name their
// colours from here.
#include <cstdint>

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kDarkRed = 0x000080;
inline constexpr std::uint32_t kDarkGreen = 0x008000;
inline constexpr std::uint32_t kOlive = 0x008080;
inline constexpr std::uint32_t kNavy = 0x800000;
inline constexpr std::uint32_t kPurple = 0x800080;
inline constexpr std::uint32_t kTeal = 0x808000;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;
inline constexpr std::uint32_t kCyan = 0xFFFF00;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
