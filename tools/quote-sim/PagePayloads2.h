#pragma once
// page payload builders, second set: the decision information, tick, quote
// and market trend replies.
//
// The builders of one stock's page take plain inputs (code in server form,
// name in market bytes, base price, seed) and are inline, so that the page
// engines' tests can run them without the server; the functions at the end
// take the market and the request text as the server gets them. Everything
// is seeded and deterministic: the same inputs give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

class SimMarket;

namespace simpages {

// splitmix64, as the market's own generator, kept here so the inline
// builders need nothing else.
struct Rand {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
};

inline std::uint64_t CodeHash(const std::string& code)
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char ch : code)
        h = (h ^ ch) * 1099511628211ull;
    return h;
}

// Decimal text with `decimals` places, whatever the process locale.
inline std::string Fixed(double v, int decimals = 2)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

inline double Round2(double v) { return std::round(v * 100.0) / 100.0; }

inline void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Words of the decision texts, Big5 and GB2312 bytes.
struct Word {
    const char* big5;
    const char* gb;
};
inline constexpr Word kLongShort[] = {{"\xB0\xBE\xA6\x68", "\xC6\xAB\xB6\xE0"},  // 偏多
                                      {"\xB0\xBE\xAA\xC5", "\xC6\xAB\xBF\xD5"}}; // 偏空
inline constexpr Word kStrength[] = {{"\xB1\x6A\xB6\xD5", "\xC7\xBF\xCA\xC6"},   // 強勢 / 强势
                                     {"\xAE\x7A\xB6\xD5", "\xC8\xF5\xCA\xC6"}};  // 弱勢 / 弱势
inline constexpr Word kAdvice[] = {{"\xB6\x52\xB6\x69", "\xC2\xF2\xBD\xF8"},     // 買進 / 买进
                                   {"\xBD\xE6\xA5\x58", "\xC2\xF4\xB3\xF6"},     // 賣出 / 卖出
                                   {"\xC6\x5B\xB1\xE6", "\xB9\xDB\xCD\xFB"}};    // 觀望 / 观望
inline constexpr Word kRisk[] = {{"\xB6\x7D\xB0\xAA\xA8\xAB\xA7\x43", "\xBF\xAA\xB8\xDF\xD7\xDF\xB5\xCD"},  // 開高走低
                                 {"\xB6\x71\xC1\x59\xBE\xE3\xB2\x7A", "\xC1\xBF\xCB\xF5\xD5\xFB\xC0\xED"}}; // 量縮整理

} // namespace simpages

// Reply 1 (answer to 37): "code;name;" then the fifteen fields, each ended by
// ';': advice, long/short, strength, reference price, long/short decision
// price, strength decision price, morning risk, the same seven predicted for
// tomorrow, and a last field the client keeps but never shows.
inline std::string SimStockMsgText(const std::string& code, const std::string& name, double basePrice,
                                   std::uint64_t seed, bool china)
{
    using namespace simpages;
    Rand r{seed ^ CodeHash(code) ^ 0x5354434Bull};
    auto word = [china](const Word& w) { return std::string(china ? w.gb : w.big5); };
    std::string s = code + ";" + name + ";";
    for (int day = 0; day < 2; ++day) {
        const double ref = Round2(basePrice * (0.97 + 0.06 * r.Unit()));
        s += word(kAdvice[r.Range(0, 2)]) + ";";
        s += word(kLongShort[r.Range(0, 1)]) + ";";
        s += word(kStrength[r.Range(0, 1)]) + ";";
        s += Fixed(ref) + ";";
        s += Fixed(Round2(ref * 0.99)) + ";";
        s += Fixed(Round2(ref * 1.01)) + ";";
        s += word(kRisk[r.Range(0, 1)]) + ";";
    }
    s += "0;";
    return s;
}

// Slots of a tick page: one per minute of the trading session.
inline constexpr int kSimTickSlots = 270;
// The session's first minute, seconds after midnight (shown as UTC).
inline constexpr std::int32_t kSimSessionStart = 9 * 3600;

// Reply 20 (answer to 38): "code;" then the quote block of 20 ','-separated
// values (previous close, open, high, low, last, total volume, last volume,
// amount, bid 1..3 with volumes, ask 1..3 with volumes), "slots;ticks;", then
// `ticks` records of int32 time, float32 price, int32 volume (little-endian).
// The session day starts at dayStart (a midnight, UTC).
inline std::string SimTickText(const std::string& code, double basePrice, std::uint64_t seed, std::int32_t dayStart,
                               int ticks = 200, int slotTotal = kSimTickSlots)
{
    using namespace simpages;
    Rand r{seed ^ CodeHash(code) ^ 0x5449434Bull};
    const double pc = Round2(basePrice);
    std::vector<double> prices;
    std::vector<int> volumes;
    double p = pc;
    double hi = pc, lo = pc;
    long long total = 0;
    double amount = 0;
    for (int i = 0; i < ticks; ++i) {
        p = Round2(std::max(0.01, p * (1.0 + (r.Unit() - 0.5) * 0.004)));
        const int v = r.Range(1, 400);
        prices.push_back(p);
        volumes.push_back(v);
        hi = std::max(hi, p);
        lo = std::min(lo, p);
        total += v;
        amount += p * v * 1000;
    }
    const double last = prices.empty() ? 0.0 : prices.back();
    const double open = prices.empty() ? 0.0 : prices.front();
    std::string s = code + ";";
    s += Fixed(pc) + "," + Fixed(open) + "," + Fixed(hi) + "," + Fixed(lo) + "," + Fixed(last) + ",";
    s += std::to_string(total) + "," + std::to_string(volumes.empty() ? 0 : volumes.back()) + "," +
         std::to_string(static_cast<long long>(amount)) + ",";
    for (int k = 1; k <= 3; ++k)
        s += Fixed(Round2(last - 0.05 * k)) + "," + std::to_string(r.Range(1, 300)) + ",";
    for (int k = 1; k <= 3; ++k)
        s += Fixed(Round2(last + 0.05 * k)) + "," + std::to_string(r.Range(1, 300)) + (k < 3 ? "," : "");
    s += ";" + std::to_string(slotTotal) + ";" + std::to_string(ticks) + ";";
    for (int i = 0; i < ticks; ++i) {
        const std::int32_t t = dayStart + kSimSessionStart + 60 * i;
        const float price = static_cast<float>(prices[static_cast<std::size_t>(i)]);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &price, 4);
        PutLE(s, static_cast<std::uint32_t>(t), 4);
        PutLE(s, bits, 4);
        PutLE(s, static_cast<std::uint32_t>(volumes[static_cast<std::size_t>(i)]), 4);
    }
    return s;
}

// One record of reply 21: "code," then 20 ','-separated values (open, high,
// low, last, total volume, previous close, last volume, amount, bid 1, bid 1
// volume, bid 2, bid 2 volume, bid 3, bid 3 volume, ask 1, ask 1 volume,
// ask 2, ask 2 volume, ask 3, ask 3 volume) and ';'. Step k moves the price.
inline std::string SimQuoteRecordText(const std::string& code, double basePrice, std::uint64_t seed, int step = 0)
{
    using namespace simpages;
    Rand r{seed ^ CodeHash(code) ^ (static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ull) ^ 0x51554F54ull};
    const double pc = Round2(basePrice);
    const double open = Round2(pc * (0.99 + 0.02 * r.Unit()));
    const double last = Round2(pc * (0.97 + 0.06 * r.Unit()));
    const double hi = std::max({open, last, Round2(pc * (1.0 + 0.03 * r.Unit()))});
    const double lo = std::min({open, last, Round2(pc * (1.0 - 0.03 * r.Unit()))});
    const long long total = r.Range(100, 90000);
    std::string s = code + "," + Fixed(open) + "," + Fixed(hi) + "," + Fixed(lo) + "," + Fixed(last) + ",";
    s += std::to_string(total) + "," + Fixed(pc) + "," + std::to_string(r.Range(1, 99)) + ",";
    s += std::to_string(static_cast<long long>(total * last * 1000)) + ",";
    for (int k = 1; k <= 3; ++k)
        s += Fixed(Round2(last - 0.05 * k)) + "," + std::to_string(r.Range(1, 300)) + ",";
    for (int k = 1; k <= 3; ++k)
        s += Fixed(Round2(last + 0.05 * k)) + "," + std::to_string(r.Range(1, 300)) + (k < 3 ? "," : ";");
    return s;
}

// Reply 13 (pushed, no request): byte 0, int16 n, then n records of int32
// time and int16 value: a seeded walk of the long/short value, one point a
// minute from the session's start of dayStart.
inline std::string SimWeightPacketBytes(std::uint64_t seed, int n, std::int32_t dayStart)
{
    using namespace simpages;
    Rand r{seed ^ 0x57454947ull};
    std::string s;
    s.push_back('\0');
    PutLE(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(n)), 2);
    int value = 0;
    for (int i = 0; i < n; ++i) {
        value = std::max(-3000, std::min(3000, value + r.Range(-40, 40)));
        PutLE(s, static_cast<std::uint32_t>(dayStart + kSimSessionStart + 60 * i), 4);
        PutLE(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return s;
}

// The server's entry points, from the market and the request text.
// 37 "code;window;": empty for an unknown code.
std::string SimStockMsgPayload(const SimMarket& market, const std::string& requestText);
// 38 "code;window;": empty for an unknown code.
std::string SimTickPayload(const SimMarket& market, const std::string& requestText);
// 39 "window;code;code;...;": the records of the known codes, in request
// order (empty when none is known). step moves the prices of a repeated request.
std::string SimQuotePayload(const SimMarket& market, const std::string& requestText, int step = 0);
// The trend packet of the market's session (n points).
std::string SimWeightPayload(const SimMarket& market, int n = 120);
