// Reader step, receive ring, frame parser, inflation and dispatch.
#include "LinkTestSupport.h"

#include <QDir>

#include <clocale>

#include "platform/TickClock.h"
#include "support/ManualTickClock.h"
#include "store/CacheStore.h"

namespace {

// Takes server replies from raw socket bytes to the host's hooks and checks each stage on the way.
// Scrambled bytes enter the fake socket, a reader step moves them into the ring, and ParseReceived
// cuts them into frames, inflates the payloads that are compressed and dispatches them. Receive
// takes unscrambled bytes through this path in one call; tests about timing or partial reads call
// Feed, Poll and ParseReceived themselves, in that order. Host calls pile up over a test, so tests
// clear them between replies or pick them out with Calls. LinkState lets a test put the link into
// a state that would be slow to reach.
class ReceivePathTest : public LinkTest {
protected:
    // Copies the matching calls in the order they came, so the first reply is at index 0 and the
    // latest at back().
    std::vector<HostCall> Calls(const std::string& hook) const
    {
        std::vector<HostCall> out;
        for (const auto& c : host.calls)
            if (c.hook == hook)
                out.push_back(c);
        return out;
    }
};

TEST_F(ReceivePathTest, ParserTableOfTypeBytesAndLengths)
{
    struct Case {
        const char* what;
        Bytes wire;       // unscrambled bytes as the server frames them
        std::string hook; // expected hook, empty: nothing dispatched
        UINT msg;
        LPARAM lParam;
    };
    const Bytes five = Compressed("abcde");
    // Written out by hand to pin the raw header: start byte 8, type byte 26 for type 2 (2 + 24),
    // then the length with its low byte first. The high byte is a fixed 0, so the payload must
    // stay under 256 bytes.
    Bytes typeTwo = {8, 26, std::uint8_t(five.size()), 0};
    typeTwo.insert(typeTwo.end(), five.begin(), five.end());
    // The type byte is the reply type plus 24, kept to one byte, so high types wrap: 255 + 24 =
    // 279, less 256, is 23, and 240 becomes 8. For page data the lParam holds the kind in the high
    // 16 bits and the inflated length in the low 16, so "m" as kind 3 gives (3 << 16) | 1.
    const std::vector<Case> cases = {
        {"type byte 26 is day data", typeTwo, "clients", UM_PAGE_DATA, (0u << 16) | 5u},
        {"type byte 23 is the redirect", PlainReply(255, B("x")), "", 0, 0},
        {"type byte 8 is a server line", PlainReply(240, Compressed("hi")), "msgline", 0, 2},
        {"type byte 9 is a server text", PlainReply(241, Compressed("hi")), "msgtext", 0, 2},
        {"decision info kind 3", PlainReply(1, Compressed("m")), "clients", UM_PAGE_DATA, (3u << 16) | 1u},
        {"min10 kind 1", PlainReply(16, Compressed("m")), "clients", UM_PAGE_DATA, (1u << 16) | 1u},
        {"min20 kind 2", PlainReply(17, Compressed("m")), "clients", UM_PAGE_DATA, (2u << 16) | 1u},
        {"tick kind 4", PlainReply(20, Compressed("m")), "clients", UM_PAGE_DATA, (4u << 16) | 1u},
        {"quote kind 5", PlainReply(21, Compressed("m")), "clients", UM_PAGE_DATA, (5u << 16) | 1u},
        {"day update kind 6", PlainReply(105, Compressed("m")), "clients", UM_PAGE_DATA, (6u << 16) | 1u},
        {"min10 update kind 7", PlainReply(106, Compressed("m")), "clients", UM_PAGE_DATA, (7u << 16) | 1u},
        {"min20 update kind 8", PlainReply(107, Compressed("m")), "clients", UM_PAGE_DATA, (8u << 16) | 1u},
        {"profit", PlainReply(9, Compressed("2330,1,2;")), "clients", UM_PROFIT, 9},
        {"flow", PlainReply(14, Compressed("ff")), "clients", UM_FLOW, 2},
        {"min10 flow", PlainReply(18, Compressed("ff")), "clients", UM_MIN10_FLOW, 2},
        {"min20 flow", PlainReply(19, Compressed("ff")), "clients", UM_MIN20_FLOW, 2},
        {"weight", PlainReply(13, Compressed("w")), "weight", 0, 1},
        {"login is plain", PlainReply(0, B("ok;1.17;")), "login", 0, 8},
        {"type 6 ignored", PlainReply(6, Compressed("x")), "", 0, 0},
        {"type 12 ignored", PlainReply(12, Compressed("x")), "", 0, 0},
        {"unknown type ignored", PlainReply(50, Compressed("x")), "", 0, 0},
        {"length 0 dropped", Bytes{8, 26, 0, 0}, "", 0, 0},
        {"length 60000 dropped", PlainReply(2, Compressed("a"), 60000), "", 0, 0},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        // Puts the parser back between frames, so a case that left it inside one cannot spoil the
        // next.
        LinkState(link).ParserState = -1;
        ConnectNow();
        Receive(c.wire);
        if (c.hook.empty()) {
            EXPECT_TRUE(host.calls.empty()) << c.what;
        } else {
            ASSERT_EQ(host.calls.size(), 1u) << c.what;
            EXPECT_EQ(host.calls[0].hook, c.hook) << c.what;
            EXPECT_EQ(host.calls[0].lParam, c.lParam) << c.what;
            // Just the rows for this hook carry a message; the others hold 0 there and are not
            // compared.
            if (c.hook == "clients") {
                EXPECT_EQ(host.calls[0].msg, c.msg) << c.what;
            }
        }
        // Dispatched, ignored and dropped frames alike must leave the parser looking for a start
        // byte.
        EXPECT_EQ(link.ParserState(), -1) << c.what;
        socket.Close();
    }
}

TEST_F(ReceivePathTest, DroppedHeaderLeavesTheParserHuntingForTheNextStartByte)
{
    ConnectNow();
    // 60000 is dropped; the 8 that follows in the would-be payload starts a frame.
    Bytes wire = {8, 26, 0x60, 0xEA};
    const Bytes good = PlainReply(9, Compressed("p"));
    // The header above announces 0xEA60 = 60000 bytes, low byte first. The good frame follows at
    // once, so a parser that waited for that payload would swallow it.
    wire.insert(wire.end(), good.begin(), good.end());
    Receive(wire);
    ASSERT_EQ(Calls("clients").size(), 1u);
    EXPECT_EQ(Calls("clients")[0].msg, UM_PROFIT);
}

TEST_F(ReceivePathTest, LengthOf32768IsAccepted)
{
    ConnectNow();
    // A plain type, so that the length field 00 80 carries exactly 32768 bytes.
    Receive(PlainReply(0, Bytes(32768, 'k')));
    ASSERT_EQ(Calls("login").size(), 1u);
    // 32768 is 0x8000, which a signed 16-bit read would turn into -32768; the length has to be
    // taken as unsigned.
    EXPECT_EQ(Calls("login")[0].lParam, LPARAM(32768));
}

TEST_F(ReceivePathTest, GarbageBeforeTheStartByteIsSkipped)
{
    ConnectNow();
    // None of these seven bytes is 8, so the parser passes over them all. 0x17 is 23, the
    // redirect's type byte, and means nothing without a start byte before it.
    Bytes wire = {0, 1, 2, 0xFF, 7, 9, 0x17};
    const Bytes frame = PlainReply(9, Compressed("garbage-free"));
    wire.insert(wire.end(), frame.begin(), frame.end());
    Receive(wire);
    ASSERT_EQ(Calls("clients").size(), 1u);
    EXPECT_EQ(Calls("clients")[0].payload, "garbage-free");
}

TEST_F(ReceivePathTest, FrameSplitOverThreeReadsIsAssembled)
{
    ConnectNow();
    const Bytes frame = PlainReply(2, Compressed("split payload bytes"));
    const Bytes wire = ScrambleForClient(frame);
    const std::size_t a = 2, b = 7; // header split, then the payload split
    int arrived = 0;
    // The parts are bytes 0 to 1, 2 to 6, and 7 to the end. With a 4-byte header the second part
    // brings the last 2 header bytes and the first 3 of the payload, so the parser must keep its
    // state between drains in both places.
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{0, a}, {a, b}, {b, wire.size()}}) {
        EXPECT_TRUE(Calls("clients").empty());
        socket.Feed(wire.data() + from, int(to - from));
        // Cleared between Feed and Poll, so arrived counts what the reader step itself posts, one
        // message for each part.
        host.posted.clear();
        reader.Poll();
        arrived += int(std::count(host.posted.begin(), host.posted.end(), UM_DATA_ARRIVED));
        link.ParseReceived();
    }
    EXPECT_EQ(arrived, 3);
    ASSERT_EQ(Calls("clients").size(), 1u);
    EXPECT_EQ(Calls("clients")[0].payload, "split payload bytes");
}

TEST_F(ReceivePathTest, RingWrapsAt59999)
{
    ConnectNow();
    // Equal positions mean an empty ring. Two cells are left before the end, so the start byte and
    // the type byte go there and the rest of the frame continues at index 0, which leaves the
    // write position at the frame size less 2.
    ServerLinkTestAccess::PlaceRing(link.Ring(), RECEIVE_RING_SIZE - 2, RECEIVE_RING_SIZE - 2);
    const Bytes frame = PlainReply(9, Compressed("wrapped"));
    Receive(frame);
    EXPECT_EQ(link.Ring().RingWrite(), int(frame.size()) - 2);
    EXPECT_EQ(link.Ring().RingRead(), link.Ring().RingWrite());
    EXPECT_EQ(ServerLinkTestAccess::RingByte(link.Ring(), RECEIVE_RING_SIZE - 2), 8);
    EXPECT_EQ(ServerLinkTestAccess::RingByte(link.Ring(), RECEIVE_RING_SIZE - 1), 9 + 24);
    ASSERT_EQ(Calls("clients").size(), 1u);
    EXPECT_EQ(Calls("clients")[0].payload, "wrapped");
}

TEST_F(ReceivePathTest, BurstLargerThanTheRingNeverOverwritesUnreadBytes)
{
    ConnectNow();
    // About 150 kB of replies waiting at once: more than two rings' worth.
    Bytes burst;
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) {
        std::string t(5000, char('a' + i % 26));
        // The letters repeat after 26 texts, so the number at the end is what makes each text
        // unique and shows a lost, doubled or swapped reply.
        t += std::to_string(i);
        texts.push_back(t);
        const Bytes f = PlainReply(0, B(t));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    socket.Feed(ScrambleForClient(burst));
    // Several reader steps before the parser runs: the ring fills up and the
    // rest waits in the socket.
    for (int i = 0; i < 5; ++i)
        reader.Poll();
    // A full ring keeps one cell free: write + 1 equals read, modulo the size. With that cell
    // filled, write would equal read and the ring would pass for empty.
    EXPECT_EQ((link.Ring().RingWrite() + 1) % RECEIVE_RING_SIZE, link.Ring().RingRead());
    // Each drain frees room that the next step refills from the socket. The limit of 10 rounds
    // ends the loop even if the reader gets stuck.
    for (int i = 0; i < 10 && socket.ReceiveLength() > 0; ++i) {
        link.ParseReceived();
        reader.Poll();
    }
    // The last step in the loop may have brought in bytes after the last drain.
    link.ParseReceived();
    EXPECT_EQ(socket.ReceiveLength(), 0);
    const auto logins = Calls("login");
    ASSERT_EQ(logins.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(logins[i].payload, texts[i]) << i;
}

TEST_F(ReceivePathTest, CorruptZlibDispatchesNothingAndWritesNoCache)
{
    ASSERT_TRUE(env.EnterDataDir());
    // With caching on, a missing file shows that the failed inflation stopped the write and not
    // the flag.
    ModeFlags.SaveCaches = 1;
    ConnectNow();
    Bytes bad = Compressed("a list that will be damaged");
    bad[bad.size() / 2] ^= 0x5A;
    bad.back() ^= 0xFF; // the checksum too
    // The six list types that have a cache file, then the pick list, day data, profit and a server
    // line, each with the same damaged stream.
    for (int type : {3, 4, 7, 8, 10, 11, 15, 2, 9, 240})
        Receive(PlainReply(type, bad));
    Receive(PlainReply(3, B("plainly not zlib")));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.posted.empty() ||
                std::count(host.posted.begin(), host.posted.end(), UM_SHOW_SERVER_MESSAGE) == 0);
    EXPECT_TRUE(QDir(env.DataDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReceivePathTest, ListCachesWrittenOnlyWithCachingOn)
{
    ASSERT_TRUE(env.EnterDataDir());
    struct Case {
        int type;
        const char* file;
        const char* hook;
        int which;
    };
    // The last column tells apart lists that share a hook: 0 and 1 for the energy lists, 2 and 3
    // for the gain lists. It is -1 for hooks with a single list.
    const std::vector<Case> cases = {
        {3, "StockName.dat", "stocks", -1},   {4, "EnergyDay.dat", "energy", 0},
        {7, "EnergyReal.dat", "energy", 1},   {8, "BuySellStock.dat", "buysell", -1},
        {10, "GainMoney.dat", "gain", 2},     {11, "GainPercent.dat", "gain", 3},
    };
    // Four rounds, caching off and on for both markets. The dispatch has to be the same in all of
    // them; only the file depends on the flags, its presence on save and its name on china, as in
    // C_StockName.dat.
    for (int save : {0, 1}) {
        for (int china : {0, 1}) {
            ModeFlags.SaveCaches = BYTE(save);
            ModeFlags.ChinaMarket = BYTE(china);
            for (const auto& c : cases) {
                host.calls.clear();
                ConnectNow();
                const std::string text = std::string("list of type ") + std::to_string(c.type);
                Receive(PlainReply(c.type, Compressed(text)));
                ASSERT_EQ(host.calls.size(), 1u) << c.type;
                EXPECT_EQ(host.calls[0].hook, c.hook);
                EXPECT_EQ(host.calls[0].which, c.which);
                EXPECT_EQ(host.calls[0].payload, text);
                const std::string name = (china ? std::string("C_") : std::string()) + c.file;
                std::vector<char> back;
                const bool there = LoadScrambledFile(name.c_str(), back);
                EXPECT_EQ(there, save == 1) << name;
                if (there) {
                    // Reads the data as a C string, so the loader has to leave a NUL behind the
                    // text.
                    EXPECT_EQ(std::string(back.data()), text) << name;
                }
                socket.Close();
            }
        }
        // The pick list check below expects an empty folder, so the files of the caching round
        // have to go first.
        for (const QString& f : QDir(env.DataDir()).entryList(QDir::Files))
            QFile::remove(env.DataDir() + QLatin1Char('/') + f);
    }
    // The pick list's cache is its loader's: the dispatcher writes none.
    ModeFlags.SaveCaches = 1;
    ConnectNow();
    Receive(PlainReply(15, Compressed("picks")));
    EXPECT_TRUE(QDir(env.DataDir()).entryList(QDir::Files).isEmpty());
    ASSERT_FALSE(Calls("pick").empty());
    EXPECT_EQ(Calls("pick").back().which, 0);
}

TEST_F(ReceivePathTest, SixtyThousandByteInflatedPayloadKeepsItsNul)
{
    ConnectNow();
    std::string text(INFLATE_CAPACITY, 'z');
    Receive(PlainReply(2, Compressed(text)));
    ASSERT_EQ(Calls("clients").size(), 1u);
    // 60000 is below 65536, so the length fits the low 16 bits and does not spill into the kind,
    // which is 0 for type 2.
    EXPECT_EQ(Calls("clients")[0].lParam, LPARAM((0u << 16) | (60000u & 0xFFFF)));
    // The text fills indexes 0 to 59999 and the NUL comes at 60000, so the buffer needs one byte
    // more than INFLATE_CAPACITY.
    EXPECT_EQ(LinkState(link).MessageBuffer[INFLATE_CAPACITY], '\0');
    // One byte more does not inflate into the buffer: dropped.
    host.calls.clear();
    Receive(PlainReply(2, Compressed(text + "z")));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ReceivePathTest, ServerMessagePostsShowMessage)
{
    ConnectNow();
    Receive(PlainReply(241, Compressed("line one\r\nline two")));
    ASSERT_EQ(Calls("msgtext").size(), 1u);
    EXPECT_EQ(Calls("msgtext")[0].payload, "line one\r\nline two");
    EXPECT_EQ(std::count(host.posted.begin(), host.posted.end(), UM_SHOW_SERVER_MESSAGE), 1);
}

TEST_F(ReceivePathTest, KeepAliveAnswerRestoresTheCount)
{
    ConnectNow();
    // Starts well below 5, so the result shows a reset and not a single step up, which would give
    // 2.
    LinkState(link).KeepAlivesLeft = 1;
    Receive(PlainReply(5, B("1")));
    EXPECT_EQ(link.KeepAlivesLeft(), 5);
}

TEST_F(ReceivePathTest, OldClientVersionUsesPayloadsAsReceived)
{
    // 1.04 is below the first version with compressed replies, so the payload is handed on as it
    // came. "raw" is no zlib stream and would be dropped if inflation were tried.
    std::snprintf(LinkState(link).OwnVersion, sizeof LinkState(link).OwnVersion, "1.04");
    ConnectNow();
    Receive(PlainReply(9, B("raw")));
    ASSERT_EQ(Calls("clients").size(), 1u);
    EXPECT_EQ(Calls("clients")[0].payload, "raw");
}

TEST_F(ReceivePathTest, PayloadStalledPast15SecondsClosesTheConnection)
{
    ManualTickClock clock(1000);
    // The fixture's reader exists before this clock does, so its stamps are moved to the clock's
    // time; otherwise a rule could be due at the first step.
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    // The close is expected to start the connect timer, so reconnecting must be allowed.
    LinkState(link).NoReconnect = 0;
    ConnectNow();
    const Bytes frame = PlainReply(9, Compressed("slow payload"));
    // The 4 header bytes and 2 payload bytes, so the wait falls inside the payload.
    Receive(Bytes(frame.begin(), frame.begin() + 6));
    clock.Advance(15000);
    // Refreshes the keep-alive count and stamp, so that the keep-alive rule stays quiet and the
    // stalled payload alone decides the outcome.
    LinkState(link).KeepAlivesLeft = 5;
    reader.LastKeepAlive = clock.Now();
    Receive(Bytes(frame.begin() + 6, frame.begin() + 7)); // exactly 15 s: still open
    EXPECT_TRUE(socket.Active());
    socket.Feed(ScrambleForClient(Bytes(frame.begin() + 7, frame.end())));
    reader.Poll();
    // The limit counts from when the payload began and not from its latest byte: the byte at tick
    // 16000 buys no time, and 16001 - 1000 = 15001 ms is over the limit. The remaining bytes are
    // already in the ring, so the same drain both closes the connection and delivers the frame.
    clock.Advance(1);
    link.ParseReceived();
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(host.LastStatus(), "侍服器已終止連線...");
    EXPECT_TRUE(link.TimerConnect().Enabled());
    // The frame in progress is still assembled from the bytes already read.
    ASSERT_EQ(Calls("clients").size(), 1u);
}

TEST_F(ReceivePathTest, ProgressBarGrowsAndClears)
{
    ManualTickClock clock(5000);
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    ConnectNow();
    // A 1000-byte plain payload arriving in two halves.
    const Bytes frame = PlainReply(0, Bytes(1000, 'p'));
    Receive(Bytes(frame.begin(), frame.begin() + 4 + 500));
    ASSERT_FALSE(host.paints.empty());
    const ProgressReport mid = host.paints.back();
    EXPECT_FALSE(mid.Cleared());
    EXPECT_EQ(mid.received, 500);
    EXPECT_EQ(mid.expected, 1000);
    host.paints.clear();
    Receive(Bytes(frame.begin() + 4 + 500, frame.end()));
    // The repaint at received + 1 == expected comes one byte before the end
    // and fills the cell; the one at the last byte clears it.
    ASSERT_GE(host.paints.size(), 2u);
    EXPECT_EQ(host.paints[host.paints.size() - 2].received, 999);
    // The bar counts received + 1, so 999 of 1000 fills the 50-pixel cell: 150 + 50 = 200. Without
    // the added one it would stop a pixel short, at 199.
    EXPECT_EQ(ProgressBarRight(150, 50, host.paints[host.paints.size() - 2].received, 1000), 200);
    EXPECT_TRUE(host.paints.back().Cleared());
    // 300 ms without new bytes: the reader step clears the bar.
    host.paints.clear();
    clock.Advance(299);
    reader.Poll();
    EXPECT_TRUE(host.paints.empty());
    clock.Advance(1);
    reader.Poll();
    ASSERT_EQ(host.paints.size(), 1u);
    EXPECT_TRUE(host.paints[0].Cleared());
}

TEST_F(ReceivePathTest, ProgressRepaintsAtEveryHundredBytesAndOneBeforeTheEnd)
{
    ManualTickClock clock(5000);
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    ConnectNow();
    // 250 bytes in one read: the byte-wise rule repaints at 100, 200 and 249.
    Receive(PlainReply(0, Bytes(250, 'p')));
    // 250 is neither a multiple of 100 nor one before the end, so the last byte paints nothing,
    // and clearing the bar is left to the reader's idle rule.
    ASSERT_EQ(host.paints.size(), 3u);
    EXPECT_EQ(host.paints[0].received, 100);
    EXPECT_EQ(host.paints[1].received, 200);
    EXPECT_EQ(host.paints[2].received, 249);
    for (const ProgressReport& p : host.paints)
        EXPECT_EQ(p.expected, 250);
    // 300 bytes over three reads of 150: 100, 200, 299, then 300 clears.
    host.paints.clear();
    const Bytes frame = PlainReply(0, Bytes(300, 'q'));
    Receive(Bytes(frame.begin(), frame.begin() + 154));
    // Ends one byte short of the frame, so the paint at 299 closes this read and the final byte
    // comes alone in the next.
    Receive(Bytes(frame.begin() + 154, frame.begin() + 304 - 1));
    Receive(Bytes(frame.end() - 1, frame.end()));
    ASSERT_EQ(host.paints.size(), 4u);
    EXPECT_EQ(host.paints[2].received, 299);
    EXPECT_EQ(host.paints[2].expected, 300);
    // 300 is a multiple of 100, so the last byte paints as well, and with the reply complete that
    // report reads as cleared.
    EXPECT_TRUE(host.paints[3].Cleared());
}

TEST_F(ReceivePathTest, NestedDrainFromAHandlerIsRefusedSoNoReplyIsDeliveredTwice)
{
    // A handler that runs a nested event loop could deliver UM_DATA_ARRIVED
    // inside the drain; the inner call must not reparse the same ring.
    struct NestingHost : RecordingHost {
        ServerLink* link = nullptr;
        void LoadBuySellList(char* payload, int length) override
        {
            RecordingHost::LoadBuySellList(payload, length);
            link->ParseReceived();
        }
    };
    NestingHost nesting;
    FakeClientSocket s;
    ServerLink l(nesting, s);
    nesting.link = &l;
    // A link, socket and reader of its own, since the fixture's link reports to the fixture's host
    // and would never reach the nesting handler.
    C_READ_DATA r(l, s);
    s.SetAddress("127.0.0.1");
    s.SetPort(80);
    s.Open();
    s.Connect();
    Bytes wire = PlainReply(8, Compressed("first"));
    const Bytes second = PlainReply(8, Compressed("second"));
    // Both frames arrive in one read, so the second is still unread in the ring when the first
    // one's handler calls ParseReceived.
    wire.insert(wire.end(), second.begin(), second.end());
    s.Feed(ScrambleForClient(wire));
    r.Poll();
    l.ParseReceived();
    std::vector<std::string> got;
    for (const auto& c : nesting.calls)
        if (c.hook == "buysell")
            got.push_back(c.payload);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ReceivePathTest, ProgressBarIsAtLeastOnePixelAndAtMostTheCell)
{
    // The link reports the counters as they stand; the bar the panel draws
    // from them in the cell [10, 60) is one pixel at least and the cell at most.
    struct Case {
        int received, expected, right;
        bool clear;
    };
    // 0 of 100000 is less than a pixel and is raised to one. 49 of 50 counts as 50 and fills the
    // cell, 10 + 50 = 60; 0 of 2 counts as 1 and fills half, 10 + 25 = 35. In 0/0 and 5/3 received
    // has reached expected, so they read as cleared; -5/-1 has not, and draws the one-pixel
    // minimum.
    for (const Case& c : {Case{0, 100000, 11, false}, Case{0, 0, 0, true}, Case{5, 3, 0, true},
                          Case{-5, -1, 11, false}, Case{49, 50, 60, false}, Case{0, 2, 35, false}}) {
        host.paints.clear();
        LinkState(link).BytesReceived = c.received;
        LinkState(link).BytesExpected = c.expected;
        link.DrawProgress();
        ASSERT_EQ(host.paints.size(), 1u);
        EXPECT_EQ(host.paints[0].received, c.received);
        EXPECT_EQ(host.paints[0].expected, c.expected);
        EXPECT_EQ(host.paints[0].Cleared(), c.clear) << c.received << "/" << c.expected;
        if (!c.clear) {
            EXPECT_EQ(ProgressBarRight(10, 50, host.paints[0].received, host.paints[0].expected), c.right)
                << c.received << "/" << c.expected;
        }
    }
}

TEST_F(ReceivePathTest, PeriodicKeepAliveFromTheReaderStep)
{
    ManualTickClock clock(1000);
    reader.LastKeepAlive = reader.LastActivity = clock.Now();
    ConnectNow();
    clock.Advance(10000);
    reader.Poll();
    // At tick 11000 exactly 10000 ms have passed, which is not yet enough; tick 11001 sends the
    // frame.
    EXPECT_TRUE(socket.Sent.empty());
    clock.Advance(1);
    reader.Poll();
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, 29);
    EXPECT_EQ(reader.LastKeepAlive, clock.Now());
    // A counter that wrapped below the stamp also asks for one.
    socket.Sent.clear();
    reader.LastKeepAlive = 0xFFFFFF00u;
    reader.Poll();
    EXPECT_EQ(SentFrames().size(), 1u);
}

} // namespace

// The own version that decides whether replies are inflated is read with a
// decimal point whatever LC_NUMERIC says: under a decimal-comma locale "1.17"
// would otherwise read as 1, below the first compressed version.
TEST_F(ReceivePathTest, RepliesAreInflatedUnderADecimalCommaLocale)
{
    const char* found = nullptr;
    // Names differ between systems, so several are tried. setlocale returns null for a locale it
    // cannot set and then leaves the current one in force.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    ConnectNow();
    Receive(PlainReply(9, Compressed("2330,1,2;")));
    // LC_NUMERIC holds for the whole process and a failed ASSERT leaves the function at once, so
    // the locale is put back before the checks; otherwise the comma would carry over into later
    // tests.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(Calls("clients").size(), 1u) << found;
    EXPECT_EQ(Calls("clients")[0].payload, "2330,1,2;");
}
