#include "charts/TradingTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "charts/PayloadFields.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"

namespace {

const BiText kCaptions[TRADING_COLUMNS] = {
    {"  日  期  ", "  日  期  "}, {"(總)獲利", "(总)获利"}, {"買 進 價", "买 进 价"}, {"買量", "买量"},
    {"賣 出 價", "卖 出 价"},     {"賣量", "卖量"},         {"決 策 價", "决 策 价"}, {"導 航 價", "导 航 价"},
    {" 狀  態 ", " 状  态 "},     {"多空值", "多空值"},
};

const BiText kMethods[6] = {
    {"1.以決策或開盤價買賣10張,買進量分別為7,2,1,賣出訊息時全數賣出",
     "1.以决策或开盘价买卖10手,买进量分别为7,2,1,卖出讯息时全数卖出"},
    {"2.以決策或開盤價買賣10張,買進量分別為8,2,賣出訊息時全數賣出",
     "2.以决策或开盘价买卖10手,买进量分别为8,2,卖出讯息时全数卖出"},
    {"3.以決策或開盤價買賣10張,買進訊息時全數買進,賣出訊息時全數賣出",
     "3.以决策或开盘价买卖10手,买进讯息时全数买进,卖出讯息时全数卖出"},
    {"4.以中間價買賣10張,買進量分別為7,2,1,賣出訊息時全數賣出",
     "4.以中间价买卖10手,买进量分别为7,2,1,卖出讯息时全数卖出"},
    {"5.以中間價買賣10張,買進量分別為8,2,賣出訊息時全數賣出", "5.以中间价买卖10手,买进量分别为8,2,卖出讯息时全数卖出"},
    {"6.以中間價買賣10張,買進訊息時全數買進,賣出訊息時全數賣出",
     "6.以中间价买卖10手,买进讯息时全数买进,卖出讯息时全数卖出"},
};

const BiText kLongLong = {"中多短多", "中多短多"};
const BiText kShortLong = {"中空短多", "中空短多"};
const BiText kLongShort = {"中多短空", "中多短空"};
const BiText kShortShort = {"中空短空", "中空短空"};

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kCyan = 0xFFFF00;

// Longest record of an energy message that is kept; the rest is cut off.
constexpr std::size_t kMaxFlowRecord = 199;

// The text from pos up to the next ';' (or the end); pos moves past the ';'.
std::string Token(const char* p, std::size_t length, std::size_t* pos)
{
    const std::size_t start = *pos;
    bool ended = false;
    const std::size_t n = PayloadTokenLength(p, length, start, ended);
    *pos = ended ? start + n + 1 : length;
    return std::string(p + start, n);
}

// Copies text into a fixed field of size bytes, cut so that no two-byte
// character is split, and NUL-terminated.
void CopyField(const std::string& text, char* field, std::size_t size)
{
    const std::size_t n = CutLegacy(text.data(), text.size(), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}

double Le64(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

std::int32_t Le32(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<std::int32_t>(v);
}

std::vector<std::string> SplitCommas(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        bool comma = false;
        const std::size_t n = PayloadTokenLength(s.data(), s.size(), start, comma, ',');
        out.push_back(s.substr(start, n));
        if (!comma)
            return out;
        start += n + 1;
    }
}

} // namespace

const BiText TRADING_METHOD_LABEL = {"計算方式(&C):", "计算方式(&C):"};
const BiText TRADING_TODAY_TOMORROW = {"今日/明日 ", "今日/明日 "};

const BiText& TradingCaption(int col)
{
    return kCaptions[col >= 0 && col < TRADING_COLUMNS ? col : 0];
}

const BiText& TradingMethodText(int index) { return kMethods[index >= 0 && index < 6 ? index : 0]; }

void TradingDateText(std::int32_t time, bool chinaMarket, char out[16])
{
    std::memset(out, 0, 16);
    if (time > TRADING_LAST_TIME_OF_DAY) {
        const std::time_t t = time;
        std::tm tm{};
        gmtime_r(&t, &tm);
        // A 32-bit time gives years 1901..2038, so the text stays within 9
        // bytes; only the text is copied, the rest of the field stays zero
        // (it goes into the DAY file as it is).
        char text[48];
        const int n = std::snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_year + 1900 - 2000, tm.tm_mon + 1,
                                    tm.tm_mday);
        std::memcpy(out, text, static_cast<std::size_t>(std::clamp(n, 0, 15)));
        return;
    }
    const QByteArray words =
        EncodeLegacy(chinaMarket ? TRADING_TODAY_TOMORROW.cn : TRADING_TODAY_TOMORROW.tw, LegacyEncodingFor(chinaMarket));
    std::memcpy(out, words.constData(), static_cast<std::size_t>(words.size()) < 15 ? words.size() : 15);
}

const BiText* TradingStatus(double close, double decision, double navigation)
{
    const double c = Round15(close);
    const double d = Round15(decision);
    const double n = Round15(navigation);
    if (c >= d && c >= n)
        return &kLongLong;
    if (c >= d && c <= n)
        return &kShortLong;
    if (c <= d && c >= n)
        return &kLongShort;
    if (c <= d && c <= n)
        return &kShortShort;
    return nullptr;
}

double BullBearValue(const K_DAY_BAR& bar)
{
    const double closeMinusDecision = Round15(bar.close) - Round15(bar.decision);
    return Round15(bar.storageEnergy - bar.storageAverage + bar.energyAverage + closeMinusDecision / bar.close * 100);
}

TradingRowTexts TradingRowFor(const K_DAY_BAR& bar, bool threeDecimals)
{
    TradingRowTexts row;
    if (!(bar.close > 0))
        return row;
    row.date.assign(bar.dateText, FieldLength(bar.dateText, sizeof bar.dateText));
    row.decision = FormatTradingPrice(bar.decision, threeDecimals);
    row.navigation = FormatTradingPrice(bar.navigation, threeDecimals);
    row.status = TradingStatus(bar.close, bar.decision, bar.navigation);
    row.value = PadLeft(FormatFixed(BullBearValue(bar), 2), 6);
    return row;
}

TradingCellStyle TradingCellStyleFor(int col, const std::string& text, char mark, const K_DAY_BAR* previous)
{
    TradingCellStyle style;
    const double number = AtoF(text.c_str());
    switch (col) {
    case TRADING_COL_DATE:
        switch (mark) {
        case 'S': style.color = kGreen; style.suffix = TRADING_SELL_SUFFIX; break;
        case 'B': style.color = kRed; style.suffix = TRADING_BUY_SUFFIX; break;
        case 's': style.color = kGreen; style.suffix = TRADING_ADD_SELL_SUFFIX; break;
        case 'b': style.color = kRed; style.suffix = TRADING_ADD_BUY_SUFFIX; break;
        default: style.color = kSilver; break;
        }
        break;
    case TRADING_COL_BUY_PRICE:
    case TRADING_COL_SELL_PRICE:
    case TRADING_COL_DECISION:
    case TRADING_COL_NAVIGATION:
        if (previous && !text.empty() && previous->close > 0) {
            const double reference = Round15(previous->close);
            style.color = number > reference ? kRed : number < reference ? kGreen : kWhite;
        }
        break;
    case TRADING_COL_BUY_QTY:
    case TRADING_COL_SELL_QTY:
        style.color = kYellow;
        break;
    case TRADING_COL_VALUE:
        if (!text.empty())
            style.color = number >= 0 ? kMagenta : kCyan;
        break;
    default:
        break;
    }
    style.draw = !text.empty() && (col == TRADING_COL_DATE || col == TRADING_COL_STATUS || number != 0);
    return style;
}

bool ParseTradingDayPayload(const char* payload, std::size_t length, bool chinaMarket, TradingDayPayload& out)
{
    out = TradingDayPayload{};
    if (!payload || length == 0)
        return false;
    const void* semi = std::memchr(payload, ';', length);
    if (!semi)
        return false;
    const std::size_t codeLength = static_cast<std::size_t>(static_cast<const char*>(semi) - payload);
    if (codeLength == 0 || codeLength >= sizeof out.code)
        return false;
    std::memcpy(out.code, payload, codeLength);
    std::size_t pos = codeLength + 1;

    // Signed 16-bit count; a payload that ends before it holds no bars.
    if (length - pos >= 2) {
        out.count = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(payload[pos]) |
                                                                         (static_cast<unsigned char>(payload[pos + 1]) << 8)));
        pos += 2;
    }
    K_DAY_BAR zero;
    std::memset(&zero, 0, sizeof zero);
    out.bars.assign(static_cast<std::size_t>(out.count > 1 ? out.count : 1), zero);

    // Each record: int32 time and four doubles, then four ";"-ended fields.
    constexpr std::size_t kFixed = 4 + 4 * 8;
    for (std::int32_t i = 0; i < out.count && pos < length; ++i) {
        if (length - pos < kFixed)
            break; // a record cut short is not read at all
        K_DAY_BAR& bar = out.bars[static_cast<std::size_t>(i)];
        const char* p = payload + pos;
        TradingDateText(Le32(p), chinaMarket, bar.dateText);
        bar.open = Le64(p + 4);
        bar.high = Le64(p + 12);
        bar.low = Le64(p + 20);
        bar.close = Le64(p + 28);
        pos += kFixed;

        const std::string value = Token(payload, length, &pos);
        CopyField(value, bar.valueText, sizeof bar.valueText);
        const std::string decision = Token(payload, length, &pos);
        if (!decision.empty()) {
            bar.decision = AtoF(decision.data(), decision.size());
            bar.closeMinusDecision = bar.close - bar.decision;
        }
        const std::string navigation = Token(payload, length, &pos);
        if (!navigation.empty())
            bar.navigation = AtoF(navigation.data(), navigation.size());
        const std::string signal = Token(payload, length, &pos);
        CopyField(signal, bar.serverSignal, sizeof bar.serverSignal);
    }
    return true;
}

bool ParseTradingProfit(const char* payload, std::size_t length, std::string* code, std::int32_t* profit,
                        std::int32_t* rate)
{
    if (!payload || length == 0)
        return false;
    std::size_t pos = 0;
    const std::vector<std::string> fields = SplitCommas(Token(payload, length, &pos));
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty())
        return false;
    *code = fields[0];
    *profit = AtoI(fields[1].data(), fields[1].size());
    *rate = AtoI(fields[2].data(), fields[2].size());
    return true;
}

bool ParseTradingFlow(const char* payload, std::size_t length, std::string* code, std::vector<std::string>* records)
{
    records->clear();
    if (!payload || length == 0 || !std::memchr(payload, ';', length))
        return false;
    std::size_t pos = 0;
    *code = Token(payload, length, &pos);
    while (pos < length) {
        std::string record = Token(payload, length, &pos);
        if (record.size() > kMaxFlowRecord)
            record.resize(kMaxFlowRecord);
        records->push_back(std::move(record));
    }
    return true;
}

void ApplyTradingFlowRecord(const std::string& record, K_DAY_BAR& bar)
{
    const std::vector<std::string> fields = SplitCommas(record);
    for (std::size_t k = 0; k < fields.size() && k < 7; ++k) {
        const std::string& f = fields[k];
        if (f.empty())
            continue;
        if (k < 4)
            bar.classEnergy[k] = AtoI(f.data(), f.size());
        else if (k == 4)
            bar.storageEnergy = AtoF(f.data(), f.size());
        else if (k == 5)
            bar.storageAverage = AtoF(f.data(), f.size());
        else
            bar.energyAverage = AtoF(f.data(), f.size());
    }
}

std::vector<TradingRow> TradingDataRows(const K_DAY_BAR* bars, std::int32_t count, bool threeDecimals,
                                        const MODE_FLAGS& flags)
{
    std::vector<TradingRow> rows(static_cast<std::size_t>(bars && count > 0 ? count : 0));
    const LegacyEncoding enc = LegacyEncodingFor(flags.ChinaMarket != 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const K_DAY_BAR& bar = bars[rows.size() - 1 - r];
        if (!(bar.close > 0))
            continue;
        TradingRow& row = rows[r];
        const TradingRowTexts texts = TradingRowFor(bar, threeDecimals);
        row[TRADING_COL_DATE] = DecodeLegacyField(bar.dateText, sizeof bar.dateText, enc).toStdString();
        row[TRADING_COL_DECISION] = texts.decision;
        row[TRADING_COL_NAVIGATION] = texts.navigation;
        if (texts.status)
            row[TRADING_COL_STATUS] = Pick(TextRule::M, *texts.status, flags);
        row[TRADING_COL_VALUE] = texts.value;
    }
    return rows;
}

void ForEachBacktestCell(const BacktestResult& result, std::int32_t count,
                         const std::function<void(std::int32_t row, int col, const std::string& text)>& cell)
{
    if (!result.ran)
        return;
    // Rows without a trade get their empty texts too: they replace what an
    // earlier method left in the grid.
    static const std::string kEmpty;
    const std::vector<GainTrade>& traded = result.rows.Traded();
    auto next = traded.begin();
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const std::int32_t row = count - static_cast<std::int32_t>(i);
        if (next != traded.end() && std::size_t(next->bar) == i) {
            const GainRowCells cells = result.rows.CellsOf(*next++);
            for (int col = TRADING_COL_PROFIT; col <= TRADING_COL_SELL_QTY; ++col)
                cell(row, col, cells.Cell(col));
        } else {
            for (int col = TRADING_COL_PROFIT; col <= TRADING_COL_SELL_QTY; ++col)
                cell(row, col, kEmpty);
        }
    }
    cell(1, TRADING_COL_PROFIT, result.totalText);
}

std::vector<std::vector<std::string>> TradingTableAsShown(const K_DAY_BAR* bars, std::int32_t count, int method,
                                                          const TradeContext& ctx, const MODE_FLAGS& flags)
{
    if (!bars || count < 1)
        return {};
    std::vector<std::vector<std::string>> raw(static_cast<std::size_t>(count) + 1,
                                              std::vector<std::string>(TRADING_COLUMNS));
    for (int col = 0; col < TRADING_COLUMNS; ++col)
        raw[0][static_cast<std::size_t>(col)] = Pick(TextRule::M, TradingCaption(col), flags);
    const std::vector<TradingRow> rows = TradingDataRows(bars, count, ctx.threeDecimals, flags);
    for (std::size_t r = 0; r < rows.size(); ++r)
        raw[r + 1].assign(rows[r].begin(), rows[r].end());
    ForEachBacktestCell(RunBacktest(bars, count, method, ctx), count,
                        [&](std::int32_t row, int col, const std::string& text) {
                            raw[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
                        });

    std::vector<std::vector<std::string>> shown = raw;
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::int32_t j = count - r;
        for (int col = 0; col < TRADING_COLUMNS; ++col) {
            const std::string& text = raw[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
            const TradingCellStyle style =
                TradingCellStyleFor(col, text, bars[j].mark, j >= 1 ? &bars[j - 1] : nullptr);
            shown[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] =
                style.draw ? text + style.suffix : std::string();
        }
    }
    return shown;
}
