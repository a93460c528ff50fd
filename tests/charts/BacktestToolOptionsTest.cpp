// The back-test tool's arguments: futures are worked out from the code as the
// decision-record page does, and --futures cannot make a stock a future.
#include "tools/backtest/BacktestOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok;
    BacktestOptions options;
    std::string error;
};

Parsed Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "backtest");
    Parsed p;
    p.ok = ParseBacktestOptions(static_cast<int>(args.size()), args.data(), p.options, &p.error);
    return p;
}

} // namespace

TEST(BacktestToolOptions, FuturesFromTheCodeAsOnThePage)
{
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool futures;
    } cases[] = {
        {{"DAY/A010"}, true, true},                          // no flag needed
        {{"--futures", "DAY/A003"}, true, true},             // the flag confirms it
        {{"--code", "A000", "file"}, true, true},
        {{"DAY/2330"}, true, false},
        {{"--futures", "DAY/2330"}, false, false},           // a stock is no future
        {{"--futures", "--code", "2330", "DAY/A010"}, false, false},
        {{"--market", "china", "DAY/A010"}, true, false},    // no futures in the China market
        {{"--market", "china", "--futures", "DAY/A010"}, false, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* a : c.args)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        const Parsed p = Parse(c.args);
        ASSERT_EQ(p.ok, c.ok) << p.error;
        if (c.ok)
            EXPECT_EQ(p.options.futures, c.futures);
        else
            EXPECT_NE(p.error.find("no index future"), std::string::npos) << p.error;
    }
}

TEST(BacktestToolOptions, UsageErrors)
{
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{}, {"--method", "6", "f"}, {"--market", "japan", "f"}, {"a", "b"}, {"--x", "f"},
          {"--code", "1234567890123456", "f"}}) {
        const Parsed p = Parse(args);
        EXPECT_FALSE(p.ok);
        EXPECT_FALSE(p.error.empty());
    }
    const Parsed p = Parse({"--method", "4", "--code", "P600000", "--market", "china", "some/dir/x"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.method, 4);
    EXPECT_TRUE(p.options.china);
    EXPECT_EQ(p.options.code, "P600000");
    EXPECT_EQ(p.options.path, "some/dir/x");
}
