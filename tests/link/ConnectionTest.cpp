// Server choice, name resolution, socket events, keep-alive and redirect.
#include "LinkTestSupport.h"

#include <map>


#include <cstdlib>

#include "link/LinkSettings.h"
#include "store/Register.h"
#include "link/W_TCP_Client.h"
#include "platform/TickClock.h"
#include "support/ManualTickClock.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

// Replaces name lookup by a table and records each name asked for, so a test can tell which server
// the rotation chose without using a real resolver.
class ConnectionTest : public LinkTest {
protected:
    ConnectionTest()
    {
        LinkState(link).Settings.FirstServer = "first.test";
        LinkState(link).Settings.SecondServer = "second.test";
        // The name is recorded before the search, so failed lookups are listed too. The table is
        // read at call time: a test may change or clear names after construction, and an absent
        // name then fails to resolve.
        link.Lookup = [this](const char* name, std::uint32_t* out) {
            lookups.push_back(name);
            auto it = names.find(name);
            if (it == names.end())
                return false;
            *out = it->second;
            return true;
        };
        // The login sequence's request, as the main window runs it.
        host.onRequestLogin = [this] {
            // The connect itself sends a keep-alive and the hello; this adds keep-alive, login,
            // keep-alive. The burst therefore holds three keep-alives and takes a full count of 5
            // down to 2, which several tests below rely on.
            link.SendKeepAlive();
            link.SendLoginRequest("demo", "demo");
            link.SendKeepAlive();
        };
    }
    std::map<std::string, std::uint32_t> names = RotationNames();
    static std::map<std::string, std::uint32_t> RotationNames()
    {
        std::map<std::string, std::uint32_t> m{{"first.test", kLoopback}, {"second.test", kLoopback + 1}};
        for (int d = 1; d <= 4; ++d) {
            m["first" + std::to_string(d) + ".test"] = kLoopback + std::uint32_t(2 * d);
            m["second" + std::to_string(d) + ".test"] = kLoopback + std::uint32_t(2 * d + 1);
        }
        return m;
    }
    std::vector<std::string> lookups;
};

// Even attempts take the first server and odd ones the second. The digit is half the attempt,
// modulo 5, and is left out when it is 0: attempt 7 gives 7 / 2 = 3, so second3, and attempt 10
// gives 5 mod 5 = 0, so plain first.test again.
TEST(ServerTargetTest, RotationOverAttemptsZeroToTenInBothMarkets)
{
    LinkSettings s;
    s.FirstServer = "first.test";
    s.SecondServer = "second.test";
    const char* taiwan[] = {"first.test:80",     "second.test:12584",  "first1.test:80", "second1.test:12584",
                            "first2.test:80",    "second2.test:12584", "first3.test:80", "second3.test:12584",
                            "first4.test:80",    "second4.test:12584", "first.test:80"};
    const char* china[] = {"Cfirst.test:80",     "Csecond.test:14850",  "Cfirst1.test:80", "Csecond1.test:14850",
                           "Cfirst2.test:80",    "Csecond2.test:14850", "Cfirst3.test:80", "Csecond3.test:14850",
                           "Cfirst4.test:80",    "Csecond4.test:14850", "Cfirst.test:80"};
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(ServerTarget(std::uint16_t(c), false, s), taiwan[c]) << c;
        EXPECT_EQ(ServerTarget(std::uint16_t(c), true, s), china[c]) << c;
    }
    // Past the table the cycle of ten still holds: 14 / 2 = 7 and 7 mod 5 = 2, so first2. 65535,
    // the largest 16-bit attempt, is odd, and 32767 mod 5 = 2, so second2.
    EXPECT_EQ(ServerTarget(14, false, s), "first2.test:80");
    EXPECT_EQ(ServerTarget(65535, false, s), "second2.test:12584");
}

TEST(ServerTargetTest, PortOverridesAndDottedSettings)
{
    LinkSettings s;
    s.FirstServer = "127.0.0.1";
    s.SecondServer = "10.1.2.3";
    s.FirstPort = 5001;
    s.SecondPort = 5002;
    EXPECT_EQ(ServerTarget(0, false, s), "127.0.0.1:5001");
    EXPECT_EQ(ServerTarget(3, true, s), "10.1.2.3:5002"); // no prefix, no digit on an address
    // With no port set the first server uses 80. The default name lies under .invalid, a top-level
    // domain reserved so that it never resolves.
    LinkSettings d;
    EXPECT_NE(ServerTarget(0, false, d).find(".invalid:80"), std::string::npos);
}

TEST(LinkSettingsTest, RegistryValuesOverrideTheDefaults)
{
    TestEnvironment env;
    {
        // The defaults are read before anything is written, and the block ends the key's lifetime
        // before the settings are loaded a second time.
        const LinkSettings d = LoadLinkSettings();
        EXPECT_EQ(d.FirstServer, DEFAULT_FIRST_SERVER);
        EXPECT_EQ(d.FirstPort, 0);
        C_REGISTER key(LINK_SETTINGS_KEY);
        ASSERT_TRUE(key.IsOpened());
        key.WriteString("FirstServer", "127.0.0.1");
        key.WriteString("SecondServer", "backup.test");
        key.WriteString("FirstPort", "5001");
        key.WriteString("SecondPort", "70000"); // out of range: the default
    }
    const LinkSettings s = LoadLinkSettings();
    EXPECT_EQ(s.FirstServer, "127.0.0.1");
    EXPECT_EQ(s.SecondServer, "backup.test");
    EXPECT_EQ(s.FirstPort, 5001);
    // Port 0 means "no override", so the refused 70000 leaves the second server on its built-in
    // port. Attempt 3 is odd with 3 / 2 = 1, which gives backup1.test:12584.
    EXPECT_EQ(s.SecondPort, 0);
    EXPECT_EQ(ServerTarget(0, false, s), "127.0.0.1:5001");
    EXPECT_EQ(ServerTarget(3, false, s), "backup1.test:12584");
}

TEST(ResolveTest, DottedNamedPortsAndFailures)
{
    // Counts the lookups, so the test can tell addresses that are read directly from names that go
    // through the callback.
    int calls = 0;
    W_TCP_Client tcp([&](const char* name, std::uint32_t* out) {
        ++calls;
        if (std::string(name) == "known.test") {
            *out = 0xC0A80102u;
            return true;
        }
        return false;
    });
    std::uint32_t a = 0;
    std::uint16_t p = 0;
    EXPECT_EQ(tcp.Resolve("10.20.30.40:1234", &a, &p), 1);
    // One byte for each octet: 10, 20, 30, 40 are 0x0A, 0x14, 0x1E, 0x28.
    EXPECT_EQ(a, 0x0A141E28u);
    EXPECT_EQ(p, 1234);
    EXPECT_EQ(calls, 0); // a dotted address needs no lookup
    EXPECT_EQ(tcp.Resolve("10.20.30.40", &a, &p), 1);
    EXPECT_EQ(p, 80);
    // Resolve keeps the low 16 bits of the port: 70000 - 65536 = 4464. The registry settings and
    // ParseRedirect treat an out-of-range port differently, by refusing it.
    EXPECT_EQ(tcp.Resolve("10.20.30.40:70000", &a, &p), 1);
    EXPECT_EQ(p, 4464);
    EXPECT_EQ(tcp.Resolve("known.test:8080", &a, &p), 1);
    EXPECT_EQ(a, 0xC0A80102u);
    EXPECT_EQ(p, 8080);
    EXPECT_STREQ(tcp.AddressText(a), "192.168.1.2");
    EXPECT_EQ(tcp.Resolve("unknown.test:80", &a, &p), 0);
    EXPECT_EQ(tcp.Resolve("", &a, &p), 0);
    EXPECT_EQ(tcp.Resolve("300.1.1.1:80", &a, &p), 0); // not dotted: looked up, unknown
    // The four lookups are known.test, unknown.test, the empty name and 300.1.1.1. An empty name
    // is thus passed to the callback as well, and fails there.
    EXPECT_EQ(calls, 4);
}

TEST(RedirectTextTest, OnlyDottedAddressAndPortAreObeyed)
{
    struct Case {
        std::string text;
        bool ok;
        std::string address = ""; // canonical, as the socket gets it
        int port = 0;
    };
    using namespace std::string_literals;
    // Accepted texts have four decimal parts of one to three digits, none above 255, and a port of
    // one to five digits from 1 to 65535. So 0010 is refused for its length although its value
    // would fit. The s suffix keeps the bytes after a NUL in the string, and the split literals
    // stop a digit after \0 from being read as part of the octal escape.
    const std::vector<Case> cases = {
        {"127.0.0.1:5000", true, "127.0.0.1", 5000}, {"1.2.3.4:65535", true, "1.2.3.4", 65535},
        {"abc", false},        {"1.2.3.4", false},
        {"x.y:12", false},         {"1.2.3.4:", false},     {"1.2.3.4:0", false},  {"1.2.3.4:65536", false},
        {"1.2.3.256:80", false},   {"1.2.3:80", false},     {"1.2.3.4.5:80", false}, {"1.2.3.4:80x", false},
        {std::string(200, '1'), false}, {"name.test:80", false}, {":80", false},
        // Leading zeros are decimal, and the socket gets the address without them:
        // "010" read as octal would be 8.
        {"010.1.1.1:80", true, "10.1.1.1", 80},
        {"001.002.003.004:00080", true, "1.2.3.4", 80},
        {"000.000.000.000:1", true, "0.0.0.0", 1},
        {"0010.1.1.1:80", false},  {"1.1.1.1:000080", false}, {"08.09.1.1:80", true, "8.9.1.1", 80},
        // The payload is a text: a NUL ends it.
        {"10.1.1.1:80\0junk"s, true, "10.1.1.1", 80},
        {"10.1.1.1:80\0"s, true, "10.1.1.1", 80},
        {"10.1.1.1:8\0" "0"s, true, "10.1.1.1", 8},
        {"\0" "10.1.1.1:80"s, false},
        {"10.1.1.1\0:80"s, false},
    };
    for (const auto& c : cases) {
        std::string address;
        int port = 0;
        // The size is passed along with the data, so bytes behind a NUL do reach the parser. The
        // outputs are compared only for accepted texts; nothing is promised here about their
        // content after a refusal.
        EXPECT_EQ(ParseRedirect(c.text.data(), c.text.size(), &address, &port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

TEST_F(ConnectionTest, ConnectServerResolvesAndOpensTheChosenServer)
{
    link.ConnectServer();
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(socket.Address(), "127.0.0.1");
    EXPECT_EQ(socket.Port(), 80);
    // The socket is given the resolved number in Address while Host stays empty, so the name has
    // been dealt with before the socket is opened.
    EXPECT_EQ(socket.Host(), "");
    ASSERT_EQ(host.status.size(), 2u);
    EXPECT_EQ(host.status[0].second, "網址解析中...");
    EXPECT_EQ(host.status[1].second, "網路連結中...");
    // Already active: nothing more happens.
    link.ConnectServer();
    EXPECT_EQ(socket.OpenCount, 1);
}

TEST_F(ConnectionTest, StatusTextsFollowRuleB)
{
    // The China market selects the simplified texts, Windows 9x turns that back to traditional,
    // and GbTexts brings the simplified ones back even there. The flags are read for each text, so
    // changing them in mid-connection shows at the next status.
    ModeFlags.ChinaMarket = 1;
    names["Cfirst.test"] = kLoopback;
    link.ConnectServer();
    EXPECT_EQ(host.status[0].second, "网址解析中...");
    ModeFlags.Win9x = 1; // China market on Windows 9x keeps the traditional texts
    socket.Connect();
    EXPECT_EQ(host.LastStatus(), "已與服務器連結.");
    ModeFlags.GbTexts = 1;
    socket.PeerClose();
    EXPECT_EQ(host.LastStatus(), "已离线.");
}

TEST_F(ConnectionTest, ResolveFailureArmsTheTimerAndAdvancesTheRotation)
{
    names.clear();
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    EXPECT_FALSE(socket.Active());
    // The single 500 ms pause is recorded by the fixture instead of being waited out.
    EXPECT_EQ(pauses, std::vector<DWORD>{500});
    EXPECT_EQ(host.LastStatus(), "解析有誤,請檢查線路.");
    EXPECT_TRUE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.TimerConnect().Interval(), 1000);
    // The step from 0 to 1 is what moves the next attempt to the second server; without it the
    // link would keep asking for the name that has just failed.
    EXPECT_EQ(link.AttemptCounter(), 1);
    EXPECT_EQ(lookups, std::vector<std::string>{"first.test"});
    // The next attempt takes the second server.
    link.TimerConnectTimer();
    // The timer handler switches itself off, raises the interval from 1000 to 2000 ms and only
    // posts UM_CONNECT. The connection is opened later, when that message is run, which the test
    // does by calling ConnectServer.
    EXPECT_FALSE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.TimerConnect().Interval(), 2000);
    EXPECT_EQ(host.posted, std::vector<UINT>{UM_CONNECT});
    link.ConnectServer();
    EXPECT_EQ(lookups.back(), "second.test");
}

TEST_F(ConnectionTest, ResolveFailureWithNoReconnectArmsNothing)
{
    names.clear();
    LinkState(link).NoReconnect = 1;
    link.ConnectServer();
    EXPECT_FALSE(link.TimerConnect().Enabled());
    // NoReconnect holds back the timer but not the counter, so a later ConnectServer, whoever asks
    // for it, still goes to the next server.
    EXPECT_EQ(link.AttemptCounter(), 1);
}

TEST_F(ConnectionTest, OpenFailureTakesTheResolveFailurePath)
{
    LinkState(link).NoReconnect = 0;
    // The name resolves here and only the open fails, yet the status text, the timer and the
    // counter step are those of a failed lookup.
    socket.FailOpen = true;
    link.ConnectServer();
    EXPECT_FALSE(socket.Active());
    EXPECT_TRUE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.AttemptCounter(), 1);
    EXPECT_EQ(host.LastStatus(), "解析有誤,請檢查線路.");
}

TEST_F(ConnectionTest, ConnectSendsKeepAliveHelloKeepAliveLoginKeepAlive)
{
    link.ConnectServer();
    // Leaves a used ring and a half-finished parser state, as an earlier connection might. The
    // connect must reset the parser to -1, or the new stream would be taken for the rest of an old
    // frame. The ring's read position stays at 1234 and is not rewound to 0.
    ServerLinkTestAccess::PlaceRing(link.Ring(), 1234, 10);
    LinkState(link).ParserState = 3;
    socket.Connect();
    const auto f = SentFrames();
    std::vector<int> commands;
    for (const auto& x : f)
        commands.push_back(x.command);
    // 29 is the keep-alive, 23 the hello and 24 the login. The order matters because the hello has
    // to come before the login.
    EXPECT_EQ(commands, (std::vector<int>{29, 23, 29, 24, 29}));
    EXPECT_EQ(f[3].text, "demo,demo");
    EXPECT_EQ(host.requestLogins, 1);
    EXPECT_EQ(link.KeepAlivesLeft(), 2);
    EXPECT_EQ(link.Ring().RingRead(), 1234);
    EXPECT_EQ(link.ParserState(), -1);
    EXPECT_EQ(host.LastStatus(), "已與服務器連結.");
}

TEST_F(ConnectionTest, DisconnectTable)
{
    // SocketFailed is looked at first and decides the text even when NoReconnect is set;
    // NoReconnect alone decides whether the timer is armed. The counter moves on in all four
    // cases.
    struct Case {
        const char* what;
        BYTE socketFailed, noReconnect;
        const char* text;
        bool timer;
    };
    const std::vector<Case> cases = {
        {"socket error", 1, 0, "連結有誤,重試中...", true},
        {"socket error, no reconnect", 1, 1, "連結有誤,重試中...", false},
        {"no reconnect", 0, 1, "已離線.", false},
        {"server closed", 0, 0, "侍服器已終止連線...", true},
    };
    for (const auto& c : cases) {
        // The first case arms the timer, so it is switched off before each case; otherwise the
        // second would find it still running.
        LinkState(link).TimerConnect.SetEnabled(false);
        LinkState(link).SocketFailed = c.socketFailed;
        LinkState(link).NoReconnect = c.noReconnect;
        const auto before = link.AttemptCounter();
        link.ClientSocketDisconnect();
        EXPECT_EQ(host.LastStatus(), c.text) << c.what;
        EXPECT_EQ(link.TimerConnect().Enabled(), c.timer) << c.what;
        EXPECT_EQ(link.AttemptCounter(), before + 1) << c.what;
        // The failure flag is used up by one disconnect. Were it left set, the next ordinary close
        // would be reported as a socket error.
        EXPECT_EQ(link.SocketFailed(), 0) << c.what;
    }
}

TEST_F(ConnectionTest, SocketErrorIsSwallowedAndClosesTheConnection)
{
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    socket.Fail(10061); // before the connection came up
    // The handler sets the error code to 0, which tells the socket that the error has been dealt
    // with. The counter of 1 below shows that the error and the close it causes make one step
    // between them, not two.
    EXPECT_EQ(socket.LastErrorCode, 0);
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(host.LastStatus(), "連結有誤,重試中...");
    EXPECT_TRUE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.AttemptCounter(), 1);
}

TEST_F(ConnectionTest, KeepAliveLossClosesThenReconnectsWhenLoggedIn)
{
    ManualTickClock clock(1000);
    // The reader's time stamps are put on the manual clock, so that the first period is counted
    // from 1000 and not from an unrelated time.
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    LinkState(link).LoggedIn = 1;
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    socket.Connect();
    EXPECT_EQ(link.KeepAlivesLeft(), 2); // the connect burst used three
    clock.Advance(10001);
    reader.Poll();
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(link.KeepAlivesLeft(), 1);
    // The count goes 2, 1, 0 over two unanswered periods of just over 10 s each, and reaching 0
    // closes the connection. That close arms the timer like any other.
    clock.Advance(10001);
    reader.Poll();
    EXPECT_FALSE(socket.Active()); // second periodic keep-alive without answer
    EXPECT_EQ(link.KeepAlivesLeft(), 0);
    EXPECT_TRUE(link.TimerConnect().Enabled());
    // No new connection by the next keep-alive: it starts one itself.
    LinkState(link).TimerConnect.SetEnabled(false);
    // With the timer off and the list emptied, the UM_CONNECT found below can only come from the
    // keep-alive, which also refills the count to 5.
    host.posted.clear();
    clock.Advance(10001);
    reader.Poll();
    EXPECT_EQ(link.KeepAlivesLeft(), 5);
    EXPECT_EQ(host.posted, std::vector<UINT>{UM_CONNECT});
}

TEST_F(ConnectionTest, AnsweredKeepAlivesKeepTheLinkUp)
{
    ManualTickClock clock(1000);
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    LinkState(link).LoggedIn = 1;
    link.ConnectServer();
    socket.Connect();
    for (int i = 0; i < 10; ++i) {
        clock.Advance(10001);
        reader.Poll();
        // Each answer sets the count back to 5. Without it the second round would take the count
        // from 2 through 1 to 0 and close the link; with it the count only moves between 4 and 5
        // after the first round.
        Receive(PlainReply(5, B("k")));
    }
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(link.KeepAlivesLeft(), 5);
}

TEST_F(ConnectionTest, KeepAliveLossNotLoggedInResetsCountWithoutReconnecting)
{
    LinkState(link).LoggedIn = 0;
    // One keep-alive takes the count from 1 to 0. With no login there is no session to restore, so
    // the count returns to 5 and no connection is asked for.
    LinkState(link).KeepAlivesLeft = 1;
    link.SendKeepAlive();
    EXPECT_EQ(link.KeepAlivesLeft(), 5);
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(ConnectionTest, RedirectOpensTheNamedAddressAfter100ms)
{
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    socket.Connect();
    const auto counter = link.AttemptCounter();
    Receive(PlainReply(255, B("10.9.8.7:4321")));
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(link.RedirectPending(), 1);
    EXPECT_TRUE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.TimerConnect().Interval(), 100);
    // The close counts as one step of the rotation even though the redirect's target does not come
    // from it.
    EXPECT_EQ(link.AttemptCounter(), counter + 1);
    link.TimerConnectTimer();
    EXPECT_EQ(link.TimerConnect().Interval(), 2000);
    lookups.clear();
    link.ConnectServer();
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(socket.Address(), "10.9.8.7");
    EXPECT_EQ(socket.Port(), 4321);
    // No lookup means the rotation was not consulted. The pending flag is cleared by this use, so
    // a redirect holds for one connection only.
    EXPECT_TRUE(lookups.empty());
    EXPECT_EQ(link.RedirectPending(), 0);
}

TEST_F(ConnectionTest, RedirectWithLeadingZerosOpensTheCheckedAddressNotAnOctalOne)
{
    // The length 19 covers 14 characters of address and port, the NUL and the 4 of "tail"; without
    // it the string would end at the NUL and the case would test nothing new.
    for (const std::string& text : {std::string("010.9.8.7:04321"), std::string("010.9.8.7:4321\0tail", 19)}) {
        LinkState(link).NoReconnect = 0;
        link.ConnectServer();
        socket.Connect();
        Receive(PlainReply(255, B(text)));
        ASSERT_EQ(link.RedirectPending(), 1) << text;
        link.TimerConnectTimer();
        lookups.clear();
        link.ConnectServer();
        EXPECT_TRUE(socket.Active());
        EXPECT_EQ(socket.Address(), "10.9.8.7") << text;
        EXPECT_EQ(socket.Port(), 4321) << text;
        EXPECT_TRUE(lookups.empty());
        // An active socket makes ConnectServer return at once, so the connection is closed before
        // the next text is tried.
        socket.Close();
    }
}

TEST_F(ConnectionTest, MalformedRedirectsFallBackToTheRotation)
{
    for (const std::string& text :
         std::vector<std::string>{"abc", "1.2.3.4", "x.y:12", std::string(200, '7'), "1.2.3.4:99999"}) {
        LinkState(link).NoReconnect = 0;
        link.ConnectServer();
        socket.Connect();
        const auto counter = link.AttemptCounter();
        Receive(PlainReply(255, B(text)));
        // A refused text leaves no redirect pending but still closes the connection, and the timer
        // is armed as after any other loss.
        EXPECT_EQ(link.RedirectPending(), 0) << text;
        EXPECT_FALSE(socket.Active()) << text;
        EXPECT_TRUE(link.TimerConnect().Enabled()) << text;
        EXPECT_EQ(link.AttemptCounter(), counter + 1) << text;
        link.TimerConnectTimer();
        // The expected server is worked out after the close has advanced the counter and before
        // ConnectServer runs, so both use the same attempt. Only the part before the colon is
        // compared, since the lookup gets the bare name.
        const std::string target = ServerTarget(link.AttemptCounter(), false, link.Settings());
        link.ConnectServer();
        EXPECT_TRUE(socket.Active()) << text;
        EXPECT_EQ(lookups.back(), target.substr(0, target.find(':'))) << text;
        socket.Close();
    }
}

TEST_F(ConnectionTest, RedirectThatCannotOpenLeavesTheLinkAlive)
{
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    socket.Connect();
    Receive(PlainReply(255, B("10.0.0.1:5000")));
    link.TimerConnectTimer();
    socket.FailOpen = true;
    link.ConnectServer();
    // The redirect is dropped even though its target could not be opened. If it stayed pending,
    // each retry would go to the same dead address instead of returning to the rotation.
    EXPECT_EQ(link.RedirectPending(), 0);
    EXPECT_TRUE(link.TimerConnect().Enabled());
    socket.FailOpen = false;
    link.TimerConnectTimer();
    link.ConnectServer();
    EXPECT_TRUE(socket.Active());
}

TEST_F(ConnectionTest, ShutdownEndsReaderAndClosesWithoutReconnecting)
{
    link.CreateReader();
    // Reconnection is allowed on purpose: the timer staying off below is then the work of Shutdown
    // and not of NoReconnect.
    LinkState(link).NoReconnect = 0;
    link.ConnectServer();
    socket.Connect();
    link.Shutdown();
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(link.Reader(), nullptr) << "the reader is ended and gone";
    EXPECT_FALSE(link.TimerConnect().Enabled());
}

} // namespace
