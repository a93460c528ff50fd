#pragma once
// What the page engines take from the rest of the client.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "charts/ChartColors.h"
#include "store/Common.h"

// What a page engine takes from the rest of the client. Every member has a
// default, so a chart built with no services works on the process's records.
struct ChartServices {
    // The all-stock table lookup: true and the name (NUL-terminated, at most
    // 15 bytes, into a 16-byte buffer) when the code is in the table. Without
    // one, no payload and no cache file is accepted.
    std::function<bool(const char* code, char name[16])> findStockName;
    // The data folder that holds the page cache folders (the current folder when empty).
    std::string dataDir;
    // The mode record (the process's when null).
    const MODE_FLAGS* flags = nullptr;
    // The colours the chart draws with (the process's when null).
    const CHART_COLORS* colors = nullptr;
    // The pseudo-random source of the blink phases (a fixed-seed generator when empty).
    std::function<std::uint32_t()> random;
    // Told the bar index each time a K chart draws its read-out (none when empty).
    std::function<void(std::int32_t)> readoutDrawn;

    // What every page engine built on these services reads through them.
    // The mode record: flags, or the process's when null.
    const MODE_FLAGS& Flags() const;
    // The chart colours: colors, or the process's when null.
    const CHART_COLORS& Colors() const;
    // Whether the client runs on the China market (ChinaMarket == 1).
    bool China() const;
    // The all-stock lookup (LookUpStockName on findStockName).
    bool FindStock(const char* code, char out[16]) const;
    // A fixed-size legacy text field (up to its first NUL) decoded in the
    // market's encoding.
    QString DecodeText(const char* field, std::size_t size) const;
    // The data folder, "." when dataDir is empty.
    std::string DataDir() const;
};
