/*
 * Builds the texts, colours and suffixes of the trading table from the day bars and a back-test
 * result. TradingDataRows fills the date, price, status and value columns, and ForEachBacktestCell
 * then supplies the trade columns. Bars run forward in time while rows run backward, so the row
 * and bar conversions in these functions must stay in step. TradingTableAsShown joins all of it
 * into the final text grid, with the captions in row 0.
 */
#include "charts/TradingTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"

namespace {

// Indexed by column number, so the order here must follow the TRADING_COL_ constants.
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

// The first pair of characters tells the close's side of the navigation price, the second its side
// of the decision price. TradingStatus returns pointers to these four, which stay valid because
// they have static storage.
const BiText kLongLong = {"中多短多", "中多短多"};
const BiText kShortLong = {"中空短多", "中空短多"};
const BiText kLongShort = {"中多短空", "中多短空"};
const BiText kShortShort = {"中空短空", "中空短空"};

} // namespace

const BiText TRADING_METHOD_LABEL = {"計算方式(&C):", "计算方式(&C):"};
const BiText TRADING_TODAY_TOMORROW = {"今日/明日 ", "今日/明日 "};

const BiText& TradingCaption(int col)
{
    // A column outside the table gets the caption of column 0 instead of reading past the array.
    return kCaptions[col >= 0 && col < TRADING_COLUMNS ? col : 0];
}

const BiText& TradingMethodText(int index) { return kMethods[index >= 0 && index < 6 ? index : 0]; }

// Writes a date for a real time stamp, and the today/tomorrow words for a value no greater than
// TRADING_LAST_TIME_OF_DAY. The field is zeroed first and at most 15 bytes are copied, so it ends
// in NUL either way.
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
        // The year is counted from 2000: 5 March 2024 in UTC gives "24/03/05".
        const int n = std::snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_year + 1900 - 2000, tm.tm_mon + 1,
                                    tm.tm_mday);
        // The lower bound covers a negative result from snprintf, which would otherwise turn into
        // a huge copy length.
        std::memcpy(out, text, static_cast<std::size_t>(std::clamp(n, 0, 15)));
        return;
    }
    const QByteArray words =
        EncodeLegacy(chinaMarket ? TRADING_TODAY_TOMORROW.cn : TRADING_TODAY_TOMORROW.tw, LegacyEncodingFor(chinaMarket));
    std::memcpy(out, words.constData(), static_cast<std::size_t>(words.size()) < 15 ? words.size() : 15);
}

const BiText* TradingStatus(double close, double decision, double navigation)
{
    // All three are rounded first, so that floating-point noise does not decide a comparison
    // between equal prices.
    const double c = Round15(close);
    const double d = Round15(decision);
    const double n = Round15(navigation);
    // The tests overlap on equality and the first match wins: close 50, decision 48 and navigation
    // 50 give kLongLong, not kShortLong.
    if (c >= d && c >= n)
        return &kLongLong;
    if (c >= d && c <= n)
        return &kShortLong;
    if (c <= d && c >= n)
        return &kLongShort;
    if (c <= d && c <= n)
        return &kShortShort;
    // Ordered numbers always match one of the tests above; this is left for values such as NaN,
    // where every comparison is false. Callers must therefore check the pointer.
    return nullptr;
}

double BullBearValue(const K_DAY_BAR& bar)
{
    // The difference is taken relative to the close, which must not be 0; TradingRowFor checks
    // that before calling. With close 102 and decision 100 the last term is 2 / 102 x 100, about
    // 1.96.
    const double closeMinusDecision = Round15(bar.close) - Round15(bar.decision);
    return Round15(bar.storageEnergy - bar.storageAverage + bar.energyAverage + closeMinusDecision / bar.close * 100);
}

TradingRowTexts TradingRowFor(const K_DAY_BAR& bar, bool threeDecimals)
{
    TradingRowTexts row;
    // Written as a negation so that a NaN close also gives the empty row.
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
    // The number is read back from the cell's text, so colour and visibility follow the figure as
    // formatted, not the bar's full precision.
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
        // The first bar has no predecessor; then, or when the earlier close is not positive, the
        // style keeps its default colour.
        if (previous && !text.empty() && previous->close > 0) {
            const double reference = Round15(previous->close);
            // Against a previous close of 50, "50.50" is red, "49.50" green and "50.00" white.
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
    // Cells that read as zero are left blank, so a price of "0.00" does not show. Date and status
    // are exempt because their texts are not figures.
    style.draw = !text.empty() && (col == TRADING_COL_DATE || col == TRADING_COL_STATUS || number != 0);
    return style;
}

DayBarForm TradingBarForm(bool chinaMarket)
{
    DayBarForm form;
    // The time is a signed 32-bit figure here: one past 2038 is a time of day.
    form.formatDate = [](std::uint32_t time, bool china, char out[16]) {
        TradingDateText(static_cast<std::int32_t>(time), china, out);
    };
    form.chinaMarket = chinaMarket;
    return form;
}

std::vector<TradingRow> TradingDataRows(const K_DAY_BAR* bars, std::int32_t count, bool threeDecimals,
                                        const MODE_FLAGS& flags)
{
    // Null bars or a count of 0 or less give no rows. Otherwise there is one row per bar, and a
    // skipped bar leaves its row blank so that the rows after it keep their positions.
    std::vector<TradingRow> rows(static_cast<std::size_t>(bars && count > 0 ? count : 0));
    const LegacyEncoding enc = LegacyEncodingFor(flags.ChinaMarket != 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The last bar comes first: with 5 bars, row 0 takes bars[4] and row 4 takes bars[0].
        const K_DAY_BAR& bar = bars[rows.size() - 1 - r];
        if (!(bar.close > 0))
            continue;
        TradingRow& row = rows[r];
        const TradingRowTexts texts = TradingRowFor(bar, threeDecimals);
        // Decoded to UTF-8 from the bar itself, since texts.date holds the field's raw market
        // bytes.
        row[TRADING_COL_DATE] = DecodeLegacyField(bar.dateText, sizeof bar.dateText, enc).toStdString();
        row[TRADING_COL_DECISION] = texts.decision;
        row[TRADING_COL_NAVIGATION] = texts.navigation;
        if (texts.status)
            row[TRADING_COL_STATUS] = Pick(TextRule::M, *texts.status, flags);
        row[TRADING_COL_VALUE] = texts.value;
    }
    return rows;
}

// Calls cell for the trade columns of each result row, or not at all when the back-test did not
// run. Row numbers start at 1, leaving row 0 to the captions, and count must be the bar count the
// result was made from.
void ForEachBacktestCell(const BacktestResult& result, std::int32_t count,
                         const std::function<void(std::int32_t row, int col, const std::string& text)>& cell)
{
    if (!result.ran)
        return;
    // Rows without a trade get their empty texts too: they replace what an
    // earlier method left in the grid.
    static const std::string kEmpty;
    const std::vector<GainTrade>& traded = result.rows.Traded();
    // A single forward pass: the trades have to be in ascending bar order, because an entry whose
    // bar has already gone by would hold back those after it.
    auto next = traded.begin();
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        // With count 5, bar 0 goes to row 5 and bar 4 to row 1, matching the order of
        // TradingDataRows.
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
    // Must come after the loop, which also writes row 1; the total replaces the profit text of the
    // last bar.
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
    // Shifted by one row because raw[0] holds the captions.
    for (std::size_t r = 0; r < rows.size(); ++r)
        raw[r + 1].assign(rows[r].begin(), rows[r].end());
    ForEachBacktestCell(RunBacktest(bars, count, method, ctx), count,
                        [&](std::int32_t row, int col, const std::string& text) {
                            raw[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
                        });

    // The copy keeps the caption row as it is, since the loop below starts at row 1 and styles
    // only the data rows.
    std::vector<std::vector<std::string>> shown = raw;
    for (std::int32_t r = 1; r <= count; ++r) {
        // Back from row to bar: with count 5, row 1 is bar 4, compared with bar 3, and row 5 is
        // bar 0, which has no earlier bar.
        const std::int32_t j = count - r;
        for (int col = 0; col < TRADING_COLUMNS; ++col) {
            const std::string& text = raw[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
            // The mark is read as it stands in the bar, so the signals must have been marked
            // before this call for the date suffixes to appear.
            const TradingCellStyle style =
                TradingCellStyleFor(col, text, bars[j].mark, j >= 1 ? &bars[j - 1] : nullptr);
            shown[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] =
                style.draw ? text + style.suffix : std::string();
        }
    }
    return shown;
}
