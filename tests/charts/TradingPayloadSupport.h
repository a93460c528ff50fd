#pragma once
// Day-data payloads as the server sends them to the decision-record page:
// the code, a 16-bit bar count, then per bar the time, four prices and four
// ';'-ended texts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace trading_test {

struct WireBar {
    std::int32_t time = 1700000000;
    double open = 50, high = 51, low = 49, close = 50;
    std::string value = "1.5";
    std::string decision = "50";
    std::string navigation = "50";
    std::string signal = "";
};

inline void PutLe(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutDouble(std::string& out, double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    PutLe(out, v, 8);
}

inline std::string Payload(const std::string& code, const std::vector<WireBar>& bars, int count = -1)
{
    std::string out = code + ";";
    PutLe(out, static_cast<std::uint16_t>(count < 0 ? static_cast<int>(bars.size()) : count), 2);
    for (const WireBar& b : bars) {
        PutLe(out, static_cast<std::uint32_t>(b.time), 4);
        PutDouble(out, b.open);
        PutDouble(out, b.high);
        PutDouble(out, b.low);
        PutDouble(out, b.close);
        out += b.value + ";" + b.decision + ";" + b.navigation + ";" + b.signal + ";";
    }
    return out;
}

} // namespace trading_test
