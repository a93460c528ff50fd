/*
 * Turns the command line into a BacktestOptions in one pass over argv, then settles what depends
 * on several arguments: a missing code falls back to the file name, and the futures flag is
 * derived from code and market. Because that happens after the loop, the options may stand in any
 * order. Each refusal returns false with a finished message in error, which main prints before it
 * exits with status 2.
 */
#include "tools/backtest/BacktestOptions.h"

#include <cstring>

#include "charts/GainBacktest.h"
#include "store/Common.h"

const char* const BACKTEST_USAGE =
    "usage: backtest [--method 0..5] [--market taiwan|china] [--futures] [--code CODE] FILE\n";

bool ParseBacktestOptions(int argc, const char* const* argv, BacktestOptions& out, std::string* error)
{
    out = BacktestOptions{};
    bool futuresAsked = false;
    bool havePath = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option standing last has no value, so it falls through to the usage error; so do
        // unknown options and a second path.
        if (a == "--method" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '5') {
                *error = BACKTEST_USAGE;
                return false;
            }
            out.method = v[0] - '0';
        } else if (a == "--market" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v != "taiwan" && v != "china") {
                *error = BACKTEST_USAGE;
                return false;
            }
            out.china = v == "china";
        } else if (a == "--futures") {
            futuresAsked = true;
        } else if (a == "--code" && i + 1 < argc) {
            out.code = argv[++i];
        } else if (!a.empty() && a[0] != '-' && !havePath) {
            out.path = a;
            havePath = true;
        } else {
            *error = BACKTEST_USAGE;
            return false;
        }
    }
    if (!havePath) {
        *error = BACKTEST_USAGE;
        return false;
    }
    if (out.code.empty()) {
        // For the path DAY/2330 the code becomes 2330.
        const std::size_t slash = out.path.find_last_of('/');
        out.code = slash == std::string::npos ? out.path : out.path.substr(slash + 1);
    }
    if (out.code.size() > 15) {
        *error = "backtest: code longer than 15 characters: " + out.code + "\n";
        return false;
    }
    MODE_FLAGS flags{};
    flags.ChinaMarket = out.china ? 1 : 0;
    out.futures = IsIndexFutureCode(out.code.c_str(), flags);
    if (futuresAsked && !out.futures) {
        *error = "backtest: --futures: " + out.code +
                 " is no index future (a Taiwan code beginning with \"A\")\n";
        return false;
    }
    return true;
}
