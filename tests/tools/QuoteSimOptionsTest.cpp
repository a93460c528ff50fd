// The quote-sim program's command line.
#include "tools/quote-sim/SimOptions.h"

#include <gtest/gtest.h>

TEST(QuoteSimOptions, DefaultsMatchTheClientsPorts)
{
    SimOptions o;
    std::string err;
    ASSERT_TRUE(ParseSimOptions({}, &o, &err));
    EXPECT_EQ(o.port1, 80);
    EXPECT_EQ(o.port2, 12584);
    ASSERT_EQ(o.config.accounts.size(), 1u);
    EXPECT_EQ(o.config.accounts[0].name, "demo");
    EXPECT_EQ(o.config.accounts[0].password, "demo");
    ASSERT_TRUE(ParseSimOptions({"--china"}, &o, &err));
    EXPECT_EQ(o.port2, 14850);
    EXPECT_EQ(o.config.market, SimMarketKind::China);
    ASSERT_TRUE(ParseSimOptions({"--market", "china", "--port2", "0"}, &o, &err));
    EXPECT_EQ(o.port2, 0);
}

TEST(QuoteSimOptions, AccountsSeedAndFaults)
{
    SimOptions o;
    std::string err;
    ASSERT_TRUE(ParseSimOptions({"--port1", "0", "--account", "amy:pw:x", "--account", "bo:", "--seed", "77",
                                 "--split", "3", "--garbage", "9", "--bad-length", "60000", "--corrupt-zlib",
                                 "--stall", "16000", "--silent-keepalive", "--disconnect-after", "4", "--redirect",
                                 "127.0.0.1:9", "--refuse-all", "--keep-open-after-refusal", "--fault-types", "3,8",
                                 "--play", "500", "--day-bars", "30"},
                                &o, &err))
        << err;
    EXPECT_EQ(o.port1, 0);
    ASSERT_EQ(o.config.accounts.size(), 2u); // the given ones replace demo
    EXPECT_EQ(o.config.accounts[0].password, "pw:x");
    EXPECT_EQ(o.config.accounts[1].password, "");
    EXPECT_EQ(o.config.seed, 77u);
    const QuoteSimFaults& f = o.config.faults;
    EXPECT_EQ(f.splitPieces, 3);
    EXPECT_EQ(f.garbageBytes, 9);
    EXPECT_EQ(f.badLengthHeader, 60000);
    EXPECT_TRUE(f.corruptZlib);
    EXPECT_TRUE(f.stallPayloads);
    EXPECT_EQ(f.stallMs, 16000);
    EXPECT_TRUE(f.silentKeepAlive);
    EXPECT_EQ(f.disconnectAfterRequests, 4);
    EXPECT_EQ(o.redirectFirst, "127.0.0.1:9");
    EXPECT_TRUE(f.refuseAll);
    EXPECT_TRUE(f.keepOpenAfterRefusal);
    EXPECT_EQ(f.faultTypes, (std::vector<int>{3, 8}));
    EXPECT_EQ(o.config.playIntervalMs, 500);
    EXPECT_EQ(o.config.dayBars, 30);
}

TEST(QuoteSimOptions, RejectsBadValues)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--port1", "70000"}, {"--port1"},          {"--port2", "x"},        {"--market", "japan"},
        {"--seed", "-1"},     {"--stocks", "0"},    {"--account", "nopass"}, {"--account", ":pw"},
        {"--bad-length", "100"}, {"--fault-types", "3,"}, {"--split", "0"},  {"--frobnicate"},
        {"--play", "1"},      {"--day-bars", "1"},
    };
    for (const auto& args : bad) {
        SimOptions o;
        std::string err;
        EXPECT_FALSE(ParseSimOptions(args, &o, &err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
