/*
 * Keeps the day bars of one stock, shows them in a table with the newest bar on top and runs the
 * chosen back-test over them. Online, OnPageData replaces the stock and its bars, OnFlowMessage
 * adds flow figures to them, and OnProfitMessage brings the profit and starts Compute. Compute
 * marks the signals, fills the table and ends in CalcGain, which writes the back-test's cells.
 * LoadCache feeds the same Compute from a stored file. The flag computed holds the back-test back
 * while new bars are incomplete, and barsCode records which stock the bars belong to.
 */
#include "charts/C_K_TRADING.h"

#include <cstdio>
#include <cstring>

#include "charts/DayCache.h"
#include "charts/DayPayload.h"
#include "charts/PageServices.h"
#include "charts/PayloadFields.h"
#include "charts/SignalMarking.h"
#include "charts/TradingTable.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"
#include "store/Register.h"

namespace {

constexpr std::int32_t kInitialBarCount = 30;
constexpr const char* kGainCalcMode = "GainCalcMode";
constexpr TColor kGridColor = kBlack;
constexpr TColor kSelectedColor = kNavy;

QString Utf8(const char* s) { return QString::fromUtf8(s); }

// The page takes the code of an energy or profit payload only when no NUL
// byte is inside its token.
bool SentWithoutNul(const char* sent, std::size_t length) { return std::memchr(sent, '\0', length) == nullptr; }

// Gives no value when the setting was never stored, which the constructor tells apart from a
// stored but unusable one. Used only when the services supply no reader of their own.
std::optional<std::string> ReadStoredMode()
{
    C_REGISTER reg(REG_KEY_SETUP);
    return reg.ReadText(kGainCalcMode);
}

void WriteStoredMode(const std::string& text)
{
    C_REGISTER reg(REG_KEY_SETUP);
    reg.WriteString(kGainCalcMode, text.c_str());
}

} // namespace

// Sets up the table and picks the stored method without running it, as there are no real bars yet.
// The table is referenced, not owned.
C_K_TRADING::C_K_TRADING(TableView& g, TradingServices s) : grid(&g), services(std::move(s))
{
    const MODE_FLAGS& f = Flags();
    QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (face.isEmpty())
        face = Utf8(China() ? "宋体" : "細明體");
    fontFace = face;

    GridOptions options;
    options.FixedVertLine = true;
    options.FixedHorzLine = true;
    options.VertLine = false;
    options.HorzLine = false;
    options.RowSelect = true;
    options.DrawFocusSelected = false;
    options.ColSizing = true;
    grid->SetOptions(options);
    grid->SetColor(kGridColor);
    grid->SetFixedCols(0);
    grid->SetColCount(TRADING_COLUMNS);
    grid->SetOnDrawCell([this](int col, int row, const Rect& rect, const GridDrawState& state) {
        DrawCell(col, row, rect, state);
    });
    grid->Font().Name = face;
    for (int col = 0; col < TRADING_COLUMNS; ++col)
        grid->SetCell(col, 0, Utf8(Pick(TextRule::M, TradingCaption(col), f)));

    // Sizes the bars and the table together, so drawing finds a bar for every data row from the
    // start.
    SetBarCount(kInitialBarCount);

    // A stored method outside the methods means no selection; a missing one the first.
    int index = 0;
    const std::optional<std::string> stored =
        services.readGainCalcMode ? services.readGainCalcMode() : ReadStoredMode();
    if (stored) {
        index = AtoI(stored->c_str());
        if (index < 0 || index >= GAIN_METHOD_COUNT)
            index = -1;
    }
    method = index;
}

// The draw handler captured this object, so it is removed before the table can call it again.
C_K_TRADING::~C_K_TRADING()
{
    if (grid)
        grid->SetOnDrawCell(nullptr);
}

const MODE_FLAGS& C_K_TRADING::Flags() const { return FlagsOrProcess(services.flags); }

bool C_K_TRADING::China() const { return Flags().ChinaMarket != 0; }

bool C_K_TRADING::FindStock(const char* c, char out[16]) const { return LookUpStockName(services.findStockName, c, out); }

std::string C_K_TRADING::DataDir() const { return DataDirOrCurrent(services.dataDir); }

TradeContext C_K_TRADING::Context() const { return MakeTradeContext(code, futures, Flags()); }

void C_K_TRADING::SetFontSize(std::int32_t size) { fontSize = size; }

// The position in the list is the method index that ChooseMethod expects, so the order must be
// kept by whoever shows it.
std::vector<QString> C_K_TRADING::MethodTexts() const
{
    std::vector<QString> texts;
    for (int i = 0; i < GAIN_METHOD_COUNT; ++i)
        texts.push_back(Utf8(Pick(TextRule::M, TradingMethodText(i), Flags())));
    return texts;
}

QString C_K_TRADING::MethodLabelText() const { return Utf8(Pick(TextRule::M, TRADING_METHOD_LABEL, Flags())); }

// Codes shorter than 4 or longer than 15 characters give an empty label. In the China market the
// first character is the market and is shown as its label: "X12345" becomes the label for 'X',
// then 12345, then the name.
QString C_K_TRADING::StockLabelText() const
{
    const std::size_t len = std::strlen(code);
    if (len < 4 || len > 15)
        return QString();
    const LegacyEncoding enc = LegacyEncodingFor(China());
    const QString shownName = DecodeLegacyField(name, sizeof name, enc);
    if (China())
        return QStringLiteral("%1 %2 %3").arg(Utf8(MarketLabel(code[0], false)), Utf8(code + 1), shownName);
    return QStringLiteral("%1 %2").arg(Utf8(code), shownName);
}

void C_K_TRADING::Layout()
{
    if (!grid)
        return;
    grid->Font().Size = fontSize;
    comboItemHeight = grid->GetCanvas().TextHeight(QStringLiteral("1")) + 3;
    // Called last, so that the listener already finds the new item height.
    if (OnLayout)
        OnLayout();
}

// Clears both end rows too; a range with from above to clears nothing.
void C_K_TRADING::ClearDataRows(std::int32_t from, std::int32_t to)
{
    if (!grid)
        return;
    for (std::int32_t r = from; r <= to; ++r)
        grid->ClearRow(r);
}

// There is always at least one bar, so a count of 0 or less gives a single zeroed bar. All former
// bars are dropped and barsCode is emptied, so callers must set barsCode again once the new bars
// are in.
void C_K_TRADING::SetBarCount(std::int32_t n)
{
    if (n < 1)
        n = 1;
    const std::int32_t old = barCount;
    barCount = n;
    K_DAY_BAR zero;
    std::memset(&zero, 0, sizeof zero);
    bars.assign(static_cast<std::size_t>(barCount), zero);
    std::memset(barsCode, 0, sizeof barsCode);
    if (grid) {
        grid->SetRowCount(1 + barCount);
        grid->SetFixedRows(1);
        // The grid keeps texts of rows beyond its count; none of the previous
        // bars' texts may show for the new ones.
        ClearDataRows(1, old > barCount ? old : barCount);
    }
}

// An index outside the bars is ignored.
void C_K_TRADING::SetBar(const K_DAY_BAR& bar, std::int32_t i)
{
    if (i >= 0 && i < barCount)
        bars[static_cast<std::size_t>(i)] = bar;
}

// A code or name that doesn't fit with its terminator is left empty, not cut. The arguments must
// not point to this object's own code or name, because both are zeroed before copying.
void C_K_TRADING::SetStock(const char* c, const char* n)
{
    futures = false;
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    if (c && std::strlen(c) < sizeof code)
        std::strcpy(code, c);
    if (n && std::strlen(n) < sizeof name)
        std::strcpy(name, n);
    // Depends on the new code, so it follows the copy and precedes the callback.
    futures = IsIndexFutureCode(code, Flags());
    if (OnStockChanged)
        OnStockChanged();
}

void C_K_TRADING::SetProfit(std::int32_t p, std::int32_t rate)
{
    profit = p;
    profitRate = rate;
}

// All checks come before the first change, so a payload that is malformed, filtered out or for an
// unknown stock leaves the present table as it is.
void C_K_TRADING::OnPageData(const char* payload, std::size_t length, const char* filterCode)
{
    DayPayloadHead head;
    // An empty code names no stock.
    if (!ReadDayPayloadHead(payload, length, Flags(), head) || head.codeLength == 0)
        return;
    if (filterCode && std::strcmp(filterCode, head.code) != 0)
        return;
    char found[16];
    if (!FindStock(head.code, found))
        return;
    // Until Compute has run on the new bars, choosing a method merely stores the choice.
    computed = false;
    SetStock(head.code, found);
    SetBarCount(head.count);
    ReadDayPayloadBars(payload, length, head, TradingBarForm(China()), bars.data(), barCount);
    // Must follow SetBarCount, which empties barsCode.
    std::memcpy(barsCode, code, sizeof barsCode);
    SetProfit(0, 0);
}

void C_K_TRADING::OnFlowMessage(const char* payload, std::size_t length)
{
    char c[16];
    // After a successful read the code token takes the first pos - 1 bytes. The conditions are
    // evaluated in order, so c and pos are used only once ReadPayloadCode has succeeded.
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, Flags()) || !SentWithoutNul(payload, pos - 1)
        || std::strcmp(c, code) != 0)
        return;
    // The bytes after the last ';' are a record too.
    ForEachDayFlowRecord(payload, length, pos, true,
                         [this](const char* record, std::int32_t k) { ParseFlowRecord(record, k); });
}

// Records numbered beyond the bars are dropped.
void C_K_TRADING::ParseFlowRecord(const char* record, std::int32_t i)
{
    if (!record || i < 0 || i >= barCount)
        return;
    ApplyDayFlowRecord(record, bars[static_cast<std::size_t>(i)]);
}

// The last step of an online load. The cache is written after Compute, so the stored bars include
// the marks and the differences calculated there.
void C_K_TRADING::OnProfitMessage(const char* payload, std::size_t length)
{
    DayProfitRecord record;
    if (!ReadDayProfit(payload, length, record) || !SentWithoutNul(record.code.data(), record.code.size())
        || !IsDayPayloadCode(record.code, code, Flags()))
        return;
    SetProfit(record.profit, record.rate);
    Compute();
    if (Flags().SaveCaches)
        SaveCache();
}

// Works without a table as well: signals and differences are still calculated, and only the cell
// work is skipped.
void C_K_TRADING::Compute()
{
    Layout();
    // Runs before the row texts are built and the back-test starts, since both read these same
    // bars.
    MarkDaySignals(barCount, bars.data(), China());
    if (grid) {
        Canvas& canvas = grid->GetCanvas();
        canvas.Font.Size = fontSize;
        rowHeight = canvas.TextHeight(Utf8("股")) + 3;
        grid->SetDefaultRowHeight(rowHeight);
        // Widths follow the captions in row 0, not the data.
        for (int col = 0; col < TRADING_COLUMNS; ++col)
            grid->SetColWidth(col, canvas.TextWidth(grid->Cell(col, 0)) + 4);
    }
    const std::vector<TradingRow> rows = TradingDataRows(bars.data(), barCount, HasThreeDecimals(code, Flags()), Flags());
    for (std::int32_t i = 0; i < barCount; ++i) {
        K_DAY_BAR& bar = bars[static_cast<std::size_t>(i)];
        // Turns the order round: with 30 bars, bar 29 lands in row 1 and bar 0 in row 30. The row
        // texts are in table order already, hence rows[row - 1].
        const std::int32_t row = barCount - i;
        // Rows of bars without a close are emptied too: they must not keep the
        // texts of another stock's bars.
        if (grid)
            grid->ClearRow(row);
        // Written as a negation so that a NaN close is skipped as well.
        if (!(bar.close > 0))
            continue;
        bar.closeMinusDecision = Round15(bar.close) - Round15(bar.decision);
        if (!grid)
            continue;
        const TradingRow& texts = rows[static_cast<std::size_t>(row - 1)];
        for (int col = 0; col < TRADING_COLUMNS; ++col)
            if (!texts[static_cast<std::size_t>(col)].empty())
                grid->SetCell(col, row, QString::fromStdString(texts[static_cast<std::size_t>(col)]));
    }
    // Has to be set before CalcGain, which otherwise returns without a back-test.
    computed = true;
    CalcGain();
}

void C_K_TRADING::ChooseMethod(int index)
{
    method = index;
    CalcGain();
}

// Stores the choice first, even when it is -1 or nothing has been computed, so it survives to the
// next start. The back-test then needs computed bars and a valid index.
void C_K_TRADING::CalcGain()
{
    const int index = method;
    char text[16];
    std::snprintf(text, sizeof text, "%d", index);
    if (services.writeGainCalcMode)
        services.writeGainCalcMode(text);
    else
        WriteStoredMode(text);

    if (!computed || index < 0 || index >= GAIN_METHOD_COUNT)
        return;
    const BacktestResult result = RunBacktest(bars.data(), barCount, index, Context());
    if (!result.ran || !grid)
        return;
    // These cells go on top of the rows Compute has filled, so the table must be filled first.
    ForEachBacktestCell(result, barCount, [this](std::int32_t row, int col, const std::string& text) {
        grid->SetCell(col, row, QString::fromStdString(text));
    });
    // The window may give the table the keys.
    if (OnTableFilled)
        OnTableFilled();
}

// Reverses the row order of Compute to find the bar. Fixed cells and rows outside the bars are
// left alone.
void C_K_TRADING::DrawCell(int col, int row, const Rect& rect, const GridDrawState& state)
{
    if (!grid || state.fixed || row < 1 || row > barCount)
        return;
    const std::int32_t j = barCount - row;
    const K_DAY_BAR& bar = bars[static_cast<std::size_t>(j)];
    Canvas& canvas = grid->GetCanvas();
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = state.selected ? kSelectedColor : grid->Color();
    canvas.FillRect(rect);
    const QString cell = grid->Cell(col, row);
    // The style may depend on the day before; the oldest bar has none and passes null.
    const TradingCellStyle style =
        TradingCellStyleFor(col, cell.toStdString(), bar.mark, j >= 1 ? &bars[static_cast<std::size_t>(j - 1)] : nullptr);
    canvas.Font.Bold = true;
    canvas.Font.Color = style.color;
    // With draw unset the cell shows just its background.
    if (style.draw)
        canvas.TextOut(rect.left, rect.top, cell + Utf8(style.suffix));
}

// Refuses when the bars aren't those of the current code. SetStock changes the code without
// touching the bars, and the comparison keeps them from being filed under the wrong stock.
bool C_K_TRADING::SaveCache()
{
    if (code[0] == '\0' || std::strcmp(barsCode, code) != 0)
        return false;
    return WriteDayCache(DataDir(), code, profit, profitRate, bars.data(), barCount);
}

// Leaves one zeroed bar, not none, and an empty barsCode, so SaveCache declines afterwards.
bool C_K_TRADING::Clear()
{
    SetBarCount(0);
    return true;
}

// The code is replaced before the name is looked up, so an unknown stock keeps the new code but
// returns before Compute. OnStockChanged is not called on this path.
void C_K_TRADING::LoadCache(const char* c)
{
    std::memset(code, 0, sizeof code);
    if (c && std::strlen(c) < sizeof code)
        std::strcpy(code, c);
    // Derived as online: an offline index future must not be priced as a stock.
    futures = IsIndexFutureCode(code, Flags());
    if (!FindStock(code, name))
        return;
    DayCacheContents contents;
    if (ReadDayCache(DataDir(), code, contents)) {
        computed = false;
        profit = contents.profit;
        profitRate = contents.profitRate;
        // A file without bars still leaves the one empty bar of SetBarCount.
        SetBarCount(static_cast<std::int32_t>(contents.bars.size()));
        for (std::size_t i = 0; i < contents.bars.size(); ++i)
            SetBar(contents.bars[i], static_cast<std::int32_t>(i));
        // Restores what SetBarCount emptied, so the loaded bars count as those of this code.
        std::memcpy(barsCode, code, sizeof barsCode);
    }
    Compute();
}
