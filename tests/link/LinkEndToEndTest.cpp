// The link against the in-process quote simulator over loopback: the session
// order, redirects and recovery after the faults the simulator injects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/ClientRead.h"
#include "link/ServerLink.h"
#include "link/WireProtocol.h"
#include "platform/ClientSocket.h"
#include "platform/LegacyText.h"
#include "platform/TickClock.h"
#include "support/ManualTickClock.h"
#include "SimProbe.h"
#include "store/Common.h"
#include "support/EventLoopWait.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "tools/quote-sim/SimWire.h"
#include "support/ServerLinkTestAccess.h"
#include "support/TestEnvironment.h"

namespace {

// The main window's part of the session, as small as the link needs.
class LoopbackHost : public QObject, public ServerLinkHost {
public:
    // The link's notices are only queued here; the work they ask for is done later from the event
    // loop, after the link's own call has returned.
    void DataArrived() override { PostToMainWindow(UM_DATA_ARRIVED); }
    void ConnectDue() override { PostToMainWindow(UM_CONNECT); }
    void LoginDue() override { PostToMainWindow(UM_LOGIN); }
    void ServerMessageDue() override { PostToMainWindow(UM_SHOW_SERVER_MESSAGE); }
    // Queued delivery runs the lambda from the event loop of the host's thread, whichever thread
    // posts it, so the link is not entered again from inside one of its own calls. With the host
    // as context object, Qt drops calls still waiting when the host is destroyed.
    void PostToMainWindow(UINT msg)
    {
        QMetaObject::invokeMethod(
            this,
            [this, msg] {
                if (msg == UM_CONNECT)
                    link->ConnectServer();
                else if (msg == UM_DATA_ARRIVED)
                    link->ParseReceived();
                else
                    ++posted[msg];
            },
            Qt::QueuedConnection);
    }
    void LinkStateChanged(const char* text) override { status.push_back(text); }
    void RequestLogin() override
    {
        link->SendKeepAlive();
        link->ClearReceiveRing();
        // The keep-alive above can itself close the connection when it uses up the count, so the
        // socket is checked again before the login goes out.
        if (!link->Socket().Active())
            return;
        link->SendLoginRequest(name.c_str(), password.c_str());
        link->SendKeepAlive();
    }
    void OnPermissionReply(char* payload, int length) override
    {
        // The verdict is the part before the first semicolon, or the whole payload when there is
        // none. The length bounds the search, as the payload need not end with a NUL.
        const char* semi = static_cast<const char*>(std::memchr(payload, ';', std::size_t(length)));
        const std::size_t tokenLength = semi ? std::size_t(semi - payload) : std::size_t(length);
        // The permission word is compared in the encoding of the current market, so ModeFlags has
        // to be set before the reply arrives.
        if (StartsWithLegacy(payload, tokenLength, "使用中", LegacyEncodingFor(ModeFlags.ChinaMarket != 0))) {
            ++granted;
            link->LoginGranted();
        } else {
            ++refused;
            link->LoginRefused();
        }
    }
    void LoadStockNames(char*, int length) override
    {
        // An empty reply is not counted, so a wait for "stocks" ends only when some data has come.
        if (length > 0)
            ++loads["stocks"];
    }
    void LoadEnergyList(char*, int, int which) override { ++loads[which ? "realenergy" : "dayenergy"]; }
    void LoadBuySellList(char*, int) override { ++loads["buysell"]; }
    void LoadGainList(int which, char*, int) override { ++loads[which == 2 ? "gainmoney" : "gainpercent"]; }
    // Both pick lists share one counter, which is why AllListsLoaded expects two for each login.
    void LoadPickStockList(char*, int, int) override { ++loads["pick"]; }
    void SendToClients(UINT msg, WPARAM, LPARAM) override { ++clientMessages[msg]; }
    void ShowServerMessage(bool asText, char* payload, int length) override
    {
        messages.push_back((asText ? "text:" : "line:") + std::string(payload, std::size_t(length)));
    }

    // Set by the fixture after construction, because the link needs the host first. It has to be
    // set before the first posted message is run.
    ServerLink* link = nullptr;
    std::string name = "demo", password = "demo";
    std::vector<std::string> status;
    // Messages the host does not act on, counted by number.
    std::map<UINT, int> posted;
    std::map<UINT, int> clientMessages;
    std::map<std::string, int> loads;
    std::vector<std::string> messages;
    int granted = 0;
    int refused = 0;
};

class LinkEndToEndTest : public ::testing::Test {
protected:
    LinkEndToEndTest()
    {
        host.link = &link;
        // Port 0 lets the system choose a free port, so the real numbers can be copied into the
        // settings only after listening has begun. A constructor cannot use ASSERT_TRUE, which
        // returns from the function, hence EXPECT_TRUE.
        EXPECT_TRUE(simA.Listen(0));
        EXPECT_TRUE(simB.Listen(0));
        LinkState(link).Settings.FirstServer = "127.0.0.1";
        LinkState(link).Settings.SecondServer = "127.0.0.1";
        LinkState(link).Settings.FirstPort = simA.Port();
        LinkState(link).Settings.SecondPort = simB.Port();
        link.Lookup = [](const char*, std::uint32_t*) { return false; }; // never leave loopback
    }
    ~LinkEndToEndTest() override
    {
        // Ends the reader and closes the connection while the host, the socket and both simulators
        // still exist.
        link.Shutdown();
    }
    void Start()
    {
        // Reconnection has to be allowed before the first connect. The connect is only posted, so
        // nothing is opened until a test starts waiting and the event loop runs.
        LinkState(link).NoReconnect = 0;
        link.CreateReader();
        link.Reader()->Resume();
        host.PostToMainWindow(UM_CONNECT);
    }
    // The counters add up over sessions, so after a second login the caller passes 2: each list
    // must then have come twice and the pick lists four times. The day energy list is not asked
    // for at login and is left out.
    bool AllListsLoaded(int times = 1)
    {
        for (const char* k : {"stocks", "buysell", "gainmoney", "gainpercent", "realenergy"})
            if (host.loads[k] < times)
                return false;
        return host.loads["pick"] >= 2 * times;
    }
    // Waits for done(); a reconnection the link schedules meanwhile is run by
    // moving the link's clock through its pause, as the user would wait it.
    bool WaitReconnecting(const std::function<bool()>& done)
    {
        // The limit of 20 reconnections makes a link that never settles fail the test instead of
        // looping for ever.
        for (int reconnections = 0; reconnections < 20; ++reconnections) {
            if (!WaitUntil([&] { return done() || link.TimerConnect().Enabled(); }))
                return false;
            if (done())
                return true;
            // The pause is noted before the clock moves, because the timer's handler changes the
            // interval when it fires. Advancing by exactly the interval is enough to fire it.
            reconnectPauses.push_back(link.TimerConnect().Interval());
            clock.Advance(DWORD(link.TimerConnect().Interval()));
        }
        return done();
    }
    // Cuts at the shorter of n and the size, so a session with too few requests shows up as a
    // failed comparison and not as a read past the end.
    static std::vector<std::string> Head(const std::vector<std::string>& v, std::size_t n)
    {
        return std::vector<std::string>(v.begin(), v.begin() + std::min(n, v.size()));
    }

    // The link's clock: its timers, keep-alives and time-outs move only with it.
    ManualTickClock clock{1000};
    std::vector<int> reconnectPauses;
    TestEnvironment env;
    QuoteSimServer simA;
    QuoteSimServer simB;
    LoopbackHost host;
    ClientSocket socket;
    // Declared last because it holds on to the host and the socket: they are built before it and
    // destroyed after it.
    ServerLink link{host, socket};
};

TEST(LinkAgainstSimulatorTest, ScramblersAreEachOthersInverseForAll256Values)
{
    // Goes through every byte value in both directions, requests and replies, since a single value
    // that did not come back would garble frames in all the sessions below.
    for (int v = 0; v < 256; ++v) {
        const auto b = std::uint8_t(v);
        EXPECT_EQ(SimUnscrambleRequestByte(ScrambleRequestByte(b)), b) << v;
        EXPECT_EQ(UnscrambleReplyByte(SimScrambleReplyByte(b)), b) << v;
    }
}

TEST_F(LinkEndToEndTest, SessionOrderAndListsAfterLogin)
{
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    EXPECT_EQ(host.granted, 1);
    EXPECT_EQ(link.LoggedIn(), 1);
    const auto names = simA.RequestNames(1);
    EXPECT_EQ(Head(names, 5), (std::vector<std::string>{"KA", "HELLO", "KA", "LOGIN", "KA"}));
    std::vector<std::string> after;
    // Keep-alives, hello and login were checked above; what remains must be the list requests,
    // once each and in this order, with PICK twice.
    for (const auto& n : names)
        if (n != "KA" && n != "HELLO" && n != "LOGIN")
            after.push_back(n);
    EXPECT_EQ(after, (std::vector<std::string>{"ALL_STOCK", "BUY_SELL", "GAIN_MONEY", "GAIN_PERCENT",
                                               "REAL_ENERGY", "PICK", "PICK"}));
    // Zero skipped bytes means the simulator could read everything the client sent as frames.
    EXPECT_EQ(simA.SkippedBytes(), 0u) << ::testing::PrintToString(simA.RequestNames(0)) << " conns "
                                       << simA.ConnectionsAccepted() << "/" << simB.ConnectionsAccepted();
    EXPECT_EQ(std::find(host.status.begin(), host.status.end(), "已與服務器連結.") != host.status.end(), true);

    // A page request is answered and reaches the stock windows.
    link.RequestStockData(simA.Market().Stocks().front().code.c_str(), PAGE_DAY, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return host.clientMessages[UM_PAGE_DATA] >= 1; }));
}

TEST_F(LinkEndToEndTest, RedirectToASecondListener)
{
    // The fault is set before Start so that it is in force when the login arrives. The login is
    // answered with the redirect and is never granted on this server.
    simA.Faults().redirectOnLogin = "127.0.0.1:" + std::to_string(simB.Port());
    Start();
    ASSERT_TRUE(WaitReconnecting([&] { return simB.LoginsGranted() == 1 && AllListsLoaded(); }));
    // Exactly one pause, and the short one: the redirect was followed at once, without an ordinary
    // reconnection in between.
    EXPECT_EQ(reconnectPauses, std::vector<int>{REDIRECT_RECONNECT_MS});
    EXPECT_EQ(simA.LoginsGranted(), 0);
    EXPECT_EQ(link.AttemptCounter(), 1); // only the disconnect's step
    EXPECT_EQ(Head(simB.RequestNames(1), 5), (std::vector<std::string>{"KA", "HELLO", "KA", "LOGIN", "KA"}));
}

TEST_F(LinkEndToEndTest, MalformedRedirectsFallBackToTheRotationAndTheLinkRecovers)
{
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    int logins = 1;
    for (const std::string& text : std::vector<std::string>{"abc", "1.2.3.4", "x.y:12"}) {
        // Only one simulator holds the connection, and which one changes with the rotation, so
        // both are told to send the text.
        simA.SendRedirect(text);
        simB.SendRedirect(text);
        ++logins;
        // The grants are compared with an exact total, so a second login for the same redirect
        // would also keep this from passing.
        ASSERT_TRUE(WaitReconnecting([&] { return host.granted == logins && link.LoggedIn(); })) << text;
        EXPECT_EQ(link.RedirectPending(), 0) << text;
    }
    EXPECT_EQ(simA.LoginsGranted() + simB.LoginsGranted(), logins);
    EXPECT_GE(simB.LoginsGranted(), 1); // the rotation moved on to the second server
}

TEST_F(LinkEndToEndTest, ReconnectsAfterTheServerClosesAlongTheRotation)
{
    // Names through the lookup seam: first.test, second.test, first1.test, ...
    std::vector<std::string> looked;
    // Names instead of addresses make the link use the lookup, where the rotation can be followed.
    // All of them resolve to loopback, and the port alone decides the simulator: even attempts
    // reach simA, odd ones simB.
    LinkState(link).Settings.FirstServer = "first.test";
    LinkState(link).Settings.SecondServer = "second.test";
    link.Lookup = [&](const char* name, std::uint32_t* out) {
        looked.push_back(name);
        *out = 0x7F000001u;
        return true;
    };
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    simA.DisconnectAll();
    ASSERT_TRUE(WaitReconnecting([&] { return simB.LoginsGranted() == 1 && AllListsLoaded(2); }));
    EXPECT_NE(std::find(host.status.begin(), host.status.end(), "侍服器已終止連線..."), host.status.end());
    EXPECT_EQ(link.AttemptCounter(), 1);
    simB.DisconnectAll();
    ASSERT_TRUE(WaitReconnecting([&] { return simA.LoginsGranted() == 2 && AllListsLoaded(3); }));
    // The first reconnection waits 1 s of the link's clock, every later one 2 s.
    EXPECT_EQ(reconnectPauses, (std::vector<int>{RECONNECT_FIRST_MS, RECONNECT_MS}));
    // Attempts 0, 1 and 2 in order: 2 is even with 2 / 2 = 1, so the third connection asks for
    // first1.test and lands on simA again.
    EXPECT_EQ(looked, (std::vector<std::string>{"first.test", "second.test", "first1.test"}));
}

TEST_F(LinkEndToEndTest, PayloadStalledPast15SecondsClosesAndTheLinkRecovers)
{
    QuoteSimFaults f;
    // Only the payload of the buy and sell list is held back. The stock list is requested before
    // it and still arrives, which shows that the session had begun normally.
    f.faultTypes = {REPLY_BUY_SELL};
    f.stallPayloads = true;
    simA.SetFaults(f);
    Start();
    // Everything behind the held payload waits with it.
    ASSERT_TRUE(WaitUntil([&] {
        return host.loads["stocks"] >= 1 && link.ParserState() == 3 && link.ReplyType() == REPLY_BUY_SELL;
    }));
    EXPECT_EQ(host.loads["buysell"], 0);
    // The clock moves only once the parser is known to be waiting for this payload; earlier there
    // would be no wait to time. 15001 is just past the 15 s allowed, and the payload is released
    // after that, so it arrives too late.
    clock.Advance(15001);
    simA.ReleaseStalled();
    // The late payload closes the connection; the next server serves the lists.
    ASSERT_TRUE(WaitReconnecting([&] { return simB.LoginsGranted() == 1 && host.loads["pick"] >= 2; }));
    EXPECT_NE(std::find(host.status.begin(), host.status.end(), "侍服器已終止連線..."), host.status.end());
}

// Both servers are silent, so the count on each connection only moves by what
// the client sends: the connect burst, then one keep-alive per clock period.
TEST_F(LinkEndToEndTest, SilentKeepAlivesDropTheLinkAfterTheSecondPeriodicOne)
{
    // Both servers are silenced, so that the count on the second connection can be checked by the
    // same sum as on the first.
    simA.Faults().silentKeepAlive = true;
    simB.Faults().silentKeepAlive = true;
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    EXPECT_EQ(link.KeepAlivesLeft(), 2);
    const auto countKa = [](const QuoteSimServer& sim) {
        const auto n = sim.RequestNames(1);
        return std::count(n.begin(), n.end(), std::string("KA"));
    };
    clock.Advance(10001);
    // Three keep-alives of the connect burst and one periodic one make 4 on the wire, and the
    // count falls from 2 to 1 with the link still up.
    ASSERT_TRUE(WaitUntil([&] { return countKa(simA) == 4; }));
    EXPECT_TRUE(socket.Connected());
    EXPECT_EQ(link.KeepAlivesLeft(), 1);
    clock.Advance(10001);
    ASSERT_TRUE(WaitReconnecting([&] { return simB.LoginsGranted() == 1 && AllListsLoaded(2); }));
    // The fifth keep-alive takes the count to 0; it is still sent before the connection closes.
    EXPECT_EQ(countKa(simA), 5);
    EXPECT_TRUE(WaitUntil([&] { return simA.OpenConnections() == 0; }));
    // Only the burst has been sent here: the reconnection pause moves the clock by far less than
    // the 10 s of a keep-alive period.
    EXPECT_EQ(countKa(simB), 3);
    EXPECT_EQ(link.KeepAlivesLeft(), 2); // a fresh count on the new connection, less its burst
}

TEST_F(LinkEndToEndTest, SplitFramesAndGarbageStillDeliverEveryList)
{
    QuoteSimFaults f;
    // Each reply is cut into pieces with a short delay between them and mixed with stray bytes, so
    // the parser has to keep its state between reads and find the start of the next frame again.
    f.splitPieces = 3;
    f.splitDelayMs = 2;
    f.garbageBytes = 7;
    f.badLengthHeader = 0;
    simA.SetFaults(f);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    // Confirms that the splitting took place: seven list replies in three pieces each already make
    // 21 writes.
    EXPECT_GT(simA.WritesMade(), 20u);
}

TEST_F(LinkEndToEndTest, OverlongLengthHeadersAreDroppedAndTheListsStillArrive)
{
    QuoteSimFaults f;
    // The header announces 60000 bytes that do not follow. If the link waited for them it would
    // swallow the good frames behind; it has to drop the header and go on.
    f.badLengthHeader = 60000;
    simA.SetFaults(f);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
}

TEST_F(LinkEndToEndTest, CorruptPayloadIsDroppedAndTheLinkStaysUp)
{
    QuoteSimFaults f;
    f.faultTypes = {REPLY_BUY_SELL};
    f.corruptZlib = true;
    simA.SetFaults(f);
    Start();
    // AllListsLoaded cannot be used because it wants the buy and sell list too. The pick lists are
    // requested last, so once they are in, the corrupt payload has already been dealt with.
    ASSERT_TRUE(WaitUntil([&] { return host.loads["pick"] >= 2 && host.loads["stocks"] >= 1; }));
    EXPECT_EQ(host.loads["buysell"], 0);
    EXPECT_TRUE(socket.Connected());
    // A single connection shows that the bad payload was dropped on its own, without closing the
    // link and logging in again.
    EXPECT_EQ(simA.ConnectionsAccepted(), 1);
}

TEST_F(LinkEndToEndTest, ServerMessagesReachTheMessageDialog)
{
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    // The flag chooses between the two kinds of message: true arrives as a line, false as text
    // that may hold line breaks.
    simA.SendServerMessage("maintenance at 20:00", true);
    simA.SendServerMessage("two\r\nlines", false);
    ASSERT_TRUE(WaitUntil([&] { return host.messages.size() == 2; }));
    EXPECT_EQ(host.messages[0], "line:maintenance at 20:00");
    EXPECT_EQ(host.messages[1], "text:two\r\nlines");
    // The link also posts a notice for each message, which passes through the event loop and so
    // may be counted later than the payloads.
    EXPECT_TRUE(WaitUntil([&] { return host.posted[UM_SHOW_SERVER_MESSAGE] == 2; }));
}

TEST_F(LinkEndToEndTest, ChinaMarketSessionWithGbPermissionWord)
{
    QuoteSimConfig config;
    config.market = SimMarketKind::China;
    QuoteSimServer china(config);
    ASSERT_TRUE(china.Listen(0));
    // Both flags are set before Start, since they decide the status texts and the encoding in
    // which the host looks for the permission word.
    ModeFlags.ChinaMarket = 1;
    ModeFlags.GbTexts = 1;
    // Replaces the port of simA, so attempt 0 goes to the China simulator. The address is dotted
    // and gets no market prefix.
    LinkState(link).Settings.FirstPort = china.Port();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AllListsLoaded(); }));
    EXPECT_EQ(china.LoginsGranted(), 1);
    EXPECT_EQ(host.granted, 1);
    EXPECT_NE(std::find(host.status.begin(), host.status.end(), "已与服务器连结."), host.status.end());
    // The china simulator is local to this test and is destroyed before the fixture, so the link
    // is shut down here, while its server still exists.
    link.Shutdown();
}

TEST_F(LinkEndToEndTest, RefusedLoginSwitchesReconnectionOff)
{
    simA.Faults().refuseAll = true;
    Start();
    // Waits for both the refusal and the close, since the host counts the refusal before it tells
    // the link.
    ASSERT_TRUE(WaitUntil([&] { return host.refused == 1 && !socket.Active(); }))
        << host.refused << " " << socket.Active() << " " << host.granted << " " << simA.LoginsRefused();
    EXPECT_EQ(link.NoReconnect(), 1);
    EXPECT_FALSE(link.TimerConnect().Enabled());
    // Whatever the refusal had queued has run once a later client is served.
    SimProbe later;
    ASSERT_TRUE(later.Connect(simB.Port()));
    ASSERT_TRUE(later.RoundTrip());
    PumpEvents();
    // One connection on simA, the refused one, and on simB only the probe's: a reconnection would
    // have raised one of these counts.
    EXPECT_EQ(simA.ConnectionsAccepted(), 1);
    EXPECT_EQ(simB.ConnectionsAccepted(), 1) << "only the later client";
    EXPECT_FALSE(socket.Active());
}

} // namespace
