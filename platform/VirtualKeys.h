#pragma once
// The virtual key codes of the keys the stock window and its charts take.
// Digits and letters are their characters' codes.
#include <cstdint>

inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_PRIOR = 33; // Page Up
inline constexpr std::uint16_t VK_NEXT = 34;  // Page Down
inline constexpr std::uint16_t VK_END = 35;
inline constexpr std::uint16_t VK_HOME = 36;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_0 = 48; // to VK_9 = 57
inline constexpr std::uint16_t VK_9 = 57;
inline constexpr std::uint16_t VK_A = 65; // to VK_Z = 90
inline constexpr std::uint16_t VK_NUMPAD0 = 96; // to VK_NUMPAD9 = 105
inline constexpr std::uint16_t VK_NUMPAD9 = 105;
inline constexpr std::uint16_t VK_F1 = 112; // to VK_F12 = 123
inline constexpr std::uint16_t VK_F2 = 113;
inline constexpr std::uint16_t VK_F3 = 114;
inline constexpr std::uint16_t VK_F4 = 115;
inline constexpr std::uint16_t VK_F5 = 116;
inline constexpr std::uint16_t VK_F6 = 117;
inline constexpr std::uint16_t VK_F7 = 118;
inline constexpr std::uint16_t VK_F8 = 119;
