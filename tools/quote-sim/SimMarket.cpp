#include "tools/quote-sim/SimMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Invented names: a first word and a trade word, in both scripts.
struct NamePart {
    const char* big5;
    const char* gb;
};

constexpr NamePart kFirstWords[] = {
    {"\xB1\xE1\xA5\xFA", "\xB3\xBF\xB9\xE2"}, // 晨光
    {"\xAE\xFC\xA4\x74", "\xBA\xA3\xB4\xA8"}, // 海川
    {"\xAB\x43\xAA\x51", "\xC7\xE0\xCB\xC9"}, // 青松
    {"\xBB\xB7\xA6\x7C", "\xD4\xB6\xB7\xAB"}, // 遠帆 / 远帆
    {"\xAA\xF7\xC1\x4A", "\xBD\xF0\xCB\xEB"}, // 金穗
    {"\xB6\xB3\xAE\x70", "\xD4\xC6\xB7\xE5"}, // 雲峰 / 云峰
    {"\xBB\xC8\xAA\x65", "\xD2\xF8\xBA\xD3"}, // 銀河 / 银河
    {"\xAA\x46\xB6\xA7", "\xB6\xAB\xD1\xF4"}, // 東陽 / 东阳
    {"\xAB\x6E\xC0\xAD", "\xC4\xCF\xC1\xEB"}, // 南嶺 / 南岭
    {"\xA5\x5F\xA8\xB0", "\xB1\xB1\xB3\xBD"}, // 北辰
    {"\xAE\xF5\xA9\x4D", "\xCC\xA9\xBA\xCD"}, // 泰和
    {"\xA9\xFA\xBC\x77", "\xC3\xF7\xB5\xC2"}, // 明德
};
constexpr NamePart kTradeWords[] = {
    {"\xB9\x71\xA4\x6C", "\xB5\xE7\xD7\xD3"}, // 電子 / 电子
    {"\xAC\xEC\xA7\xDE", "\xBF\xC6\xBC\xBC"}, // 科技
    {"\xA4\xC6\xA4\x75", "\xBB\xAF\xB9\xA4"}, // 化工
    {"\xAF\xE8\xB9\x42", "\xBA\xBD\xD4\xCB"}, // 航運 / 航运
    {"\xAD\xB9\xAB\x7E", "\xCA\xB3\xC6\xB7"}, // 食品
    {"\xBF\xFB\xC5\x4B", "\xB8\xD6\xCC\xFA"}, // 鋼鐵 / 钢铁
    {"\xAF\xBC\xC2\xB4", "\xB7\xC4\xD6\xAF"}, // 紡織 / 纺织
    {"\xB9\x71\xBE\xF7", "\xB5\xE7\xBB\xFA"}, // 電機 / 电机
    {"\xAB\xD8\xB3\x5D", "\xBD\xA8\xC9\xE8"}, // 建設 / 建设
    {"\xA5\xFA\xB9\x71", "\xB9\xE2\xB5\xE7"}, // 光電 / 光电
    {"\xAA\xF7\xB1\xB1", "\xBD\xF0\xBF\xD8"}, // 金控
    {"\xA5\xCD\xA7\xDE", "\xC9\xFA\xBC\xBC"}, // 生技
};
constexpr int kFirstCount = sizeof(kFirstWords) / sizeof(kFirstWords[0]);
constexpr int kTradeCount = sizeof(kTradeWords) / sizeof(kTradeWords[0]);

constexpr NamePart kIndexFuturesName = {"\xA5\x78\xAB\xFC\xB4\xC1", "\xCC\xA8\xD6\xB8\xC6\xDA"}; // 台指期
constexpr NamePart kIndexName = {"\xAB\xFC\xBC\xC6", "\xD6\xB8\xCA\xFD"};                        // 指數 / 指数
constexpr NamePart kPermission = {"\xA8\xCF\xA5\xCE\xA4\xA4", "\xCA\xB9\xD3\xC3\xD6\xD0"};      // 使用中
constexpr NamePart kRefusal = {"\xB1\x62\xB8\xB9\xA9\xCE\xB1\x4B\xBD\x58\xBF\xF9\xBB\x7E",
                               "\xD5\xCA\xBA\xC5\xBB\xF2\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3"}; // 帳號或密碼錯誤

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

std::uint64_t SimRandom::Next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SimRandom::Range(int lo, int hi)
{
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
}

double SimRandom::Unit()
{
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

std::string SimFixed2(double v)
{
    const long long hundredths = std::llround(v * 100.0);
    const long long a = hundredths < 0 ? -hundredths : hundredths;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", hundredths < 0 ? "-" : "", a / 100, a % 100);
    return buf;
}

SimMarket::SimMarket(SimMarketKind kind, std::uint64_t seed, int stockCount)
    : kind_(kind), seed_(seed)
{
    stockCount = std::clamp(stockCount, 1, kMaxStocks);
    SimRandom rnd(seed ^ (China() ? 0xC41AULL : 0x7A1AULL));
    std::set<std::string> used;

    // Codes: a few fixed ones that tests and demos can rely on, then seeded ones.
    std::vector<std::string> codes;
    if (China())
        codes = {"1600000", "Q000001", "q300001"};
    else
        codes = {"2330", "2317", "1101"};
    const int ordinary = stockCount >= 4 ? stockCount - 1 : stockCount; // one index entry at the end
    if (static_cast<int>(codes.size()) > ordinary)
        codes.resize(ordinary);
    used.insert(codes.begin(), codes.end());
    while (static_cast<int>(codes.size()) < ordinary) {
        char buf[16];
        if (China()) {
            static constexpr struct { char cls; int lo, hi; } kClasses[] = {
                {'1', 600000, 603999}, {'Q', 1, 2999}, {'q', 300001, 300999}};
            const auto& c = kClasses[rnd.Range(0, 2)];
            std::snprintf(buf, sizeof buf, "%c%06d", c.cls, rnd.Range(c.lo, c.hi));
        } else {
            int n = rnd.Range(1101, 9962);
            if (n / 10 == 700) // keep clear of the index-futures codes
                continue;
            std::snprintf(buf, sizeof buf, "%04d", n);
        }
        if (used.insert(buf).second)
            codes.push_back(buf);
    }

    // Names: a seeded order of every first-word and trade-word pair.
    std::vector<int> order(kFirstCount * kTradeCount);
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[i] = i;
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
        std::swap(order[i], order[rnd.Range(0, i)]);

    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        const int pick = order[i % order.size()];
        const NamePart& a = kFirstWords[pick / kTradeCount];
        const NamePart& b = kTradeWords[pick % kTradeCount];
        SimStock s;
        s.code = codes[i];
        s.name = Text(a.big5, a.gb) + Text(b.big5, b.gb);
        if (i >= static_cast<int>(order.size()))
            s.name += std::to_string(i / order.size() + 1);
        s.basePrice = China() ? rnd.Range(300, 8000) / 100.0 : rnd.Range(1000, 60000) / 100.0;
        stocks_.push_back(std::move(s));
    }
    if (ordinary < stockCount) {
        SimStock s;
        s.code = China() ? "0000001" : "7000";
        s.name = China() ? Text(kIndexName.big5, kIndexName.gb) : Text(kIndexFuturesName.big5, kIndexFuturesName.gb);
        s.basePrice = China() ? 3200.0 : 17500.0;
        stocks_.push_back(std::move(s));
    }
}

const SimStock* SimMarket::Find(const std::string& code) const
{
    for (const SimStock& s : stocks_)
        if (s.code == code)
            return &s;
    return nullptr;
}

std::string SimMarket::PermissionWord() const { return Text(kPermission.big5, kPermission.gb); }
std::string SimMarket::RefusalText() const { return Text(kRefusal.big5, kRefusal.gb); }

std::uint64_t SimMarket::CodeSeed(const std::string& code) const
{
    std::uint64_t h = 1469598103934665603ull ^ seed_; // FNV-1a over the code, keyed by the seed
    for (unsigned char c : code) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// A run of scripted bars that shows every mark the day page draws, whatever
// the random bars before it: S (or only the position), B, b, S, s, H, F, then
// an upward and a downward breakout (U, D). Prices are parts of the close
// before the run; decision and navigation prices stay at that close, and the
// ranges are narrow enough that no letter bar breaks out.
struct ShowcaseBar {
    double open, high, low, close;
    const char* signal;
};
constexpr ShowcaseBar kShowcase[] = {
    {1.000, 1.005, 0.995, 1.000, "S"},
    {1.000, 1.005, 0.995, 1.000, "B"},
    {1.000, 1.025, 0.995, 1.020, "H"}, // 2 % over the decision price next to a B: b
    {1.000, 1.005, 0.995, 1.000, "S"},
    {1.000, 1.005, 0.975, 0.980, "F"}, // 2 % under it next to an S: s
    {1.000, 1.015, 0.995, 1.010, "H"},
    {1.000, 1.005, 0.985, 0.990, "F"},
    {1.000, 1.015, 0.995, 1.010, ""},
    {1.040, 1.055, 1.035, 1.050, ""},  // highs and lows 4 % up
    {1.060, 1.113, 1.050, 1.090, ""},  // high past 1.2 x the rise: U
    {1.090, 1.095, 1.075, 1.080, ""},
    {1.045, 1.051, 1.032, 1.035, ""},  // highs and lows 4 % down
    {1.020, 1.030, 0.970, 0.990, ""},  // low past 1.2 x the fall: D
};
constexpr int kShowcaseBars = static_cast<int>(sizeof kShowcase / sizeof kShowcase[0]);
// The run ends this many bars before the newest real one; pages of fewer
// bars have no run.
constexpr int kShowcaseBefore = 17;

} // namespace

std::vector<SimDayBar> SimMarket::DayBars(const std::string& code, int count) const
{
    const SimStock* stock = Find(code);
    if (!stock || count < 1)
        return {};
    count = std::min(count, kMaxDayBars);
    SimRandom rnd(CodeSeed(code));

    // Trading days, Monday to Friday, counted back from the last one.
    const int real = count - 1;
    std::vector<std::uint32_t> days(real);
    std::uint32_t t = kLastTradingDay;
    for (int i = real - 1; i >= 0; --i) {
        days[i] = t;
        do {
            t -= 86400;
        } while (((t / 86400) + 3) % 7 >= 5); // Monday 0: 1970-01-01 was a Thursday (3)
    }

    std::vector<SimDayBar> bars;
    bars.reserve(count);
    double close = stock->basePrice;
    double ema = close;
    double storage = rnd.Range(-2000, 2000);
    double storageSum = 0, energySum = 0;
    std::vector<double> closes;
    double prevClose = close, prevDecision = ema;
    const int showcase = real - kShowcaseBefore - kShowcaseBars;
    double base = close;
    for (int i = 0; i < count; ++i) {
        SimDayBar b;
        const bool prediction = i == real;
        b.time = prediction ? 0 : days[i];
        const bool scripted = showcase >= 3 && i >= showcase && i < showcase + kShowcaseBars;
        if (i == showcase)
            base = close;
        if (scripted) {
            const ShowcaseBar& s = kShowcase[i - showcase];
            b.open = Round2(base * s.open);
            b.high = Round2(base * s.high);
            b.low = Round2(base * s.low);
            b.close = Round2(base * s.close);
        } else {
            b.open = Round2(close * (1.0 + (rnd.Unit() - 0.5) * 0.02));
            b.close = Round2(std::max(0.5, close * (1.0 + (rnd.Unit() - 0.48) * 0.06)));
            b.high = Round2(std::max(b.open, b.close) * (1.0 + rnd.Unit() * 0.015));
            b.low = Round2(std::min(b.open, b.close) * (1.0 - rnd.Unit() * 0.015));
        }
        const double next = b.close;
        closes.push_back(next);
        ema = ema + (next - ema) * (2.0 / 11.0);
        b.decision = Round2(ema);
        const std::size_t n = std::min<std::size_t>(closes.size(), 20);
        double sum = 0;
        for (std::size_t k = closes.size() - n; k < closes.size(); ++k)
            sum += closes[k];
        b.navigation = Round2(sum / n);
        if (scripted) {
            b.decision = Round2(base);
            b.navigation = Round2(base);
            b.signal = kShowcase[i - showcase].signal;
            b.value = std::to_string(rnd.Range(200, 60000));
        } else if (!prediction) {
            if (prevClose <= prevDecision && next > b.decision)
                b.signal = "B";
            else if (prevClose >= prevDecision && next < b.decision)
                b.signal = "S";
            else if (next > b.decision * 1.03)
                b.signal = "H";
            else if (next < b.decision * 0.97)
                b.signal = "F";
            b.value = std::to_string(rnd.Range(200, 60000));
        }
        for (int& e : b.classEnergy)
            e = rnd.Range(-5000, 5000);
        storage += rnd.Range(-800, 800);
        storageSum += storage;
        const double energy = b.classEnergy[0] + b.classEnergy[1] + b.classEnergy[2] + b.classEnergy[3];
        energySum += energy;
        b.storageEnergy = storage;
        b.storageAverage = Round2(storageSum / (i + 1));
        b.energyAverage = Round2(energySum / (i + 1));
        prevClose = next;
        prevDecision = b.decision;
        close = next;
        bars.push_back(std::move(b));
    }
    return bars;
}

void SimMarket::Profit(const std::string& code, int* profit, int* rate) const
{
    SimRandom rnd(CodeSeed(code) ^ 0x9F0F17ull);
    *profit = rnd.Range(-50000, 150000);
    *rate = rnd.Range(-30, 80);
}
