#pragma once
// The one builder of each page payload the chart tests feed: the day page's
// bars and update, the minute page's bars, update and flow, the tick chart's
// message and the information page's message. Numbers go in little-endian,
// as the server sends them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LegacyText.h"

// ---- Day page --------------------------------------------------------------

// One bar of a day payload with everyday figures, for tests that change only
// a few of them.
struct WireBar {
    std::int32_t time = 1700000000;
    double open = 50, high = 51, low = 49, close = 50;
    std::string value = "1.5";
    std::string decision = "50";
    std::string navigation = "50";
    std::string signal = "";
};

// Full day data: "code;", int16 N, then per bar time, four doubles and four ';'-ended texts.
class DayPayload {
public:
    explicit DayPayload(const std::string& code, int count)
    {
        bytes_ = code + ";";
        const std::int16_t n = static_cast<std::int16_t>(count);
        bytes_.append(reinterpret_cast<const char*>(&n), 2);
    }
    DayPayload& Bar(std::uint32_t time, double o, double h, double l, double c, const std::string& value = "1",
                    const std::string& decision = "", const std::string& navigation = "",
                    const std::string& signal = "")
    {
        Raw(time);
        for (double v : {o, h, l, c})
            Raw(v);
        bytes_ += value + ";" + decision + ";" + navigation + ";" + signal + ";";
        return *this;
    }
    DayPayload& Bar(const WireBar& b)
    {
        return Bar(static_cast<std::uint32_t>(b.time), b.open, b.high, b.low, b.close, b.value, b.decision,
                   b.navigation, b.signal);
    }
    template <typename T> void Raw(T v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    const std::string& Bytes() const { return bytes_; }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

// The day payload of bars; count (-1: the number of bars) as the 16-bit count.
inline std::string DayPayloadOf(const std::string& code, const std::vector<WireBar>& bars, int count = -1)
{
    DayPayload p(code, count < 0 ? static_cast<int>(bars.size()) : count);
    for (const WireBar& b : bars)
        p.Bar(b);
    return p.Bytes();
}

// The figures a day and a minute update record share after their time and
// class figures: ten doubles and the eight-byte signal.
template <class Record>
void AppendUpdateFigures(std::string& s, const Record& r)
{
    for (double v : {r.open, r.high, r.low, r.close, r.value, r.decision, r.navigation, r.storageEnergy,
                     r.storageAverage, r.energyAverage})
        s.append(reinterpret_cast<const char*>(&v), 8);
    s.append(r.signal, 8);
}

// One 108-byte update record of the day page.
struct UpdateRecord {
    std::uint32_t time = 0;
    std::int32_t classEnergy[4] = {};
    double open = 0, high = 0, low = 0, close = 0, value = 0, decision = 0, navigation = 0;
    double storageEnergy = 0, storageAverage = 0, energyAverage = 0;
    char signal[8] = {};
};

inline std::string UpdatePayload(const std::string& code, const UpdateRecord& r0, const UpdateRecord& r1)
{
    std::string s = code + ";";
    for (const UpdateRecord* r : {&r0, &r1}) {
        s.append(reinterpret_cast<const char*>(&r->time), 4);
        s.append(reinterpret_cast<const char*>(r->classEnergy), 16);
        AppendUpdateFigures(s, *r);
    }
    return s;
}

// ---- Minute page -------------------------------------------------------------

// Full minute data: "code;", int16 N, then per bar int32 time, four doubles,
// int32[8] and four ';'-ended texts.
class MinPayload {
public:
    MinPayload(const std::string& code, int count)
    {
        bytes_ = code + ";";
        Raw(static_cast<std::int16_t>(count));
    }
    // The eight class figures flow0 .. flow0 + 7.
    MinPayload& Bar(std::int32_t time, double o, double h, double l, double c, const std::string& texts = "1;;;;",
                    std::int32_t flow0 = 0)
    {
        std::array<std::int32_t, 8> flows{};
        for (int k = 0; k < 8; ++k)
            flows[static_cast<std::size_t>(k)] = flow0 + k;
        return Bar(time, o, h, l, c, texts, flows);
    }
    MinPayload& Bar(std::int32_t time, double o, double h, double l, double c, const std::string& texts,
                    const std::array<std::int32_t, 8>& flows)
    {
        Raw(time);
        for (double v : {o, h, l, c})
            Raw(v);
        for (std::int32_t f : flows)
            Raw(f);
        bytes_ += texts;
        return *this;
    }
    template <typename T> void Raw(T v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    std::string bytes_;
};

// One 172-byte update record of the minute page.
struct MinUpdate {
    std::int32_t time = 0;
    std::int32_t flow[8] = {};
    double open = 0, high = 0, low = 0, close = 0, value = 0, decision = 0, navigation = 0;
    double storageEnergy = 0, storageAverage = 0, energyAverage = 0;
    char signal[8] = {};
    char comment[48] = {};
};

inline std::string UpdatePayload(const std::string& code, const MinUpdate& a, const MinUpdate& b)
{
    std::string s = code + ";";
    for (const MinUpdate* r : {&a, &b}) {
        s.append(reinterpret_cast<const char*>(&r->time), 4);
        s.append(reinterpret_cast<const char*>(r->flow), 32);
        AppendUpdateFigures(s, *r);
        s.append(r->comment, 48);
    }
    return s;
}

// The minute page's flow: "code;", the int16 bar count, then the text.
inline std::string MinFlowPayload(const std::string& code, std::int16_t n, const std::string& text)
{
    std::string s = code + ";";
    s.append(reinterpret_cast<const char*>(&n), 2);
    return s + text;
}

// ---- Tick chart --------------------------------------------------------------

struct Tick {
    std::int32_t time;
    float price;
    std::int32_t volume;
};

// The quote block in wire order: previous close, open, high, low, last, then the rest.
inline std::string TickQuoteBlock(double pc, double last = 101, const std::string& rest = "")
{
    std::string s = std::to_string(pc) + ",100,102,99," + std::to_string(last) + ",5000,5,900000";
    s += rest.empty() ? ",99.5,11,99,12,98.5,13,101.5,14,102,15,102.5,16" : rest;
    return s;
}

// "code;block;slots;ticks;" and the 12-byte tick records; tickCount -1: the
// number of ticks given.
inline std::string TickMessage(const std::string& code, const std::string& block, int slotTotal,
                               const std::vector<Tick>& ticks, int tickCount = -1)
{
    std::string s = code + ";" + block + ";" + std::to_string(slotTotal) + ";" +
                    std::to_string(tickCount < 0 ? static_cast<int>(ticks.size()) : tickCount) + ";";
    for (const Tick& t : ticks) {
        s.append(reinterpret_cast<const char*>(&t.time), 4);
        s.append(reinterpret_cast<const char*>(&t.price), 4);
        s.append(reinterpret_cast<const char*>(&t.volume), 4);
    }
    return s;
}

// ---- Information page ----------------------------------------------------------

// A message with the code, the name (the Big5 bytes of 台積電) and fields
// 0..count-1 ("f0", "f1", ...).
inline std::string InfoMessage(int count, const std::string& code = "2330")
{
    std::string s = code + ";" + EncodeLegacy("台積電", LegacyEncoding::Big5).toStdString() + ";";
    for (int i = 0; i < count; ++i)
        s += "f" + std::to_string(i) + ";";
    return s;
}
