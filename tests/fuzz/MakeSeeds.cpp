// fuzz-seeds <corpus folder>: writes the seed inputs of every fuzz target
// from the quote simulator's payloads of both markets, in each target's
// input format. The cache-file seeds are the files the pages write from those
// payloads. Files of the same name are replaced; others are left alone, so
// that the inputs that once failed stay.
#include "FuzzSupport.h"

#include "charts/C_WEIGHT_INDEX.h"
#include "link/ServerLink.h"
#include "store/CodeTables.h"
#include "store/Common.h"
#include "platform/Canvas.h"
#include "tools/quote-sim/ListPayloads.h"
#include "tools/quote-sim/MinutePayloads.h"
#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/PagePayloads2.h"
#include "tools/quote-sim/SimMarket.h"
#include "tools/quote-sim/SimWire.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string out;

void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    FuzzWriteFile(out + "/" + target + "/" + name, bytes);
}

std::string U16(std::size_t v)
{
    // Low byte first, as FuzzInput::U16 reads it: 300 becomes 0x2C, 0x01. Higher bits are dropped,
    // so a length above 65535 would no longer match its payload.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// One operation of a page script with its payload field.
std::string Op(int op, const std::string& payload = {})
{
    std::string s(1, static_cast<char>(op));
    // Operations 0 to 3 and 12 carry a 16-bit length and a payload, even an empty one (two zero
    // bytes). Any other operation is its bare byte, and a payload given with it is ignored.
    if (op <= 3 || op == 12)
        s += U16(payload.size()) + payload;
    return s;
}

std::string Frame(int type, const std::string& payload)
{
    // Plain types go into the frame as they are; the payload of every other type is compressed
    // first.
    return SimReplyFrame(type, SimIsPlainType(type) ? payload : SimCompress(payload));
}

std::string ReadFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    // An unreadable file gives the same empty string as an empty one; the page loop in MarketSeeds
    // takes it to mean that the page wrote nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The longest input scripts/fuzz.sh lets libFuzzer make: a longer seed is cut.
constexpr std::size_t kMaxInput = 65536;

// How a cache file is laid out after its version: the header's size, the
// record's, the most records its reader takes, and where a stored count sits.
struct CacheLayout {
    const char* target;
    std::size_t header;
    std::size_t record;
    std::size_t most;
    std::size_t countAt; // 0: the count follows from the length
};

// Sizes are in bytes and must match the files the pages write, since CacheSeeds cuts records out
// by them. Only cache_quote stores its count, at byte 8 of its 12-byte header.
const CacheLayout kCacheLayouts[] = {
    {"cache_day", 16, 168, 32767, 0},   {"cache_record", 16, 168, 32767, 0}, {"cache_min10", 8, 240, 32767, 0},
    {"cache_min20", 8, 240, 32767, 0},  {"cache_tick", 216, 32, 65536, 0},   {"cache_quote", 12, 208, 20000, 8},
    {"cache_stock_msg", 8, 3000, 1, 0}, {"cache_trend", 8, 8, 1 << 20, 0},
};

// The file a page wrote, and from its records the files of none, of one and
// of as many as a fuzz input can hold (the readers' own bound is tested in
// the unit tests: their largest files are megabytes).
void CacheSeeds(const std::string& target, const std::string& t, const std::string& written)
{
    Seed(target, t + "written", written);
    for (const CacheLayout& l : kCacheLayouts) {
        // At least one whole record must be there, which also keeps "have" above zero for the
        // remainder taken below.
        if (target != l.target || written.size() < l.header + l.record)
            continue;
        const std::size_t have = (written.size() - l.header) / l.record;
        auto file = [&](std::size_t n) {
            std::string bytes = written.substr(0, l.header);
            // The written records are repeated in turn until there are n: with 3 of them and n =
            // 5, the file gets records 0, 1, 2, 0, 1.
            for (std::size_t i = 0; i < n; ++i)
                bytes += written.substr(l.header + (i % have) * l.record, l.record);
            // The copied header still states the count of the written file, so it is overwritten
            // with n to agree with the records that follow.
            if (l.countAt != 0) {
                const std::int32_t count = static_cast<std::int32_t>(n);
                std::memcpy(bytes.data() + l.countAt, &count, sizeof count);
            }
            return bytes;
        };
        Seed(target, t + "none", file(0));
        // A file that holds a single record needs no more than the written and the empty form.
        if (l.most > 1) {
            Seed(target, t + "one", file(1));
            // What fits after the header, rounded down: for cache_day (65536 - 16) / 168 = 390
            // records, which fill the input exactly; for cache_tick (65536 - 216) / 32 = 2041.
            const std::size_t fit = (kMaxInput - l.header) / l.record;
            Seed(target, t + "full", file(fit < l.most ? fit : l.most));
        }
    }
}

// Page scripts: the market, the second size (120 x 90), the stock, the data, the redraw, a pointer
// move, a key and a frame.
std::string kHead;
// Braces list the bytes themselves, parentheses give a count and a byte: std::string{6, 0} is the
// two bytes 6 and 0, while std::string(1, 7) is the single byte 7.
const std::string kLook = std::string(1, 4) + std::string{5, 10, 1, 10, 1, 1} + std::string{6, 0} + std::string(1, 7);

void MarketSeeds(SimMarketKind kind, const char* tag)
{
    const SimMarket m(kind, 1);
    // The second stock stands for the market in all the single-stock payloads, so the market must
    // have at least two.
    const std::string code = m.Stocks()[1].code;
    // The prefix goes into each seed's name, so that the second market does not replace the files
    // of the first.
    const std::string t = std::string(tag) + "-";
    // The window's stock, in the client's form: the pages take only its data.
    MODE_FLAGS flags{};
    flags.ChinaMarket = m.China() ? 1 : 0;
    char internal[16] = {};
    std::snprintf(internal, sizeof internal, "%s", code.c_str());
    // Converted in place. The server's form in "code" still goes into the simulator's requests,
    // while this form goes into the page scripts and names the cache files.
    ServerToInternalCode(internal, sizeof internal, flags);
    // Set anew for each market and before any script is built, because the scripts below all begin
    // with it.
    kHead = std::string{static_cast<char>(m.China() ? 1 : 0), 40, 30} + Op(12, internal);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < 3 && i < m.Stocks().size(); ++i)
        codes.push_back(m.Stocks()[i].code);

    const std::string login = m.PermissionWord() + ";" + SimLoginTail("1.18", codes);
    const std::string allStock = SimAllStockPayload(m);
    const std::string day = SimDayDataPayload(m, code, 60);
    const std::string profit = SimProfitPayload(m, code);
    const std::string flow = SimFlowPayload(m, code, 60);
    const std::string update = SimDayUpdatePayload(m, code, 1, 60);
    // The minute replies come as pairs of type and payload, so the loops below can frame them or
    // sort them into operations by type.
    const auto min10 = SimMinuteReplies(m, code + ";0;10;");
    const auto min20 = SimMinuteReplies(m, code + ";0;20;");
    const std::string tick = SimTickPayload(m, code + ";0;");
    const std::string msg = SimStockMsgPayload(m, code + ";0;");
    std::string quoteRequest = "0;";
    for (const std::string& c : codes)
        quoteRequest += c + ";";
    const std::string quote = SimQuotePayload(m, quoteRequest);
    const std::string trend = SimWeightPayload(m);

    // The main window's replies.
    Seed("reply_login", t + "granted", login);
    Seed("reply_login", t + "refused", m.RefusalText());
    Seed("reply_all_stock", t + "all", allStock);
    Seed("reply_day_energy", t + "day", SimDayEnergyPayload(m));
    Seed("reply_real_energy", t + "real", SimRealEnergyPayload(m));
    Seed("reply_gain_money", t + "money", SimGainMoneyPayload(m));
    Seed("reply_gain_percent", t + "percent", SimGainPercentPayload(m));
    Seed("reply_pick_list", t + "after-close", SimPickPayload(m, false));
    Seed("reply_pick_list", t + "realtime", SimPickPayload(m, true));
    Seed("reply_buy_sell", t + "buy-sell", SimBuySellPayload(m));
    Seed("reply_trend", t + "trend", trend);

    // The frame parser: every reply in one stream, whole and cut in pieces.
    std::string stream = Frame(5, "OK") + Frame(0, login) + Frame(3, allStock) + Frame(2, day) + Frame(9, profit) +
                         Frame(14, flow) + Frame(105, update) + Frame(20, tick) + Frame(1, msg) + Frame(21, quote) +
                         Frame(13, trend) + Frame(240, "line") + Frame(255, "127.0.0.1:12584");
    for (const auto& [type, payload] : min10)
        stream += Frame(type, payload);
    // The whole stream follows a single 0 byte. The cut one follows a 3 and three 16-bit numbers:
    // 1, 5 and half the stream's length, of which U16 keeps the low 16 bits.
    Seed("frame_parser", t + "whole", std::string(1, 0) + stream);
    Seed("frame_parser", t + "cut", std::string(1, 3) + U16(1) + U16(5) + U16(stream.size() / 2) + stream);

    // The pages.
    Seed("page_day", t + "day", kHead + Op(0, day) + Op(3, profit) + Op(2, flow) + Op(1, update) + kLook);
    Seed("page_record", t + "record", kHead + Op(0, day) + Op(3, profit) + Op(2, flow) + kLook);
    // Both scripts are kept without kLook, which is added only in the seeds: the same scripts are
    // run further down to make the cache files.
    std::string m10 = kHead, m20 = kHead;
    // The data reply becomes operation 0 and any other type operation 2, the same split as the
    // hand-built minute scripts below.
    for (const auto& [type, payload] : min10)
        m10 += Op(type == kReplyMin10Data ? 0 : 2, payload);
    for (const auto& [type, payload] : min20)
        m20 += Op(type == kReplyMin20Data ? 0 : 2, payload);
    Seed("page_min10", t + "min10", m10 + kLook);
    Seed("page_min20", t + "min20", m20 + kLook);
    Seed("page_tick", t + "tick", kHead + Op(0, tick) + kLook);
    Seed("page_info", t + "info", kHead + Op(0, msg) + kLook);
    Seed("page_quote", t + "quote", kHead + Op(0, quote) + kLook);

    // Pages of no record and of one: where every count ends.
    const SimStock& stock = m.Stocks()[1];
    for (int n : {0, 1}) {
        // Hides the market's tag inside this loop; the market is still in the names through t.
        const std::string tag = n == 0 ? "-none" : "-one";
        // The day payload without a record is put together here, as the code, a semicolon and two
        // zero bytes; the simulator is asked only for one record or more.
        const std::string dayN = n == 0 ? code + ";" + U16(0) : SimDayDataPayload(m, code, n);
        const std::string flowN = SimFlowPayload(m, code, n);
        Seed("page_day", t + "day" + tag, kHead + Op(0, dayN) + Op(3, profit) + Op(2, flowN) + kLook);
        Seed("page_record", t + "record" + tag, kHead + Op(0, dayN) + Op(3, profit) + Op(2, flowN) + kLook);
        for (int minutes : {10, 20}) {
            std::vector<SimMinuteBar> bars = SimMinuteBars(code, stock.basePrice, m.Seed(), minutes, m.China());
            // Zero empties the list and one keeps only the first bar, so data and flow are made
            // from the same bars.
            bars.resize(static_cast<std::size_t>(n));
            Seed(minutes == 10 ? "page_min10" : "page_min20", t + "min" + std::to_string(minutes) + tag,
                 kHead + Op(0, SimMinuteDataPayload(code, bars)) + Op(2, SimMinuteFlowPayload(code, bars)) + kLook);
        }
        Seed("page_tick", t + "tick" + tag,
             kHead + Op(0, SimTickText(code, stock.basePrice, m.Seed(), static_cast<std::int32_t>(SimMarket::kLastTradingDay), n))
                 + kLook);
        Seed("page_quote", t + "quote" + tag, kHead + Op(0, n == 0 ? std::string() : SimQuotePayload(m, "0;" + code + ";")) + kLook);
    }
    // And of as many records as one input holds (a payload field is at most 65535 bytes).
    auto most = [](int upTo, const std::function<std::string(int)>& script) {
        // A binary search for the largest n whose script still fits, which relies on scripts
        // growing with n. One record is the floor: script(1) is returned without its size being
        // checked.
        int lo = 1, hi = upTo;
        while (lo < hi) {
            // Rounded up so that the range shrinks each time: with lo = 4 and hi = 5, rounding
            // down would try 4 again and never end.
            const int mid = (lo + hi + 1) / 2;
            // A script of at most 65528 bytes also keeps its payload below the 65535 bytes that a
            // 16-bit length can state.
            if (script(mid).size() <= kMaxInput - 8)
                lo = mid;
            else
                hi = mid - 1;
        }
        return script(lo);
    };
    // The flow is left out here, which leaves its room to day records.
    const auto dayScript = [&](int n) {
        return kHead + Op(0, SimDayDataPayload(m, code, n)) + Op(3, profit) + kLook;
    };
    Seed("page_day", t + "day-full", most(32767, dayScript));
    Seed("page_record", t + "record-full", most(32767, dayScript));
    for (int minutes : {10, 20}) {
        // The bars are made once, up to the simulator's limit, and each try takes the first n. The
        // search's upper bound is their number, so begin() + n stays within the list.
        const std::vector<SimMinuteBar> bars =
            SimMinuteBars(code, stock.basePrice, m.Seed(), minutes, m.China(), kSimMaxMinuteBars);
        Seed(minutes == 10 ? "page_min10" : "page_min20", t + "min" + std::to_string(minutes) + "-full",
             most(static_cast<int>(bars.size()), [&](int n) {
                 const std::vector<SimMinuteBar> first(bars.begin(), bars.begin() + n);
                 return kHead + Op(0, SimMinuteDataPayload(code, first)) + kLook;
             }));
    }
    Seed("page_tick", t + "tick-full", most(65535, [&](int n) {
             return kHead
                  + Op(0, SimTickText(code, stock.basePrice, m.Seed(),
                                      static_cast<std::int32_t>(SimMarket::kLastTradingDay), n))
                  + kLook;
         }));
    // One request naming every stock of the market gives the longest quote table it can fill.
    std::string everyCode = "0;";
    for (const SimStock& s : m.Stocks())
        everyCode += s.code + ";";
    Seed("page_quote", t + "quote-full", kHead + Op(0, SimQuotePayload(m, everyCode)) + kLook);
    Seed("reply_trend", t + "trend-none", SimWeightPayload(m, 0));
    Seed("reply_trend", t + "trend-one", SimWeightPayload(m, 1));

    // The cache files, as the pages write them from the payloads above.
    struct PageFile {
        // The page number goes to FuzzPage as "which"; "file" is where that page leaves its cache,
        // relative to the data folder.
        int page;
        std::string script;
        std::string file;
        const char* target;
    } files[] = {
        {2, kHead + Op(0, day) + Op(3, profit) + Op(2, flow), "DAY/" + std::string(internal), "cache_day"},
        {4, m10, "MIN10/" + std::string(internal), "cache_min10"},
        {3, m20, "MIN20/" + std::string(internal), "cache_min20"},
        {1, kHead + Op(0, tick), "TICK/" + std::string(internal), "cache_tick"},
        {0, kHead + Op(0, quote), "QUOTE/WIN0", "cache_quote"},
        {5, kHead + Op(0, msg), "STOCK_MSG/" + std::string(internal), "cache_stock_msg"},
    };
    for (const PageFile& f : files) {
        // Running the script makes the page write its cache file, which is then read back, so
        // these seeds follow the pages' own format.
        FuzzPage(reinterpret_cast<const std::uint8_t*>(f.script.data()), f.script.size(), f.page);
        const std::string bytes = ReadFile(FuzzDataDir() + "/" + f.file);
        // A page that wrote nothing is reported and passed over; the other seeds are still made
        // and the program still returns 0.
        if (bytes.empty())
            std::fprintf(stderr, "fuzz-seeds: no %s from the %s page\n", f.file.c_str(), tag);
        else
            CacheSeeds(f.target, t, bytes);
    }
    // The record target shares the day page's file and layout. It is read after the loop, so the
    // later page runs must leave that file in place.
    CacheSeeds("cache_record", t, ReadFile(FuzzDataDir() + "/DAY/" + std::string(internal)));
    // The trend file, as the chart writes it from the packet.
    {
        ImageCanvas canvas(300, 120);
        WeightServices services;
        services.dataDir = FuzzDataDir();
        C_WEIGHT_INDEX chart(canvas, services);
        // The packet has to be taken in before SaveCache, which writes the chart's data below
        // services.dataDir; FileName() is relative to that folder.
        chart.ReceivePacket(reinterpret_cast<const unsigned char*>(trend.data()), trend.size());
        chart.SaveCache();
        CacheSeeds("cache_trend", t, ReadFile(FuzzDataDir() + "/" + chart.FileName()));
    }

    // The list caches hold the payloads as they came.
    Seed("list_cache_stock_name", t + "all", allStock);
    Seed("list_cache_buy_sell", t + "buy-sell", SimBuySellPayload(m));
    Seed("list_cache_gain_money", t + "money", SimGainMoneyPayload(m));
    Seed("list_cache_gain_percent", t + "percent", SimGainPercentPayload(m));
    // Only the tail of the login reply, without the permission word and semicolon that come before
    // it in reply_login.
    Seed("list_cache_user_stock", t + "tail", SimLoginTail("1.17", codes));
    Seed("list_cache_energy_day", t + "day", SimDayEnergyPayload(m));
    Seed("list_cache_energy_real", t + "real", SimRealEnergyPayload(m));
    Seed("list_cache_pick_after_close", t + "after-close", SimPickPayload(m, false));
    Seed("list_cache_pick_realtime", t + "realtime", SimPickPayload(m, true));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds <corpus folder>\n");
        return 2;
    }
    // Made absolute before FuzzSetUp, which moves the working folder to the data folder; a
    // relative corpus path would then point there.
    out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString();
    FuzzSetUp();
    MarketSeeds(SimMarketKind::Taiwan, "taiwan");
    MarketSeeds(SimMarketKind::China, "china");

    Seed("reply_server_line", "big5", "\xA4\xBD\xA7\x69 <b>notice</b>");
    Seed("reply_server_text", "lines", "\xB2\xC4\xA4\x40\xA6\xE6\r\n\xB2\xC4\xA4\x47\xA6\xE6\r\n");
    // The text is both name and content: a plain address, a leading zero, a number above 255, port
    // 0 and no port at all.
    for (const char* r : {"127.0.0.1:12584", "010.1.1.1:80", "300.1.1.1:80", "1.2.3.4:0", "1.2.3.4"})
        Seed("redirect", r, r);
    // The explicit length keeps what follows the NUL: 10 characters of address, the NUL and the 4
    // of "tail" make 15.
    Seed("redirect", "nul-after", std::string("1.2.3.4:80\0tail", 15));

    // The leading byte 3 picks the colour name, as its remainder by CHART_COLOR_COUNT, and the
    // rest is the value. 2147483648 is one more than a signed 32-bit number holds.
    for (const char* v : {"16777215", "-1", "2147483648", " +12abc"})
        Seed("registry_colors", std::string("k3-") + v, std::string(1, 3) + v);
    Seed("registry_quote_item", "default", "1,2,3,4,5,6,7,8,9,10,");
    Seed("registry_quote_item", "reversed", "21,20,19,18,17,16,15,14,13,12,");
    // Empty entries, a zero, a large number and a negative one in a single list.
    Seed("registry_quote_item", "gaps", ",,0,99,-3,,7");
    for (const char* v : {"0", "1", "2", "-5", "99999999999"})
        Seed("registry_gain_calc_mode", v, v);
    Seed("registry_work_dir", "absolute", "/nonexistent/ostrand-data");
    Seed("registry_work_dir", "relative", "Z7Q3");
    Seed("registry_work_dir", "new", "/Z7Q3");
    // "/file" is the plain file that ResetWorkRoot puts in the root, so no folder can be made
    // below it.
    Seed("registry_work_dir", "through-file", "/file/Z7Q3");
    Seed("registry_work_dir", "climbing", "/a/../../../Z7Q3/");
    // 300 letters are more than the 255 bytes common file systems allow in one name.
    Seed("registry_work_dir", "long-name", "/" + std::string(300, 'a'));
    Seed("registry_work_dir", "quoted", "\"/Z7Q3\" ; tail");
    // The doubled backslashes put the escapes into the settings file as text, so that its parser
    // has to decode them.
    Seed("registry_work_dir", "escaped", "/%U973D\\x41\\n");
    // A damaged file: a value that opens a new section, a variant, no line end.
    Seed("registry_quote_item", "new-section", "1,2\n[Software]\nx=\"unclosed");
    Seed("registry_gain_calc_mode", "variant", "@Variant(\\0\\0\\0\\n\\0\\0\\0\\x1\\0\\x32)");
    Seed("registry_gain_calc_mode", "huge-variant", "@Variant(\\0\\0\\0\\f\\xff\\xff\\xff\\xf0)");
    // The form FuzzInput::Field reads: a 16-bit length, then that many bytes.
    auto field = [](const std::string& v) { return U16(v.size()) + v; };
    // The order is that of the reader: first server, second server, first port, second port. 70000
    // is above 65535, the highest port.
    Seed("registry_server_settings", "names-ports",
         field("quote.example.invalid") + field("10.0.0.2") + field("8080") + field("70000"));
    // WriteRawValues leaves out an empty value, so this loads the link settings with all four
    // missing.
    Seed("registry_server_settings", "empty", field("") + field("") + field("") + field(""));
    Seed("registry_server_hosts", "two", "127.0.0.1:80,127.0.0.1:12584");
    Seed("registry_server_hosts", "bad", "bad host;rm:99999");
    std::printf("fuzz-seeds: written under %s\n", out.c_str());
    return 0;
}
