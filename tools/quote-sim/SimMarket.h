#pragma once
// The simulator's synthetic market: invented stocks with names in the
// market's bytes (Big5 for Taiwan, GB2312 for China) and seeded,
// deterministic price series. The same seed always gives the same market.
#include <cstdint>
#include <string>
#include <vector>

enum class SimMarketKind { Taiwan, China };

// Small seeded generator (splitmix64): the same on every platform, unlike the
// standard distributions.
class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [lo, hi] (inclusive); lo <= hi.
    int Range(int lo, int hi);
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint64_t state_;
};

struct SimStock {
    std::string code; // server form (Taiwan index futures as "7000")
    std::string name; // market bytes, at most 15
    double basePrice = 0;
};

// One day bar as the day page carries it.
struct SimDayBar {
    std::uint32_t time = 0; // UTC seconds of the trading day; below 86400 for the prediction bar
    double open = 0, high = 0, low = 0, close = 0;
    std::string value;      // traded volume as text
    double decision = 0;    // decision price
    double navigation = 0;  // navigation price
    std::string signal;     // server letter: "B", "S", "H", "F" or empty
    int classEnergy[4] = {0, 0, 0, 0};
    double storageEnergy = 0, storageAverage = 0, energyAverage = 0;
};

class SimMarket {
public:
    // The stock count is held to 1..kMaxStocks so that the all-stock list
    // always fits one reply.
    static constexpr int kMaxStocks = 2000;
    static constexpr int kDefaultStocks = 40;
    // Bars of a day page: real bars and the prediction bar last.
    static constexpr int kDefaultDayBars = 120;
    static constexpr int kMaxDayBars = 400;

    SimMarket(SimMarketKind kind, std::uint64_t seed, int stockCount = kDefaultStocks);

    SimMarketKind Kind() const { return kind_; }
    bool China() const { return kind_ == SimMarketKind::China; }
    std::uint64_t Seed() const { return seed_; }
    const std::vector<SimStock>& Stocks() const { return stocks_; }
    const SimStock* Find(const std::string& code) const;

    // The market's bytes of a text held in both scripts.
    std::string Text(const char* big5, const char* gb2312) const { return China() ? gb2312 : big5; }
    // "使用中": a login is granted when the first token starts with it.
    std::string PermissionWord() const;
    std::string RefusalText() const;

    // Day bars of a stock: count - 1 real trading days, oldest first, ending on
    // the market's last trading day, then the prediction bar. Empty for an
    // unknown code. The same code and seed always give the same bars.
    std::vector<SimDayBar> DayBars(const std::string& code, int count = kDefaultDayBars) const;
    // Profit and rate of the stock's decision record (shown with the day page).
    void Profit(const std::string& code, int* profit, int* rate) const;

    // The last real trading day, 00:00 UTC.
    static constexpr std::uint32_t kLastTradingDay = 1797552000u; // 2026-12-18, a Friday

private:
    std::uint64_t CodeSeed(const std::string& code) const;

    SimMarketKind kind_;
    std::uint64_t seed_;
    std::vector<SimStock> stocks_;
};

// Prices and figures as decimal text with two decimals, independent of the
// process locale (a comma locale must not change what goes on the wire).
std::string SimFixed2(double v);
