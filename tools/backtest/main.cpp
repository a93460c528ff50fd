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
// name unless --code gives it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charts/DayCache.h"
#include "charts/GainBacktest.h"
#include "charts/SignalMarking.h"
#include "charts/TradingTable.h"
#include "platform/Numbers.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: backtest [--method 0..5] [--market taiwan|china] [--futures] [--code CODE] FILE\n");
    return 2;
}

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
    int method = 0;
    bool china = false;
    bool futures = false;
    std::string code;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--method" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '5')
                return Usage();
            method = v[0] - '0';
        } else if (a == "--market" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v == "taiwan")
                china = false;
            else if (v == "china")
                china = true;
            else
                return Usage();
        } else if (a == "--futures") {
            futures = true;
        } else if (a == "--code" && i + 1 < argc) {
            code = argv[++i];
        } else if (!a.empty() && a[0] != '-' && !path) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path)
        return Usage();
    if (code.empty()) {
        const char* slash = std::strrchr(path, '/');
        code = slash ? slash + 1 : path;
    }
    if (code.size() > 15) {
        std::fprintf(stderr, "backtest: code longer than 15 characters: %s\n", code.c_str());
        return 2;
    }
    if (futures && china) {
        std::fprintf(stderr, "backtest: index futures trade in the Taiwan market only\n");
        return 2;
    }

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
    const TradeContext ctx = MakeTradeContext(code.c_str(), futures, flags);
    const std::vector<std::vector<std::string>> table =
        TradingTableAsShown(contents.bars.data(), count, method, ctx, flags);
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
