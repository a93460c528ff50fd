// The corrupting proxy of quote-sim: what it mutates and injects, its option,
// and the one reply it never touches.
#include "tools/quote-sim/QuoteSimServer.h"
#include "tools/quote-sim/SimCorrupt.h"
#include "tools/quote-sim/SimOptions.h"
#include "SimProbe.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(SimCorruptor, MutationsStayWithinBoundsAndNeverEmpty)
{
    SimCorruptor c(7);
    for (int i = 0; i < 2000; ++i) {
        std::string s = i % 3 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 97), 'a');
        c.Mutate(s, 64);
        EXPECT_FALSE(s.empty());
        EXPECT_LE(s.size(), 64u);
    }
}

TEST(SimCorruptor, InjectedFramesAreNeverKeepAliveAnswers)
{
    SimCorruptor c(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(c.InjectedType());
    EXPECT_EQ(seen.count(kReplyKeepAlive), 0u);
    EXPECT_GT(seen.size(), 20u) << "random types, not one";
}

TEST(SimCorruptor, SameSeedSameCorruption)
{
    SimCorruptor a(11), b(11), other(12);
    std::string x = "2330;1,2,3;", y = x, z = x;
    a.Mutate(x, 100);
    b.Mutate(y, 100);
    other.Mutate(z, 100);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

TEST(SimCorruptor, CorruptOptionTakesARateFromZeroToOne)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        double rate;
    };
    const std::vector<Case> cases = {
        {{"--corrupt", "0.25", "--seed", "9"}, true, 0.25},
        {{"--corrupt", "1"}, true, 1.0},
        {{"--corrupt", "0"}, true, 0.0},
        {{"--corrupt", "1.5"}, false, 0},
        {{"--corrupt", "-0.1"}, false, 0},
        {{"--corrupt", "0,5"}, false, 0},
        {{"--corrupt", "nan"}, false, 0},
        {{"--corrupt"}, false, 0},
    };
    for (const Case& c : cases) {
        SimOptions o;
        std::string error;
        EXPECT_EQ(ParseSimOptions(c.args, &o, &error), c.ok) << c.args.back();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(o.config.faults.corruptRate, c.rate);
        }
    }
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--corrupt", "0.25", "--seed", "9"}, &o, &error));
    EXPECT_EQ(o.config.seed, 9u);
}

// At the highest rate every reply is hit, and still each keep-alive gets
// its answer, unchanged.
TEST(SimCorruptor, KeepAliveAnswerSurvivesFullCorruption)
{
    QuoteSimConfig config;
    config.faults.corruptRate = 1.0;
    QuoteSimServer sim(config);
    ASSERT_TRUE(sim.Listen(0));
    SimProbe probe;
    ASSERT_TRUE(probe.Connect(sim.Port()));
    probe.SendConnectSequence("demo,demo");
    for (int i = 0; i < 20; ++i)
        probe.Send(kCmdKeepAlive, "");
    ASSERT_TRUE(WaitUntil([&] {
        int answers = 0;
        for (const SimReply& r : probe.Replies())
            answers += r.type == kReplyKeepAlive ? 1 : 0;
        return answers >= 22;
    }));
    for (const SimReply& r : probe.Replies())
        if (r.type == kReplyKeepAlive) {
            EXPECT_EQ(r.payload, "OK");
        }
    EXPECT_GT(probe.Replies().size(), 22u) << "frames were injected";
}

} // namespace
