// backtest: the decision-record table of one DAY cache file, for checking a
// page against a hand-worked case without a window.
//
//   backtest [--method 0..5] [--market taiwan|china] [--futures] [--code CODE] FILE
//
// Reads FILE (a "DAY/<code>" cache file), marks its bars as the page does,
// runs the chosen trading method and prints the table as the page shows it:
// the caption row, then one row per bar, newest first, cells separated by
// tabs (blank where the page draws nothing). The code, which decides the
// price decimals, the China category and the futures contract, is the file's
// name unless --code gives it. A Taiwan code beginning with "A" is traded as
// an index future, as on the page; --futures with any other code is refused.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charts/DayCache.h"
#include "charts/GainBacktest.h"
#include "charts/SignalMarking.h"
#include "charts/TradingTable.h"
#include "platform/Numbers.h"
#include "tools/backtest/BacktestOptions.h"

namespace {

bool ReadFile(const char* path, std::vector<unsigned char>& out)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.insert(out.end(), buf, buf + n);
        // No real DAY file comes near this; a larger one is not a cache file.
        if (out.size() > DAY_CACHE_HEADER_SIZE + sizeof(K_DAY_BAR) * std::size_t(DAY_CACHE_MAX_BARS)) {
            std::fclose(f);
            return false;
        }
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    InitNumericLocale();
    BacktestOptions options;
    std::string error;
    if (!ParseBacktestOptions(argc, argv, options, &error)) {
        std::fputs(error.c_str(), stderr);
        return 2;
    }
    const char* path = options.path.c_str();
    const bool china = options.china;

    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "backtest: cannot read %s\n", path);
        return 1;
    }
    DayCacheContents contents;
    if (!ParseDayCache(bytes.data(), bytes.size(), contents)) {
        std::fprintf(stderr, "backtest: %s is not a DAY cache file (version %.2f, 16 + 168 x N bytes)\n", path,
                     DAY_CACHE_VERSION);
        return 1;
    }
    if (contents.bars.empty()) {
        K_DAY_BAR zero;
        std::memset(&zero, 0, sizeof zero);
        contents.bars.push_back(zero); // the page always holds one bar
    }

    MODE_FLAGS flags{};
    flags.ChinaMarket = china ? 1 : 0;
    const std::int32_t count = static_cast<std::int32_t>(contents.bars.size());
    MarkDaySignals(count, contents.bars.data(), china);
    const TradeContext ctx = MakeTradeContext(options.code.c_str(), options.futures, flags);
    const std::vector<std::vector<std::string>> table =
        TradingTableAsShown(contents.bars.data(), count, options.method, ctx, flags);
    for (const std::vector<std::string>& row : table) {
        for (std::size_t col = 0; col < row.size(); ++col) {
            if (col)
                std::fputc('\t', stdout);
            std::fputs(row[col].c_str(), stdout);
        }
        std::fputc('\n', stdout);
    }
    return 0;
}
