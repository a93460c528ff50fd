// The simulator as a server on a loopback port, driven by a probe client that
// frames and reads as the client does.
#include "tools/quote-sim/ListPayloads.h"
#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "SimProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

const std::string kBig5Permission = "\xA8\xCF\xA5\xCE\xA4\xA4";
const std::string kGbPermission = "\xCA\xB9\xD3\xC3\xD6\xD0";
const std::string kAfterClose = "Request select stock \xBD\x4C\xAB\xE1;";
const std::string kRealtime = "Request select stock \xA7\x59\xAE\xC9;";

std::string Inflated(const SimReply& r)
{
    if (SimIsPlainType(r.type))
        return r.payload;
    std::string out;
    return SimInflate(r.payload, out) ? out : std::string("<does not inflate>");
}

class QuoteSimServerTest : public ::testing::Test {
protected:
    void Start(QuoteSimConfig config = {})
    {
        sim = std::make_unique<QuoteSimServer>(std::move(config));
        ASSERT_TRUE(sim->Listen(0));
        ASSERT_NE(sim->Port(), 0);
    }
    // Connects and logs in; waits for KA, KA, login answer, KA.
    void ConnectAndLogin(SimProbe& p, const std::string& login = "demo,demo")
    {
        ASSERT_TRUE(p.Connect(sim->Port()));
        p.SendConnectSequence(login);
        ASSERT_TRUE(p.WaitReplies(4));
    }
    void RequestLists(SimProbe& p)
    {
        p.SendFrames(SimRequestFrame(kCmdAllStock, "AllStock") + SimRequestFrame(kCmdBuySell, "Request BS;") +
                     SimRequestFrame(kCmdGainMoney, "Request gain money list;") +
                     SimRequestFrame(kCmdGainPercent, "Request gain percent list;") +
                     SimRequestFrame(kCmdRealEnergy, "Request realtime energy;") +
                     SimRequestFrame(kCmdPickStock, kAfterClose) + SimRequestFrame(kCmdPickStock, kRealtime));
    }
    std::unique_ptr<QuoteSimServer> sim;
};

} // namespace

TEST_F(QuoteSimServerTest, ListensOnLoopbackOnly)
{
    Start();
    EXPECT_EQ(sim->ListenAddress(), "127.0.0.1");
}

TEST_F(QuoteSimServerTest, RecordsTheConnectSequenceAndGrantsTheLogin)
{
    Start();
    SimProbe p;
    ConnectAndLogin(p);
    EXPECT_EQ(sim->RequestNames(), (std::vector<std::string>{"KA", "HELLO", "KA", "LOGIN", "KA"}));
    EXPECT_EQ(sim->Requests()[1].request.text, "Client login");
    EXPECT_EQ(sim->Requests()[3].request.text, "demo,demo");
    ASSERT_EQ(p.ReplyTypes(), (std::vector<int>{5, 5, 0, 5}));
    for (int i : {0, 1, 3})
        EXPECT_FALSE(p.Replies()[i].payload.empty());
    // Permission word first, then the tail: newest version and the user's codes.
    EXPECT_EQ(p.Replies()[2].payload, kBig5Permission + ";1.17;2330;2317;1101;");
    EXPECT_EQ(sim->LoginsGranted(), 1);
}

TEST_F(QuoteSimServerTest, AnswersTheListsInRequestOrderAllStockFirst)
{
    Start();
    SimProbe p;
    ConnectAndLogin(p);
    RequestLists(p);
    ASSERT_TRUE(p.WaitReplies(4 + 8));
    const std::vector<int> all = p.ReplyTypes();
    EXPECT_EQ(std::vector<int>(all.begin() + 4, all.end()), (std::vector<int>{3, 4, 8, 10, 11, 7, 15, 15}));
    EXPECT_EQ(Inflated(p.Replies()[4]), SimAllStockPayload(sim->Market()));
    EXPECT_EQ(Inflated(p.Replies()[10]).find("REAL"), std::string::npos); // after close
    EXPECT_NE(Inflated(p.Replies()[11]).find("REAL"), std::string::npos); // realtime
}

TEST_F(QuoteSimServerTest, ServesNothingButKeepAlivesBeforeALogin)
{
    Start();
    SimProbe p;
    ASSERT_TRUE(p.Connect(sim->Port()));
    p.SendFrames(SimRequestFrame(kCmdAllStock, "AllStock") + SimRequestFrame(kCmdDayData, "2330;0;") +
                 SimRequestFrame(kCmdKeepAlive, "1.17;"));
    ASSERT_TRUE(p.WaitReplies(1));
    ASSERT_TRUE(p.RoundTrip()); // a wrong answer would have come before this one
    EXPECT_EQ(p.ReplyTypes(), (std::vector<int>{5, 5}));
    EXPECT_EQ(sim->RequestNames(), (std::vector<std::string>{"ALL_STOCK", "DAY", "KA", "KA"}));
}

TEST_F(QuoteSimServerTest, RefusesUnknownAccountsAndClosesOrKeepsOpen)
{
    struct Case {
        const char* login;
        bool keepOpen;
    } cases[] = {{"demo,wrong", false}, {"nobody,demo", false}, {"demo", false}, {"demo,wrong", true}};
    for (const Case& c : cases) {
        QuoteSimConfig cfg;
        cfg.faults.keepOpenAfterRefusal = c.keepOpen;
        Start(cfg);
        SimProbe p;
        ASSERT_TRUE(p.Connect(sim->Port()));
        p.SendConnectSequence(c.login);
        // A refusal that closes leaves the last keep-alive unanswered.
        ASSERT_TRUE(p.WaitReplies(c.keepOpen ? 4 : 3)) << c.login;
        const SimReply& answer = p.Replies()[2];
        EXPECT_EQ(answer.type, 0) << c.login;
        EXPECT_NE(answer.payload.rfind(kBig5Permission, 0), 0u) << c.login;
        EXPECT_EQ(answer.payload, sim->Market().RefusalText()) << c.login;
        EXPECT_EQ(sim->LoginsRefused(), 1);
        if (c.keepOpen) {
            p.Send(kCmdKeepAlive, "1.17;");
            EXPECT_TRUE(p.WaitReplies(5)) << "keep-alive answered after a refusal";
            EXPECT_TRUE(p.Connected());
        } else {
            EXPECT_TRUE(WaitUntil([&] { return p.Disconnected(); })) << c.login;
        }
    }
}

TEST_F(QuoteSimServerTest, GrantsSecondGroupAndChinaLoginsInTheirBytes)
{
    QuoteSimConfig cfg;
    cfg.market = SimMarketKind::China;
    cfg.accounts = {{"lee_01", "pw-9"}};
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p, "kaLVlee_01,pw-9");
    EXPECT_EQ(p.Replies()[2].payload.rfind(kGbPermission + ";", 0), 0u);
    EXPECT_EQ(sim->LoginsGranted(), 1);
}

TEST_F(QuoteSimServerTest, DayRequestGetsBarsThenFlowThenProfit)
{
    Start();
    SimProbe p;
    ConnectAndLogin(p);
    p.Send(kCmdDayData, "2330;1;");
    p.Send(kCmdDayData, "0000;1;"); // not a stock of this market: no answer
    p.Send(kCmdKeepAlive, "1.17;");
    ASSERT_TRUE(p.WaitReplies(4 + 4));
    const std::vector<int> all = p.ReplyTypes();
    EXPECT_EQ(std::vector<int>(all.begin() + 4, all.end()), (std::vector<int>{2, 14, 9, 5}));
    EXPECT_EQ(Inflated(p.Replies()[4]).rfind("2330;", 0), 0u);
    EXPECT_EQ(Inflated(p.Replies()[5]).rfind("2330;", 0), 0u);
    EXPECT_EQ(Inflated(p.Replies()[6]).rfind("2330,", 0), 0u);
}

TEST_F(QuoteSimServerTest, PlayingMarketUpdatesTheLastTwoDayBarsOfAskedPages)
{
    QuoteSimConfig cfg;
    cfg.playIntervalMs = 10;
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p);
    p.Send(kCmdDayData, "2317;0;");
    ASSERT_TRUE(WaitUntil([&] {
        const auto t = p.ReplyTypes();
        return std::count(t.begin(), t.end(), int(kReplyDayUpdate)) >= 2;
    }));
    std::vector<std::string> updates;
    for (const SimReply& r : p.Replies())
        if (r.type == kReplyDayUpdate)
            updates.push_back(Inflated(r));
    ASSERT_GE(updates.size(), 2u);
    for (const std::string& u : updates) {
        ASSERT_EQ(u.size(), 5u + 2 * kSimDayUpdateRecord);
        EXPECT_EQ(u.substr(0, 5), "2317;");
        std::uint32_t t0 = 0;
        std::memcpy(&t0, u.data() + 5, 4);
        EXPECT_EQ(t0, SimMarket::kLastTradingDay); // the same day: no shift of the bars
    }
    // Each step is the same for every run of the same seed.
    EXPECT_EQ(updates[0], SimDayUpdatePayload(sim->Market(), "2317", 1));
    EXPECT_EQ(updates[1], SimDayUpdatePayload(sim->Market(), "2317", 2));
}

TEST_F(QuoteSimServerTest, KeepsTheUserListForTheNextLogin)
{
    Start();
    {
        SimProbe p;
        ConnectAndLogin(p);
        p.Send(kCmdUserStocks, "2317;1101;");
        p.Send(kCmdKeepAlive, "1.17;");
        ASSERT_TRUE(p.WaitReplies(5));
    }
    EXPECT_EQ(sim->UserCodes("demo"), (std::vector<std::string>{"2317", "1101"}));
    SimProbe again;
    ConnectAndLogin(again);
    EXPECT_EQ(again.Replies()[2].payload, kBig5Permission + ";1.17;2317;1101;");

    // A second server that shares the account store gives the same tail.
    QuoteSimServer second;
    second.ShareUserLists(*sim);
    ASSERT_TRUE(second.Listen(0));
    SimProbe there;
    ASSERT_TRUE(there.Connect(second.Port()));
    there.SendConnectSequence("demo,demo");
    ASSERT_TRUE(there.WaitReplies(4));
    EXPECT_EQ(there.Replies()[2].payload, kBig5Permission + ";1.17;2317;1101;");
}

TEST_F(QuoteSimServerTest, FaultSilentKeepAlive)
{
    QuoteSimConfig cfg;
    cfg.faults.silentKeepAlive = true;
    Start(cfg);
    SimProbe p;
    ASSERT_TRUE(p.Connect(sim->Port()));
    p.SendConnectSequence("demo,demo");
    // A keep-alive and then a request that is answered: an answer to any of the
    // keep-alives would come before the list.
    p.Send(kCmdKeepAlive, "1.17;");
    p.Send(kCmdAllStock, "AllStock");
    ASSERT_TRUE(WaitUntil([&] { return p.Replies().size() >= 2; }));
    const std::vector<int> types = p.ReplyTypes();
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 2), (std::vector<int>{0, 3}));
}

TEST_F(QuoteSimServerTest, FaultSplitSendsTheHeaderApartFromThePayloadPieces)
{
    QuoteSimConfig cfg;
    cfg.faults.splitPieces = 3;
    cfg.faults.splitDelayMs = 2;
    cfg.faults.faultTypes = {kReplyStockList};
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p);
    const std::size_t before = sim->WritesMade();
    p.Send(kCmdAllStock, "AllStock");
    ASSERT_TRUE(p.WaitReplies(4 + 2));
    EXPECT_EQ(sim->WritesMade() - before, 4u + 1u); // header, three pieces; the day energy whole
    EXPECT_EQ(Inflated(p.Replies()[4]), SimAllStockPayload(sim->Market()));
}

TEST_F(QuoteSimServerTest, FaultGarbageAndBadLengthsBeforeEveryFrame)
{
    for (int badLength : {-1, 0, 60000}) {
        QuoteSimConfig cfg;
        cfg.faults.garbageBytes = 40;
        cfg.faults.badLengthHeader = badLength;
        Start(cfg);
        SimProbe p;
        ASSERT_TRUE(p.Connect(sim->Port()));
        p.Send(kCmdKeepAlive, "1.17;");
        ASSERT_TRUE(p.WaitReplies(1)) << badLength;
        const std::string& raw = p.Raw();
        ASSERT_GT(raw.size(), 40u);
        EXPECT_EQ(raw.substr(0, 40).find('\x08'), std::string::npos) << "garbage holds no start byte";
        if (badLength >= 0) {
            EXPECT_EQ(raw[40], '\x08');
            EXPECT_EQ(static_cast<std::uint8_t>(raw[42]) | (static_cast<std::uint8_t>(raw[43]) << 8), badLength);
        }
        EXPECT_EQ(p.ReplyTypes(), (std::vector<int>{5})) << badLength;
    }
}

TEST_F(QuoteSimServerTest, FaultCorruptZlibSparesThePlainTypes)
{
    QuoteSimConfig cfg;
    cfg.faults.corruptZlib = true;
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p);
    EXPECT_EQ(p.Replies()[2].payload.rfind(kBig5Permission, 0), 0u);
    p.Send(kCmdAllStock, "AllStock");
    ASSERT_TRUE(p.WaitReplies(4 + 1));
    std::string out;
    EXPECT_EQ(p.Replies()[4].type, 3);
    EXPECT_FALSE(SimInflate(p.Replies()[4].payload, out));
}

TEST_F(QuoteSimServerTest, FaultStallHoldsHalfThePayloadUntilReleased)
{
    QuoteSimConfig cfg;
    cfg.faults.stallPayloads = true;
    cfg.faults.faultTypes = {kReplyStockList};
    cfg.pushDayEnergy = false;
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p);
    const std::size_t rawBefore = p.Raw().size();
    p.Send(kCmdAllStock, "AllStock");
    p.Send(kCmdKeepAlive, "1.17;");
    const std::size_t wire = SimCompress(SimAllStockPayload(sim->Market())).size();
    ASSERT_TRUE(WaitUntil([&] { return p.Raw().size() >= rawBefore + 4 + wire / 2; }));
    // The server has answered a second client since: anything it wrote past
    // the hold would have reached this one too.
    SimProbe other;
    ASSERT_TRUE(other.Connect(sim->Port()));
    ASSERT_TRUE(other.RoundTrip());
    PumpEvents();
    EXPECT_EQ(p.Replies().size(), 4u) << "neither the list nor the keep-alive behind it may arrive";
    sim->ReleaseStalled();
    ASSERT_TRUE(p.WaitReplies(6));
    EXPECT_EQ(p.ReplyTypes()[4], 3);
    EXPECT_EQ(p.ReplyTypes()[5], 5);
}

TEST_F(QuoteSimServerTest, FaultDisconnectAfterRequestsDeliversFirst)
{
    QuoteSimConfig cfg;
    cfg.faults.disconnectAfterRequests = 4; // KA, HELLO, KA, LOGIN
    Start(cfg);
    SimProbe p;
    ASSERT_TRUE(p.Connect(sim->Port()));
    p.SendConnectSequence("demo,demo");
    ASSERT_TRUE(WaitUntil([&] { return p.Disconnected(); }));
    EXPECT_EQ(p.ReplyTypes(), (std::vector<int>{5, 5, 0}));
    EXPECT_EQ(sim->RequestNames(), (std::vector<std::string>{"KA", "HELLO", "KA", "LOGIN"}));
    EXPECT_TRUE(WaitUntil([&] { return sim->OpenConnections() == 0; }));
}

TEST_F(QuoteSimServerTest, FaultRedirectAnswersTheLogin)
{
    QuoteSimConfig cfg;
    cfg.faults.redirectOnLogin = "127.0.0.1:12345";
    Start(cfg);
    SimProbe p;
    ConnectAndLogin(p);
    EXPECT_EQ(p.ReplyTypes(), (std::vector<int>{5, 5, 255, 5}));
    EXPECT_EQ(p.Replies()[2].payload, "127.0.0.1:12345");
    EXPECT_EQ(sim->LoginsGranted(), 0);
}

TEST_F(QuoteSimServerTest, OnDemandRepliesRedirectAndDisconnect)
{
    Start();
    SimProbe p;
    ConnectAndLogin(p);
    ASSERT_TRUE(WaitUntil([&] { return sim->OpenConnections() == 1; }));
    sim->SendRedirect("127.0.0.1:4000");
    sim->SendServerMessage("hello", true);
    sim->SendReply(kReplyQuote, std::string(60000, '0')); // inflates to the client's whole buffer
    sim->SendFrameBytes(std::string("\x08\x1A\x00\x00", 4));
    ASSERT_TRUE(p.WaitReplies(4 + 3));
    EXPECT_EQ(p.Replies()[4].type, 255);
    EXPECT_EQ(p.Replies()[4].payload, "127.0.0.1:4000");
    EXPECT_EQ(p.Replies()[5].type, 240);
    EXPECT_EQ(Inflated(p.Replies()[5]), "hello");
    EXPECT_EQ(Inflated(p.Replies()[6]).size(), 60000u);
    EXPECT_TRUE(WaitUntil([&] { return p.Raw().size() >= 4; }));
    sim->DisconnectAll();
    EXPECT_TRUE(WaitUntil([&] { return p.Disconnected(); }));
}

TEST_F(QuoteSimServerTest, BoundedConnectionsAndRecords)
{
    QuoteSimConfig cfg;
    cfg.maxConnections = 1;
    cfg.maxRecorded = 3;
    Start(cfg);
    SimProbe a, b;
    ConnectAndLogin(a);
    EXPECT_EQ(sim->Requests().size(), 3u);
    EXPECT_EQ(sim->DroppedRecords(), 2u);
    b.Connect(sim->Port());
    EXPECT_TRUE(WaitUntil([&] { return b.Disconnected() || !b.Connected(); }));
    EXPECT_EQ(sim->ConnectionsRejected(), 1);
    EXPECT_TRUE(a.RoundTrip()) << "the first connection stays served";
}

// The lifetime runs out whatever the client does: a connection that was on its
// way when it ended, accepted or not, is closed with the server.
TEST_F(QuoteSimServerTest, LifetimeEndStopsListeningAndLeavesNoConnection)
{
    QuoteSimConfig shortLived;
    shortLived.lifetimeMs = 30;
    Start(shortLived);
    SimProbe c;
    c.StartConnect(sim->Port());
    EXPECT_TRUE(WaitUntil([&] { return !sim->IsListening(); }));
    EXPECT_TRUE(WaitUntil([&] { return !c.Connected() && sim->OpenConnections() == 0; }));
}

TEST_F(QuoteSimServerTest, CloseEndsEveryOpenConnection)
{
    Start();
    SimProbe a, b;
    ConnectAndLogin(a);
    ConnectAndLogin(b);
    sim->Close();
    EXPECT_FALSE(sim->IsListening());
    EXPECT_TRUE(WaitUntil([&] { return a.Disconnected() && b.Disconnected(); }));
    EXPECT_EQ(sim->OpenConnections(), 0);
}

TEST_F(QuoteSimServerTest, SameSeedSameBytesOnTheWire)
{
    std::string first;
    for (int run = 0; run < 2; ++run) {
        QuoteSimConfig cfg;
        cfg.seed = 42;
        cfg.faults.garbageBytes = 8;
        Start(cfg);
        SimProbe p;
        ConnectAndLogin(p);
        RequestLists(p);
        ASSERT_TRUE(p.WaitReplies(12));
        ASSERT_TRUE(p.RoundTrip()); // every byte of the lists has arrived
        if (run == 0)
            first = p.Raw();
        else
            EXPECT_EQ(p.Raw(), first);
    }
}
