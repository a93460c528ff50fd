#pragma once
// A colour as the system holds it: 0x00BBGGRR (0x0000FF is red). The canvas
// draws with it; the settings keep it without any drawing.
#include <cstdint>

using TColor = std::uint32_t;
