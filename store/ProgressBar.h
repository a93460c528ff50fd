#pragma once
// The reception progress bar: the link decides when it is drawn, the status
// panel draws it, and both take its geometry from here.
#include <algorithm>
#include <cstdint>

// The bar's right edge in a cell [left, left + width) while a reply of
// expected bytes has received bytes: received + 1 of expected (an expected of
// 0 or less counts as 1), at least one pixel and never past the cell.
inline int ProgressBarRight(int left, int width, std::int64_t received, std::int64_t expected)
{
    if (expected <= 0)
        expected = 1;
    std::int64_t right = left + std::int64_t(width) * (received + 1) / expected;
    right = std::min<std::int64_t>(right, std::int64_t(left) + width);
    right = std::max<std::int64_t>(right, std::int64_t(left) + 1);
    return int(right);
}

// A reply is complete when every expected byte is there: the cell is cleared.
inline bool ProgressBarCleared(std::int64_t received, std::int64_t expected) { return received >= expected; }
