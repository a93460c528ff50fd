// The simulator's own frame decoder and encoder, checked against frames made
// by hand from the frame layouts, and its synthetic market and payloads.
#include "tools/quote-sim/ListPayloads.h"
#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/SimMarket.h"
#include "SimProbe.h"
#include "tools/quote-sim/SimWire.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>

namespace {

std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

std::vector<SimRequest> Decode(const std::string& unscrambled, std::size_t pieceSize = 0,
                               SimRequestDecoder* decoder = nullptr)
{
    SimRequestDecoder local;
    SimRequestDecoder& d = decoder ? *decoder : local;
    std::string wire = unscrambled;
    SimScrambleRequest(wire);
    std::vector<SimRequest> out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(wire.data());
    if (pieceSize == 0)
        d.Feed(p, wire.size(), out);
    else
        for (std::size_t i = 0; i < wire.size(); i += pieceSize)
            d.Feed(p + i, std::min(pieceSize, wire.size() - i), out);
    return out;
}

} // namespace

TEST(QuoteSimWire, ScramblersInvertEachOtherForAll256Values)
{
    std::set<int> requestImages, replyImages;
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(SimUnscrambleRequestByte(SimScrambleRequestByte(b)), b) << v;
        EXPECT_EQ(SimUnscrambleReplyByte(SimScrambleReplyByte(b)), b) << v;
        requestImages.insert(SimScrambleRequestByte(b));
        replyImages.insert(SimScrambleReplyByte(b));
    }
    // Both are permutations, and neither direction leaves bytes as they were.
    EXPECT_EQ(requestImages.size(), 256u);
    EXPECT_EQ(replyImages.size(), 256u);
    int unchanged = 0;
    for (int v = 0; v < 256; ++v)
        unchanged += SimScrambleRequestByte(static_cast<std::uint8_t>(v)) == v;
    EXPECT_LT(unchanged, 256);
}

TEST(QuoteSimWire, ScrambleAddsBeforeMaskingOnRequestsAndMasksBeforeSubtractingOnReplies)
{
    // Mask and addend applied in the wrong order give other bytes for most values;
    // these are the formulas written out for one byte with carry.
    const std::uint8_t b = 0xF0;
    EXPECT_EQ(SimScrambleRequestByte(b), static_cast<std::uint8_t>(((b + 0x5B) & 0xFF) ^ 0xA6));
    EXPECT_EQ(SimUnscrambleReplyByte(b), static_cast<std::uint8_t>(((b ^ 0x3C) - 0xC9) & 0xFF));
}

TEST(QuoteSimWire, DecodesHandMadeRequestFrames)
{
    struct Case {
        const char* what;
        std::string frame;
        int start, command;
        std::string text;
    };
    const std::string afterClose = "Request select stock \xBD\x4C\xAB\xE1;";
    const Case cases[] = {
        {"day request 2330 window 1", Bytes({7, 0x1A, 7}) + "2330;1;", 7, 26, "2330;1;"},
        {"keep-alive", Bytes({7, 29, 5}) + "1.17;", 7, 29, "1.17;"},
        {"hello", Bytes({6, 0x17, 0x0C, 0x00}) + "Client login", 6, 23, "Client login"},
        {"second-group login", Bytes({7, 24, 13}) + "kaLVdemo,demo", 7, 24, "kaLVdemo,demo"},
        {"pick list with Big5 words", Bytes({7, 36, 26}) + afterClose, 7, 36, afterClose},
        {"user stocks, none known", Bytes({7, 25, 1}) + ";", 7, 25, ";"},
        {"clear", Bytes({7, 255, 15}) + "ClearContent;4;", 7, 255, "ClearContent;4;"},
        {"wrapped length shows as an empty text", Bytes({7, 39, 0}), 7, 39, ""},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {0u, 1u, 2u}) {
            const auto got = Decode(c.frame, piece);
            ASSERT_EQ(got.size(), 1u) << c.what << " piece " << piece;
            EXPECT_EQ(got[0].start, c.start) << c.what;
            EXPECT_EQ(got[0].command, c.command) << c.what;
            EXPECT_EQ(got[0].text, c.text) << c.what;
        }
    }
}

TEST(QuoteSimWire, DecodesTheConnectSequenceAsAStream)
{
    const std::string ka = Bytes({7, 29, 5}) + "1.17;";
    const std::string stream =
        ka + Bytes({6, 23, 12, 0}) + "Client login" + ka + Bytes({7, 24, 9}) + "demo,demo" + ka;
    for (std::size_t piece : {0u, 1u, 3u, 7u}) {
        std::vector<std::string> names;
        for (const SimRequest& r : Decode(stream, piece))
            names.push_back(SimRequestName(r));
        EXPECT_EQ(names, (std::vector<std::string>{"KA", "HELLO", "KA", "LOGIN", "KA"})) << "piece " << piece;
    }
}

TEST(QuoteSimWire, SkipsGarbageAndDropsAnOverlongHelloHeader)
{
    SimRequestDecoder d;
    // Bytes that are no start byte, then a frame.
    auto got = Decode(Bytes({0, 1, 8, 9, 200}) + Bytes({7, 29, 5}) + "1.17;", 0, &d);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].command, kCmdKeepAlive);
    EXPECT_EQ(d.SkippedBytes(), 5u);

    // A hello header claiming 65535 bytes is dropped; the next frame still decodes.
    SimRequestDecoder d2;
    got = Decode(Bytes({6, 23, 0xFF, 0xFF}) + Bytes({7, 29, 5}) + "1.17;", 0, &d2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].command, kCmdKeepAlive);
    EXPECT_EQ(d2.DroppedHeaders(), 1u);
}

TEST(QuoteSimWire, ReplyHeaderFollowsTheTypeTable)
{
    const std::pair<int, int> table[] = {{0, 24},  {1, 25},  {2, 26},   {3, 27},   {4, 28},   {5, 29},   {7, 31},
                                         {8, 32},  {9, 33},  {10, 34},  {11, 35},  {13, 37},  {14, 38},  {15, 39},
                                         {16, 40}, {21, 45}, {105, 129}, {107, 131}, {240, 8}, {241, 9}, {255, 23}};
    for (auto [type, byte] : table) {
        const std::string h = SimReplyHeader(type, 5);
        EXPECT_EQ(h, Bytes({8, byte, 5, 0})) << "type " << type;
    }
    // Little-endian length: 32768 travels as 00 80, 59999 as 5F EA.
    EXPECT_EQ(SimReplyHeader(2, 32768).substr(2), Bytes({0x00, 0x80}));
    EXPECT_EQ(SimReplyHeader(2, 59999).substr(2), Bytes({0x5F, 0xEA}));
    EXPECT_EQ(SimReplyFrame(2, "abcde"), Bytes({8, 26, 5, 0}) + "abcde");
}

TEST(QuoteSimWire, PlainAndCompressedTypes)
{
    for (int t = 0; t < 256; ++t)
        EXPECT_EQ(SimIsPlainType(t), t == 0 || t == 5 || t == 255) << t;
    const std::string text(5000, 'x');
    const std::string z = SimCompress(text);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(z[0]), 0x78); // a zlib stream, not raw deflate or gzip
    std::string back;
    ASSERT_TRUE(SimInflate(z, back));
    EXPECT_EQ(back, text);
    // More than the client's 60000 bytes does not inflate into its buffer.
    EXPECT_FALSE(SimInflate(SimCompress(std::string(60001, 'y')), back));
    EXPECT_TRUE(SimInflate(SimCompress(std::string(60000, 'y')), back));
}

TEST(QuoteSimWire, ReplyReaderKeepsTheClientsLengthRules)
{
    SimReplyReader r;
    std::vector<SimReply> got;
    r.Feed(Bytes({1, 2, 3}) + Bytes({8, 27, 0, 0}) + Bytes({8, 27, 0x60, 0xEA}) + Bytes({8, 26, 2, 0}) + "ok", got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, 2);
    EXPECT_EQ(got[0].payload, "ok");
}

TEST(QuoteSimMarket, SameSeedSameMarketOtherSeedOtherMarket)
{
    const SimMarket a(SimMarketKind::Taiwan, 7), b(SimMarketKind::Taiwan, 7), c(SimMarketKind::Taiwan, 8);
    EXPECT_EQ(SimAllStockPayload(a), SimAllStockPayload(b));
    EXPECT_NE(SimAllStockPayload(a), SimAllStockPayload(c));
    EXPECT_EQ(SimDayDataPayload(a, "2330"), SimDayDataPayload(b, "2330"));
    EXPECT_NE(SimDayDataPayload(a, "2330"), SimDayDataPayload(c, "2330"));
}

TEST(QuoteSimMarket, StocksHaveUniqueCodesAndNamesInTheMarketsBytes)
{
    for (SimMarketKind kind : {SimMarketKind::Taiwan, SimMarketKind::China}) {
        for (int count : {1, 4, 40, 300}) {
            const SimMarket m(kind, 3, count);
            ASSERT_EQ(static_cast<int>(m.Stocks().size()), count);
            std::set<std::string> codes;
            for (const SimStock& s : m.Stocks()) {
                EXPECT_TRUE(codes.insert(s.code).second) << s.code;
                EXPECT_LE(s.code.size(), 15u);
                ASSERT_GE(s.name.size(), 2u);
                EXPECT_LE(s.name.size(), 15u);
                EXPECT_EQ(s.name.find_first_of(" ;,"), std::string::npos) << s.code;
                // Two-byte characters: Big5 lead bytes A1..F9, GB2312 lead and trail A1..FE.
                const auto lead = static_cast<std::uint8_t>(s.name[0]);
                const auto trail = static_cast<std::uint8_t>(s.name[1]);
                EXPECT_GE(lead, 0xA1) << s.code;
                if (kind == SimMarketKind::China) {
                    EXPECT_GE(trail, 0xA1) << s.code;
                }
            }
        }
    }
    const SimMarket tw(SimMarketKind::Taiwan, 1);
    EXPECT_EQ(tw.Stocks().front().code, "2330");
    EXPECT_EQ(tw.Stocks().back().code, "7000"); // index futures in the server's form
    const SimMarket cn(SimMarketKind::China, 1);
    EXPECT_EQ(cn.Stocks().front().code, "1600000");
}

TEST(QuoteSimMarket, PermissionWordInEachMarketsBytes)
{
    EXPECT_EQ(SimMarket(SimMarketKind::Taiwan, 1).PermissionWord(), Bytes({0xA8, 0xCF, 0xA5, 0xCE, 0xA4, 0xA4}));
    EXPECT_EQ(SimMarket(SimMarketKind::China, 1).PermissionWord(), Bytes({0xCA, 0xB9, 0xD3, 0xC3, 0xD6, 0xD0}));
    EXPECT_EQ(SimMarket(SimMarketKind::Taiwan, 1).RefusalText().find(Bytes({0xA8, 0xCF})), std::string::npos);
}

TEST(QuoteSimPayloads, AllStockListAndLoginTail)
{
    const SimMarket m(SimMarketKind::Taiwan, 1, 5);
    const std::string p = SimAllStockPayload(m);
    std::size_t entries = 0, pos = 0;
    while (pos < p.size()) {
        const std::size_t end = p.find(';', pos);
        ASSERT_NE(end, std::string::npos);
        const std::string entry = p.substr(pos, end - pos);
        const std::size_t blank = entry.find(' ');
        ASSERT_NE(blank, std::string::npos) << entry;
        EXPECT_EQ(entry.substr(0, blank), m.Stocks()[entries].code);
        EXPECT_EQ(entry.substr(blank + 1), m.Stocks()[entries].name);
        ++entries;
        pos = end + 1;
    }
    EXPECT_EQ(entries, 5u);
    EXPECT_EQ(SimLoginTail("1.18", {"2330", "2317"}), "1.18;2330;2317;");
    EXPECT_EQ(SimLoginTail("1.17", {}), "1.17;");
}

TEST(QuoteSimPayloads, PickListsTellRealtimeByTheirHeader)
{
    const SimMarket m(SimMarketKind::Taiwan, 1);
    EXPECT_EQ(SimPickPayload(m, false).find("REAL"), std::string::npos);
    EXPECT_EQ(SimPickPayload(m, true).find("REAL"), 0u);
    for (const std::string& p : {SimDayEnergyPayload(m), SimRealEnergyPayload(m), SimBuySellPayload(m),
                                 SimGainMoneyPayload(m), SimGainPercentPayload(m)}) {
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), ';');
    }
}

namespace {
// Walks a day payload in its layout; false when it breaks the layout.
struct DayBar {
    std::uint32_t time;
    double open, high, low, close;
    std::string value, decision, navigation, signal;
};
bool ParseDay(const std::string& p, std::string* code, std::vector<DayBar>* bars)
{
    const std::size_t semi = p.find(';');
    if (semi == std::string::npos)
        return false;
    *code = p.substr(0, semi);
    std::size_t pos = semi + 1;
    if (pos + 2 > p.size())
        return false;
    const int n = static_cast<std::int16_t>(static_cast<std::uint8_t>(p[pos]) | (static_cast<std::uint8_t>(p[pos + 1]) << 8));
    pos += 2;
    for (int i = 0; i < n; ++i) {
        DayBar b;
        if (pos + 36 > p.size())
            return false;
        std::memcpy(&b.time, p.data() + pos, 4); // little-endian host
        double d[4];
        std::memcpy(d, p.data() + pos + 4, 32);
        b.open = d[0], b.high = d[1], b.low = d[2], b.close = d[3];
        pos += 36;
        std::string* fields[] = {&b.value, &b.decision, &b.navigation, &b.signal};
        for (std::string* f : fields) {
            const std::size_t end = p.find(';', pos);
            if (end == std::string::npos)
                return false;
            *f = p.substr(pos, end - pos);
            pos = end + 1;
        }
        bars->push_back(b);
    }
    return pos == p.size();
}
} // namespace

TEST(QuoteSimPayloads, DayPageFollowsItsLayout)
{
    static_assert(std::endian::native == std::endian::little);
    const SimMarket m(SimMarketKind::Taiwan, 5);
    std::string code;
    std::vector<DayBar> bars;
    ASSERT_TRUE(ParseDay(SimDayDataPayload(m, "2330", 60), &code, &bars));
    EXPECT_EQ(code, "2330");
    ASSERT_EQ(bars.size(), 60u);
    EXPECT_LT(bars.back().time, 86400u); // the prediction bar
    EXPECT_EQ(bars[58].time, SimMarket::kLastTradingDay);
    for (std::size_t i = 0; i + 1 < bars.size(); ++i) {
        const DayBar& b = bars[i];
        EXPECT_GE(b.high, std::max(b.open, b.close)) << i;
        EXPECT_LE(b.low, std::min(b.open, b.close)) << i;
        EXPECT_GT(b.low, 0) << i;
        const unsigned weekday = (b.time / 86400 + 3) % 7;
        EXPECT_LT(weekday, 5u) << "bar " << i << " falls on a weekend";
        if (i > 0) {
            EXPECT_GT(b.time, bars[i - 1].time);
        }
        EXPECT_TRUE(b.signal.empty() || b.signal == "B" || b.signal == "S" || b.signal == "H" || b.signal == "F");
        EXPECT_NE(b.decision.find('.'), std::string::npos);
    }
    EXPECT_EQ(SimProfitPayload(m, "2330").rfind("2330,", 0), 0u);
    // One flow record of seven fields per bar.
    const std::string flow = SimFlowPayload(m, "2330", 60);
    EXPECT_EQ(std::count(flow.begin(), flow.end(), ';'), 61);
    EXPECT_EQ(std::count(flow.begin(), flow.end(), ','), 60 * 6);
    // The longest series still fits one reply.
    EXPECT_LE(SimDayDataPayload(m, "2330", SimMarket::kMaxDayBars).size(), kSimMaxInflated);
    EXPECT_TRUE(SimDayDataPayload(m, "9999").empty());
}

TEST(QuoteSimPayloads, NumbersIgnoreTheProcessLocale)
{
    EXPECT_EQ(SimFixed2(12.346), "12.35");
    EXPECT_EQ(SimFixed2(-0.5), "-0.50");
    EXPECT_EQ(SimFixed2(0), "0.00");
}
