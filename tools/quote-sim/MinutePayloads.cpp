// minute page payload builders
#include "tools/quote-sim/MinutePayloads.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// splitmix64, as the market's own generator, kept here so that the builders
// stand alone.
class MinuteRandom {
public:
    explicit MinuteRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and divides by 2^53, so the result is at least 0, below 1 and exact in
    // a double.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    // Both ends are included: Range(0, 3) gives 0 to 3. hi must not be below lo; hi == lo - 1
    // would make the modulus zero.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }

private:
    std::uint64_t state_;
};

// The period goes into the high bits of the start value, so the 10- and 20-minute pages of one
// stock get different sequences. The update builder passes 0 here.
std::uint64_t CodeHash(const std::string& code, std::uint64_t seed, int minutes)
{
    std::uint64_t h = 1469598103934665603ull ^ seed ^ (static_cast<std::uint64_t>(minutes) << 40);
    for (unsigned char c : code)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Two decimals whatever the process locale: the wire never carries a comma.
std::string Fixed2(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// Writes the low byte first whatever the host's byte order. Callers cast negative figures to the
// unsigned type of the same width, which keeps their two's complement bits.
void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutDouble(std::string& out, double d) { PutLE(out, std::bit_cast<std::uint64_t>(d), 8); }

// Copies at most size - 1 bytes, so the zero-filled field always ends in a NUL; size must be at
// least 1.
void PutText(std::string& out, const std::string& text, std::size_t size)
{
    std::string field(size, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), size - 1));
    out += field;
}

// Comments in the market's bytes: Big5, then GB2312.
struct Comment {
    const char* big5;
    const char* gb;
};
constexpr Comment kComments[] = {
    {"\xA5\x44\xA4\x4F\xB6\x69\xB3\xF5", "\xD6\xF7\xC1\xA6\xBD\xF8\xB3\xA1"}, // 主力進場
    {"\xC6\x5B\xB1\xE6", "\xB9\xDB\xCD\xFB"},                                 // 觀望
    {"\xB6\x71\xC1\x59\xBE\xE3\xB2\x7A", "\xC1\xBF\xCB\xF5\xD5\xFB\xC0\xED"}, // 量縮整理
    {"\xAC\xF0\xAF\x7D\xAB\x65\xB0\xAA", "\xCD\xBB\xC6\xC6\xC7\xB0\xB8\xDF"}, // 突破前高
};

// Bar end times of one session day, as minutes after midnight.
std::vector<int> SessionEnds(int minutes, bool china)
{
    std::vector<int> ends;
    const std::vector<std::pair<int, int>> sessions =
        china ? std::vector<std::pair<int, int>>{{9 * 60 + 30, 11 * 60 + 30}, {13 * 60, 15 * 60}}
              : std::vector<std::pair<int, int>>{{9 * 60, 13 * 60 + 30}};
    for (const auto& [open, close] : sessions)
        for (int t = open + minutes; t - minutes < close; t += minutes)
            ends.push_back(std::min(t, close));
    return ends;
}

} // namespace

std::vector<SimMinuteBar> SimMinuteBars(const std::string& code, double basePrice, std::uint64_t seed, int minutes,
                                        bool china, int count)
{
    if (minutes != 10 && minutes != 20)
        return {};
    count = std::clamp(count, 2, kSimMaxMinuteBars);
    const int real = count - 1;
    // All figures come from this one generator, so the order and number of draws below fix the
    // payload; an added draw changes every figure after it.
    MinuteRandom rnd(CodeHash(code, seed, minutes));

    // Bar times back from the last session's close, Monday to Friday.
    const std::vector<int> ends = SessionEnds(minutes, china);
    std::vector<std::int32_t> times(static_cast<std::size_t>(real));
    std::uint32_t day = SimMarket::kLastTradingDay;
    int slot = static_cast<int>(ends.size()) - 1;
    // Filled from the newest bar backwards: slot walks down the day's end times and, once below 0,
    // returns to the last bar of the previous weekday.
    for (int i = real - 1; i >= 0; --i) {
        times[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(day + ends[static_cast<std::size_t>(slot)] * 60);
        if (--slot < 0) {
            slot = static_cast<int>(ends.size()) - 1;
            do {
                day -= 86400;
            } while (((day / 86400) + 3) % 7 >= 5); // 1970-01-01 was a Thursday
        }
    }

    std::vector<SimMinuteBar> bars;
    bars.reserve(static_cast<std::size_t>(count));
    double close = basePrice > 0 ? basePrice : 50.0;
    double ema = close;
    double storage = rnd.Range(-500, 500);
    std::int32_t inventory[4] = {};
    bool above = true;
    for (int i = 0; i < count; ++i) {
        SimMinuteBar b;
        const bool prediction = i == real;
        b.time = prediction ? -1 : times[static_cast<std::size_t>(i)];
        b.open = Round2(close * (1.0 + (rnd.Unit() - 0.5) * 0.004));
        // Moves the close by about -0.59% to +0.61%, a slight upward drift, and never lets it fall
        // below 0.5.
        const double next = Round2(std::max(0.5, close * (1.0 + (rnd.Unit() - 0.49) * 0.012)));
        b.close = prediction ? b.open : next;
        // High and low are widened from the outer one of open and close, so low <= open, close <=
        // high holds for each bar. The update builder relies on this range.
        b.high = Round2(std::max(b.open, b.close) * (1.0 + rnd.Unit() * 0.003));
        b.low = Round2(std::min(b.open, b.close) * (1.0 - rnd.Unit() * 0.003));
        // The average moves a fifth of the way to the close: from 100 with a close of 101 it goes
        // to 100.2.
        ema = ema + (b.close - ema) * 0.2;
        b.decision = Round2(ema);
        const bool nowAbove = b.close >= b.decision;
        b.navigation = Round2(nowAbove ? b.decision * 0.994 : b.decision * 1.006);
        // Signals where the close crosses the decision price; now and then a stop.
        if (nowAbove != above) {
            static constexpr const char* kUp[] = {"B", "B", "PBB", "LBB"};
            static constexpr const char* kDown[] = {"S", "S", "PSS", "LSS"};
            b.signal = nowAbove ? kUp[rnd.Range(0, 3)] : kDown[rnd.Range(0, 3)];
        } else if (rnd.Range(0, 11) == 0) {
            static constexpr const char* kStops[] = {"LS", "PS", "LB", "PB"};
            b.signal = kStops[rnd.Range(0, 3)];
        }
        above = nowAbove;
        b.value = std::to_string(rnd.Range(50, 5000));
        for (int k = 0; k < 4; ++k) {
            b.flow[k] = rnd.Range(-800, 800);
            // Integer division drops the fraction toward zero, so a flow of 7 adds 1 and -7 adds
            // -1. The running sums go into flow[4] to flow[7], in the same class order as flow[0]
            // to flow[3].
            inventory[k] += b.flow[k] / 4;
            b.flow[4 + k] = inventory[k];
        }
        // Never empty: the client takes a run of commas as one separator, so
        // an empty comment would shift every group after it.
        const Comment& c = kComments[rnd.Range(0, 3)];
        b.comment = china ? c.gb : c.big5;
        storage += rnd.Range(-60, 60);
        b.storageEnergy = Round2(storage);
        b.storageAverage = Round2(storage * 0.8 + rnd.Range(-20, 20));
        b.energyAverage = Round2((rnd.Unit() - 0.5) * 40.0);
        bars.push_back(std::move(b));
        close = next;
    }
    return bars;
}

std::string SimMinuteDataPayload(const std::string& code, const std::vector<SimMinuteBar>& bars)
{
    if (bars.empty())
        return {};
    std::string out = code + ";";
    // The count has 16 bits; kSimMaxMinuteBars keeps the bars of SimMinuteBars well inside that.
    PutLE(out, static_cast<std::uint16_t>(bars.size()), 2);
    for (const SimMinuteBar& b : bars) {
        // The prediction's time of -1 goes out as four 0xFF bytes.
        PutLE(out, static_cast<std::uint32_t>(b.time), 4);
        for (double d : {b.open, b.high, b.low, b.close})
            PutDouble(out, d);
        for (std::int32_t f : b.flow)
            PutLE(out, static_cast<std::uint32_t>(f), 4);
        out += b.value + ";" + Fixed2(b.decision) + ";" + (b.navigation > 0 ? Fixed2(b.navigation) : "") + ";"
            + b.signal + ";";
    }
    return out;
}

std::string SimMinuteFlowPayload(const std::string& code, const std::vector<SimMinuteBar>& bars)
{
    if (bars.empty())
        return {};
    std::string out = code + ";";
    PutLE(out, static_cast<std::uint16_t>(bars.size()), 2);
    // Each bar gives four fields, each closed by a comma, with no mark between bars, so the reader
    // has to count fields in fours.
    for (const SimMinuteBar& b : bars)
        out += b.comment + "," + Fixed2(b.storageEnergy) + "," + Fixed2(b.storageAverage) + ","
            + Fixed2(b.energyAverage) + ",";
    return out + ";";
}

std::string SimMinuteUpdatePayload(const std::string& code, const std::vector<SimMinuteBar>& bars,
                                   std::uint64_t seed, int step)
{
    if (bars.size() < 2)
        return {};
    // Expects the order SimMinuteBars gives, with the prediction last. Both bars are copied, so
    // every step starts from the same page and moves do not add up.
    SimMinuteBar newest = bars[bars.size() - 2];
    SimMinuteBar prediction = bars.back();
    // The step is mixed into the seed, so a step can be built again without running the ones
    // before it.
    MinuteRandom rnd(CodeHash(code, seed, 0) ^ (static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ull));
    // Interpolates between low and high, so the bar's extremes need no change. With low 99, high
    // 101 and a draw of 0.25 the close is 99.5.
    newest.close = Round2(newest.low + (newest.high - newest.low) * rnd.Unit());
    prediction.open = prediction.close = newest.close;
    prediction.high = Round2(newest.close * 1.005);
    prediction.low = Round2(newest.close * 0.995);

    std::string out = code + ";";
    for (const SimMinuteBar* b : {&newest, &prediction}) {
        const std::size_t start = out.size();
        PutLE(out, static_cast<std::uint32_t>(b == &newest ? b->time : 0), 4);
        for (std::int32_t f : b->flow)
            PutLE(out, static_cast<std::uint32_t>(f), 4);
        for (double d : {b->open, b->high, b->low, b->close})
            PutDouble(out, d);
        // The volume is text in the bar but a double here; std::stoll throws if the text is not a
        // number.
        PutDouble(out, b->value.empty() ? 0.0 : static_cast<double>(std::stoll(b->value)));
        for (double d : {b->decision, b->navigation, b->storageEnergy, b->storageAverage, b->energyAverage})
            PutDouble(out, d);
        PutText(out, b->signal, 8);
        PutText(out, b->comment, 48);
        // 4 time + 32 flow + 32 prices + 8 value + 40 figures + 8 signal + 48 comment = 172 bytes.
        // On any other size the whole payload is dropped, so no misaligned record goes out.
        if (out.size() - start != kSimMinuteUpdateRecord)
            return {};
    }
    return out;
}

// For "2330;100;10;" the code is 2330 and the minutes 10; the window between them is skipped
// unchecked, and the last ';' may be absent. The outputs are written only after every check has
// passed, so a refusal leaves them as they were.
bool ParseSimMinuteRequest(const std::string& text, std::string& code, int& minutes)
{
    const std::size_t a = text.find(';');
    if (a == std::string::npos || a == 0)
        return false;
    const std::size_t b = text.find(';', a + 1);
    if (b == std::string::npos)
        return false;
    const std::size_t c = text.find(';', b + 1);
    const std::string m = text.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
    if (m != "10" && m != "20")
        return false;
    code = text.substr(0, a);
    minutes = m == "10" ? 10 : 20;
    return true;
}
