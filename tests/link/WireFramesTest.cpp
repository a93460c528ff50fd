// Request frames byte for byte, the scramblers, and when nothing is sent.
#include "LinkTestSupport.h"

#include "link/WireProtocol.h"

namespace {

// Checks what a ServerLink puts on the socket. Each test sets the mode flags, the host's stocks
// and the login state it needs, connects with ConnectNow, calls the link and then looks at the
// fixture's socket. That socket keeps accepted bytes in Sent and every attempt in SendCalls, and
// SentFrames turns Sent back into plain start, command, length and text. Frames starting with 7
// carry a one-byte length, the hello starting with 6 a two-byte one. The scrambling is tested on
// its own first, because the frame checks rest on it.
class WireFramesTest : public LinkTest {};

TEST(WireScrambleTest, FourDifferentNonZeroConstants)
{
    // A constant of zero would make its add, subtract or XOR leave the byte as it was.
    const int c[4] = {kRequestAddend, kRequestMask, kReplyMask, kReplySubtrahend};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(c[i], 0);
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(c[i], c[j]);
    }
}

TEST(WireScrambleTest, RoundTripOfAll256ValuesAgainstTheServerSide)
{
    // An identity function would pass both round trips too, so the bytes that change are counted
    // as well.
    int changed = 0;
    for (int v = 0; v < 256; ++v) {
        const auto b = std::uint8_t(v);
        EXPECT_EQ(ServerDecodeRequestByte(ScrambleRequestByte(b)), b) << v;
        EXPECT_EQ(UnscrambleReplyByte(ServerEncodeReplyByte(b)), b) << v;
        changed += ScrambleRequestByte(b) != b;
    }
    EXPECT_GT(changed, 200); // the scramble really changes the bytes
    // Request scrambling is add-then-XOR, not XOR-then-add.
    EXPECT_EQ(ScrambleRequestByte(0), std::uint8_t(kRequestAddend ^ kRequestMask));
    // This input fixes the order for replies, XOR first and then subtract: the XOR leaves 0, and
    // the subtraction wraps below it. A subtrahend of 5, say, would give 251.
    EXPECT_EQ(UnscrambleReplyByte(kReplyMask), std::uint8_t(0 - kReplySubtrahend));
}

TEST_F(WireFramesTest, BuildersProduceTheExactFrames)
{
    // The expected values are in plain form, before scrambling. The call is held as a function so
    // that each row can use another method of the link.
    struct Case {
        const char* what;
        std::function<void(ServerLink&)> build;
        std::uint8_t start, command;
        std::string text;
    };
    // The second argument of RequestStockData picks the command: 0 gives 26, 1 and 2 both give 30,
    // 3 gives 37, 4 gives 38 and 5 gives 39. The third argument follows the code, except in a
    // quote request, where it leads the list; the fourth is sent for the minute kinds alone. A000
    // goes out as 7000 in the single-code requests but stays as it is in a quote list. Lists 0 and
    // 1 share one request, while 5 and 6 share command 36 and differ in the word before the
    // semicolon.
    const std::vector<Case> cases = {
        {"day 2330 window 1", [](ServerLink& l) { l.RequestStockData("2330", 0, 1, 0); }, 7, 26, "2330;1;"},
        {"keep-alive", [](ServerLink& l) { l.SendKeepAlive(); }, 7, 29, "1.17;"},
        {"hello", [](ServerLink& l) { l.SendHello(); }, 6, 23, "Client login"},
        {"login", [](ServerLink& l) { l.SendLoginRequest("demo", "pw1"); }, 7, 24, "demo,pw1"},
        {"minute 20", [](ServerLink& l) { l.RequestStockData("2330", 2, 0, 20); }, 7, 30, "2330;0;20;"},
        {"minute 10", [](ServerLink& l) { l.RequestStockData("2317", 1, 4, 10); }, 7, 30, "2317;4;10;"},
        {"decision info", [](ServerLink& l) { l.RequestStockData("1101", 3, 2, 0); }, 7, 37, "1101;2;"},
        {"tick", [](ServerLink& l) { l.RequestStockData("1101", 4, 0, 0); }, 7, 38, "1101;0;"},
        {"quote", [](ServerLink& l) { l.RequestStockData("2330;2317;", 5, 3, 0); }, 7, 39, "3;2330;2317;"},
        {"clear", [](ServerLink& l) { l.SendClearContent(4); }, 7, 255, "ClearContent;4;"},
        {"buy list", [](ServerLink& l) { l.RequestList(0); }, 7, 32, "Request BS;"},
        {"sell list", [](ServerLink& l) { l.RequestList(1); }, 7, 32, "Request BS;"},
        {"gain money", [](ServerLink& l) { l.RequestList(2); }, 7, 34, "Request gain money list;"},
        {"gain percent", [](ServerLink& l) { l.RequestList(3); }, 7, 35, "Request gain percent list;"},
        {"real energy", [](ServerLink& l) { l.RequestList(4); }, 7, 31, "Request realtime energy;"},
        {"realtime picks", [](ServerLink& l) { l.RequestList(5); }, 7, 36,
         "Request select stock \xA7\x59\xAE\xC9;"},
        {"after-close picks", [](ServerLink& l) { l.RequestList(6); }, 7, 36,
         "Request select stock \xBD\x4C\xAB\xE1;"},
        {"futures code in day request", [](ServerLink& l) { l.RequestStockData("A000", 0, 0, 0); }, 7, 26,
         "7000;0;"},
        {"futures code in minute request", [](ServerLink& l) { l.RequestStockData("A000", 1, 1, 10); }, 7, 30,
         "7000;1;10;"},
        {"futures code in info request", [](ServerLink& l) { l.RequestStockData("A000", 3, 0, 0); }, 7, 37,
         "7000;0;"},
        {"futures code in tick request", [](ServerLink& l) { l.RequestStockData("A000", 4, 0, 0); }, 7, 38,
         "7000;0;"},
        {"quote list sent unchanged", [](ServerLink& l) { l.RequestStockData("A000;2330;", 5, 0, 0); }, 7, 39,
         "0;A000;2330;"},
    };
    for (const auto& c : cases) {
        // Every row has its own connection; the count of one frame holds only if nothing of the
        // row before is left in Sent.
        ConnectNow();
        c.build(link);
        const auto frames = SentFrames();
        ASSERT_EQ(frames.size(), 1u) << c.what;
        EXPECT_EQ(frames[0].start, c.start) << c.what;
        EXPECT_EQ(frames[0].command, c.command) << c.what;
        EXPECT_EQ(frames[0].length, int(c.text.size())) << c.what;
        EXPECT_EQ(frames[0].text, c.text) << c.what;
        socket.Close();
    }
}

TEST_F(WireFramesTest, DayRequestIsTenScrambledBytes)
{
    ConnectNow();
    link.RequestStockData("2330", 0, 1, 0);
    // Start, command and length, then the seven characters the length counts: 3 + 7 = 10 bytes.
    const Bytes plain = {7, 26, 7, '2', '3', '3', '0', ';', '1', ';'};
    ASSERT_EQ(socket.Sent.size(), plain.size());
    // Compared with the raw bytes rather than through SentFrames, so a mistake in decoding cannot
    // hide one in sending. The header is scrambled like the text.
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(socket.Sent[i], ScrambleRequestByte(plain[i])) << i;
}

TEST_F(WireFramesTest, HelloIsSixteenBytesWithLittleEndianLength)
{
    ConnectNow();
    link.SendHello();
    // The length takes two bytes here, low byte first: 12, 0. With the 12 characters of text that
    // makes 16 bytes.
    Bytes plain = {6, 23, 12, 0};
    for (char c : std::string("Client login"))
        plain.push_back(std::uint8_t(c));
    ASSERT_EQ(socket.Sent.size(), 16u);
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(socket.Sent[i], ScrambleRequestByte(plain[i])) << i;
}

TEST_F(WireFramesTest, SecondGroupLoginStartsWithKaLV)
{
    // The prefix is joined to the user name with no separator, so the comma still divides name and
    // password.
    ModeFlags.SecondGroup = 1;
    ConnectNow();
    link.SendLoginRequest("abc", "secret");
    const auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].text, "kaLVabc,secret");
}

TEST_F(WireFramesTest, PickWordsStayBig5UnderSimplifiedTextsAndChinaMarket)
{
    // These flags must not reach the request words, which are fixed protocol bytes. List 6 is
    // asked for first, so its word is in f[0].
    ModeFlags.GbTexts = 1;
    ModeFlags.ChinaMarket = 1;
    ConnectNow();
    link.RequestList(6);
    link.RequestList(5);
    const auto f = SentFrames();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].text, "Request select stock \xBD\x4C\xAB\xE1;");
    EXPECT_EQ(f[1].text, "Request select stock \xA7\x59\xAE\xC9;");
}

TEST_F(WireFramesTest, UserStocksCarryKnownCodesInServerForm)
{
    // Of the four slots filled here two survive, in slot order and without gaps: the dashes mark
    // an empty slot, 9999 is not in the table, and A000 is looked up under its own code but sent
    // as 7000.
    host.AddStock("2330", "TSMC");
    host.AddStock("A000", "Index");
    std::snprintf(host.userSlots[0].code, 16, "2330");
    std::snprintf(host.userSlots[1].code, 16, "------");
    std::snprintf(host.userSlots[2].code, 16, "9999"); // not in the table
    std::snprintf(host.userSlots[5].code, 16, "A000");
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.SendUserStocks();
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, 25);
    EXPECT_EQ(f[0].text, "2330;7000;");
}

TEST_F(WireFramesTest, UserStocksWithNoKnownSlotIsOneSemicolon)
{
    // The host has no stock 1234, so nothing is left to list. The upload still goes out, with a
    // text of one semicolon rather than none.
    std::snprintf(host.userSlots[0].code, 16, "1234");
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.SendUserStocks();
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].length, 1);
    EXPECT_EQ(f[0].text, ";");
}

TEST_F(WireFramesTest, UserStocksNotSentBeforeLogin)
{
    // The slot holds a known code and the socket is connected, so the missing login alone holds
    // the upload back.
    host.AddStock("2330", "TSMC");
    std::snprintf(host.userSlots[0].code, 16, "2330");
    ConnectNow();
    link.SendUserStocks();
    EXPECT_TRUE(socket.Sent.empty());
}

TEST_F(WireFramesTest, OverlongUserStockListDropsTrailingCodesLengthByteNeverWraps)
{
    // 20 codes of 15 characters: 320 bytes of text would wrap the length byte.
    for (int i = 0; i < 20; ++i) {
        char code[16];
        // Zero padding gives exactly 15 characters, which with the terminator fill the 16-byte
        // slot. In the text a semicolon takes the terminator's place, so each code costs 16 bytes.
        std::snprintf(code, sizeof code, "%015d", 100000 + i);
        host.AddStock(code, "n");
        std::memcpy(host.userSlots[i].code, code, 16);
    }
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.SendUserStocks();
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    // A sixteenth code would make 256 bytes, which a length byte would store as 0; this comparison
    // would then fail.
    EXPECT_EQ(f[0].length, int(f[0].text.size()));
    EXPECT_EQ(f[0].text.size(), 16u * 15u); // 15 whole codes of 16 bytes fit in 255
    EXPECT_EQ(f[0].text.back(), ';');
}

TEST_F(WireFramesTest, OverlongQuoteListDropsTrailingCodesLengthByteNeverWraps)
{
    std::string list;
    for (int i = 0; i < 60; ++i)
        list += std::to_string(1000 + i) + ";"; // 300 bytes
    ConnectNow();
    link.RequestStockData(list.c_str(), 5, 2, 0);
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].length, int(f[0].text.size()));
    EXPECT_LE(f[0].text.size(), 255u);
    EXPECT_EQ(f[0].text.substr(0, 2), "2;");
    // The leading "2;" counts towards the limit: 2 + 50 * 5 = 252 fits, and a 51st code would make
    // 257.
    EXPECT_EQ(f[0].text.size(), 2u + 50u * 5u); // whole codes only
    // The codes that remain are the first 50 of the list, unchanged and in order.
    EXPECT_EQ(list.compare(0, f[0].text.size() - 2, f[0].text.substr(2)), 0);
}

TEST_F(WireFramesTest, RequestAfterLoginOrder)
{
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.RequestAfterLogin();
    const auto f = SentFrames();
    std::vector<int> commands;
    for (const auto& x : f)
        commands.push_back(x.command);
    // Command 32 appears once, since one request serves both the buy and the sell list.
    EXPECT_EQ(commands, (std::vector<int>{27, 32, 34, 35, 31, 36, 36}));
    EXPECT_EQ(f[0].text, "AllStock");
    EXPECT_EQ(f[5].text, "Request select stock \xBD\x4C\xAB\xE1;"); // after close first
    // The stock table has only been asked for here, so it must not count as loaded.
    EXPECT_EQ(host.stockListLoaded, 0);
}

TEST_F(WireFramesTest, UnknownListsAndKindsSendNothing)
{
    // The values lie just outside the valid ranges, which are 0 to 6 for lists and 0 to 5 for
    // kinds.
    ConnectNow();
    link.RequestList(7);
    link.RequestList(-1);
    link.RequestStockData("2330", 6, 0, 0);
    link.RequestStockData("2330", -1, 0, 0);
    EXPECT_TRUE(socket.Sent.empty());
}

TEST_F(WireFramesTest, OfflineNothingReachesTheSocket)
{
    ModeFlags.Offline = 1;
    // Login, connection and a known slot are all in place, so that only the offline flag can stop
    // the sends.
    host.AddStock("2330", "x");
    std::snprintf(host.userSlots[0].code, 16, "2330");
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.SendKeepAlive();
    link.SendLoginRequest("a", "b");
    link.SendUserStocks();
    link.RequestAfterLogin();
    for (int n = 0; n <= 6; ++n)
        link.RequestList(n);
    for (int k = 0; k <= 5; ++k)
        link.RequestStockData("2330;", k, 0, 10);
    link.SendClearContent(0);
    EXPECT_TRUE(socket.Sent.empty());
    // An empty Sent could also mean a busy socket; no entry in SendCalls shows that no send was
    // even tried.
    EXPECT_TRUE(socket.SendCalls.empty());
}

TEST_F(WireFramesTest, NotConnectedNothingSent)
{
    // Two states are covered: a socket never opened, and below one whose Open has not yet led to a
    // connection.
    link.SendKeepAlive();
    link.SendHello();
    link.RequestList(0);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(80);
    socket.Open(); // connecting, not connected
    link.RequestStockData("2330", 0, 0, 0);
    EXPECT_TRUE(socket.Sent.empty());
    EXPECT_TRUE(socket.SendCalls.empty());
}

TEST_F(WireFramesTest, BusySocketIsOfferedTheFrameTwentyOneTimes)
{
    ConnectNow();
    // More busy answers than the link will wait for: one first try and 20 repeats, each after a
    // pause of 100, and then it gives up.
    socket.SendBusyCount = 100;
    link.RequestList(0);
    EXPECT_EQ(socket.SendCalls.size(), 21u);
    EXPECT_EQ(pauses, std::vector<DWORD>(20, 100));
    EXPECT_TRUE(socket.Sent.empty());

    socket.SendCalls.clear();
    pauses.clear();
    // Two refusals and one success make three calls and two pauses. The single frame at the end
    // also shows that the request given up above was dropped, not queued for later.
    socket.SendBusyCount = 2;
    link.RequestList(0);
    EXPECT_EQ(socket.SendCalls.size(), 3u);
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_EQ(SentFrames().size(), 1u);
}

} // namespace
