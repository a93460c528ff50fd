/*
 * Shows a list of stocks as rows of a grid and turns quote replies into cell texts. Record i sits
 * on grid row i + 1, because row 0 holds the captions, and top is the first visible record. Layout
 * works out how many rows fit; FillVisibleRows formats just those and gathers their codes into the
 * request list. OnPageData stores a reply in the matching visible records and formats them again.
 * The records and their count change together in SetStockList and LoadCache, which call ResetRows
 * before Layout so that the grid has its rows before they are filled.
 */
#include "charts/C_QUOTE.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/PageServices.h"
#include "charts/PayloadFields.h"
#include "charts/QuoteCache.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

namespace {

constexpr TColor kGridColor = kBlack;
constexpr TColor kSelectedColor = kNavy;
constexpr TColor kHigherColor = kRed;
constexpr TColor kLowerColor = kGreen;
constexpr TColor kVolumeColor = kYellow;
constexpr TColor kPlainColor = kWhite;

constexpr BiText kSelectionHint = {"目前選取股票代號為 ", "目前选取股票代号为 "};

// Fields of a quote reply record after the code, by the item they fill.
constexpr std::int32_t kReplyItems[] = {QI_OPEN,        QI_HIGH,        QI_LOW,         QI_LAST,
                                        QI_TOTAL_VOLUME, QI_PREV_CLOSE, QI_LAST_VOLUME, QI_AMOUNT,
                                        QI_BID1,        QI_BID1_VOLUME, QI_BID2,        QI_BID2_VOLUME,
                                        QI_BID3,        QI_BID3_VOLUME, QI_ASK1,        QI_ASK1_VOLUME,
                                        QI_ASK2,        QI_ASK2_VOLUME, QI_ASK3,        QI_ASK3_VOLUME};
// Twenty values follow the code. QI_CHANGE is not among them: OnPageData works it out from the
// last price and the previous close.
constexpr std::size_t kReplyValues = sizeof kReplyItems / sizeof kReplyItems[0];

} // namespace

std::int32_t QuoteVisibleRows(int clientHeight, int rowPitch)
{
    if (rowPitch <= 0)
        return 0;
    // One pitch is taken off for the caption row. A height of 400 at pitch 20 gives (400 - 20) /
    // 20 = 19 rows; a height of 700 gives 34, which is cut to 31.
    const int n = (clientHeight - rowPitch) / rowPitch;
    return std::clamp(n, 0, QUOTE_MAX_VISIBLE);
}

C_QUOTE::C_QUOTE(TableView& g, QuoteServices s) : grid(&g), services(std::move(s))
{
    const MODE_FLAGS& f = Flags();
    // The captions must be ready before Layout, which writes them into row 0 and takes the column
    // widths from them.
    for (std::int32_t k = 0; k < QUOTE_ITEM_COUNT; ++k)
        captions[k] = QString::fromUtf8(Pick(TextRule::M, QUOTE_ITEM_CATALOGUE[k].caption, f));
    const QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (!face.isEmpty())
        grid->Font().Name = face;
    grid->SetColor(kGridColor);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    // One column is fixed, so the grid keeps at least two even when a single item is chosen; the
    // spare column has no item and stays blank.
    grid->SetColCount(std::max<std::int32_t>(2, Columns().ColumnCount));
    ResetRows();
    Layout();
}

C_QUOTE::~C_QUOTE()
{
    // Saving needs the records and the window number but not the grid, so it does not matter
    // whether the grid still exists here.
    if (Flags().SaveCaches == 1)
        SaveCache();
}

const MODE_FLAGS& C_QUOTE::Flags() const { return FlagsOrProcess(services.flags); }

bool C_QUOTE::China() const { return Flags().ChinaMarket == 1; }

std::string C_QUOTE::DataDir() const { return DataDirOrCurrent(services.dataDir); }

QuoteColumnsView C_QUOTE::Columns() const
{
    QuoteColumnsView v = services.columns ? services.columns() : QuoteColumnsView{};
    // The source's answer is forced into shape: 1 to QUOTE_ITEM_COUNT columns, with the name in
    // column 0. ShowSelection relies on this when it writes the code over that column's caption.
    v.ColumnCount = std::clamp<std::int32_t>(v.ColumnCount, 1, QUOTE_ITEM_COUNT);
    v.ColumnItem[0] = QI_NAME;
    return v;
}

std::int32_t C_QUOTE::ItemOfColumn(const QuoteColumnsView& columns, int col) const
{
    // A column past the chosen ones, or one holding an unknown item, gives -1; its caption is then
    // empty and DrawCell paints only its background.
    if (col < 0 || col >= columns.ColumnCount)
        return -1;
    return IsQuoteItem(columns.ColumnItem[col]) ? columns.ColumnItem[col] : -1;
}

QString C_QUOTE::Caption(std::int32_t item) const { return IsQuoteItem(item) ? captions[item] : QString(); }

void C_QUOTE::ResetRows()
{
    if (!grid)
        return;
    // An empty list still gets two rows, the captions and one blank row, so that row 1 exists for
    // SetRow.
    grid->SetRowCount(count > 0 ? count + 1 : 2);
    grid->SetFixedRows(1);
    grid->SetRow(1);
    // A shorter list pulls the grid's top row back: the first formatted record follows it.
    top = std::max(0, grid->TopRow() - 1);
}

void C_QUOTE::SetWindowNumber(std::int32_t n)
{
    // The number has to be set before the load because it picks the cache file.
    windowNumber = n;
    if (Flags().Offline == 1)
        LoadCache();
}

void C_QUOTE::SetStockList(const STOCK_ENTRY* entries, std::int32_t n)
{
    // A null list or a negative count is taken as an empty list, which also drops the previous
    // records.
    if (entries == nullptr || n < 0)
        n = 0;
    records.assign(static_cast<std::size_t>(n), QUOTE_RECORD{});
    count = n;
    for (std::int32_t i = 0; i < n; ++i) {
        QUOTE_RECORD& r = records[static_cast<std::size_t>(i)];
        // The raw copies may fill the fields to the last byte, so TerminateQuoteTexts has to run
        // before the texts are used as strings.
        std::memcpy(r.code, entries[i].code, sizeof r.code);
        std::memcpy(r.name, entries[i].name, sizeof r.name);
        TerminateQuoteTexts(r);
    }
    ResetRows();
    Layout();
}

void C_QUOTE::Layout()
{
    if (!grid)
        return;
    const QuoteColumnsView columns = Columns();
    if (grid->ColCount() != std::max<std::int32_t>(2, columns.ColumnCount))
        grid->SetColCount(std::max<std::int32_t>(2, columns.ColumnCount));
    for (int c = 0; c < columns.ColumnCount; ++c)
        grid->SetCell(c, 0, Caption(ItemOfColumn(columns, c)));
    Canvas& canvas = grid->GetCanvas();
    // DrawCell writes in bold, so the heights and widths below are measured in bold too.
    grid->Font().Bold = true;
    rowHeight = canvas.TextHeight(QStringLiteral("股")) + 3;
    grid->SetDefaultRowHeight(rowHeight);
    for (int c = 0; c < columns.ColumnCount; ++c)
        grid->SetColWidth(c, canvas.TextWidth(Caption(ItemOfColumn(columns, c))) + 4);
    // The pitch is one more than the row height given to the grid. A text 16 high gives rows of 19
    // and a pitch of 20.
    rowHeight += 1;
    const std::int32_t n = QuoteVisibleRows(grid->ClientHeight(), rowHeight);
    // Only a growing number of rows raises the flag, as rows may then show that were never asked
    // for. Shrinking leaves it as it is.
    if (n > visible)
        requestNeeded = true;
    visible = n;
    FillVisibleRows();
    ShowSelection(grid->Row());
}

void C_QUOTE::FillVisibleRows()
{
    requestList.clear();
    if (!grid)
        return;
    // The rows filled last time are emptied first, since after a scroll they may lie outside the
    // new range.
    for (std::int32_t r = filledFrom; r < filledTo; ++r)
        grid->ClearRow(r);
    filledFrom = top + 1;
    filledTo = filledFrom;
    for (std::int32_t i = top; i < top + visible && i < count; ++i) {
        FormatRow(i);
        // The end is exclusive. With top 4 and 3 visible rows, records 4 to 6 fill grid rows 5 to
        // 7 and filledTo ends at 8.
        filledTo = i + 2;
        std::string code(records[static_cast<std::size_t>(i)].code);
        if (code.empty())
            continue; // a row whose cached code was refused asks for nothing
        InternalToServerCode(code, Flags());
        // The added 1 is for the ';'. A code that does not fit is left out whole, though its row
        // is still formatted.
        if (requestList.size() + code.size() + 1 <= QUOTE_REQUEST_LIST_MAX)
            requestList += code + ";";
    }
}

void C_QUOTE::FormatRow(std::int32_t i)
{
    if (!grid || i < 0 || i >= count)
        return;
    const QuoteColumnsView columns = Columns();
    const QUOTE_RECORD& r = records[static_cast<std::size_t>(i)];
    const LegacyEncoding enc = LegacyEncodingFor(China());
    for (int c = 0; c < columns.ColumnCount; ++c) {
        const std::int32_t item = ItemOfColumn(columns, c);
        const std::string text = FormatQuoteCell(r, item, Flags());
        grid->SetCell(c, i + 1, item == QI_NAME ? DecodeLegacy(text.data(), text.size(), enc)
                                                : QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    }
}

std::int32_t C_QUOTE::FindVisible(const char* code) const
{
    if (code == nullptr)
        return -1;
    // The search covers the same range that FillVisibleRows formats, so a reply for a stock that
    // has been scrolled away is dropped.
    for (std::int32_t i = top; i < top + visible && i < count; ++i)
        if (std::strcmp(records[static_cast<std::size_t>(i)].code, code) == 0)
            return i;
    return -1;
}

bool C_QUOTE::OnTopLeftChanged(int topRow)
{
    const std::int32_t t = topRow - 1;
    // A sideways scroll keeps the top row, so it causes no new formatting and no new request list.
    if (t == top)
        return false;
    top = t;
    FillVisibleRows();
    return true;
}

void C_QUOTE::OnPageData(const char* payload, std::size_t length)
{
    if (payload == nullptr)
        return;
    std::size_t pos = 0;
    while (pos < length) {
        bool closed = false;
        const std::size_t end = pos + PayloadTokenLength(payload, length, pos, closed);
        if (!closed)
            break; // a record must be closed by ';'
        // Fields of this record: [pos, end), split at ','.
        bool comma = false;
        std::size_t fieldStart = pos;
        std::size_t fieldEnd = fieldStart + PayloadTokenLength(payload, end, fieldStart, comma, ',');
        const std::size_t codeLength = fieldEnd - fieldStart;
        // At most 15 characters are taken, which leaves the 16-byte buffer its closing zero for
        // the conversion and the comparison.
        if (codeLength > 0 && codeLength < 16) {
            char code[16] = {};
            std::memcpy(code, payload + fieldStart, codeLength);
            ServerToInternalCode(code, sizeof code, Flags());
            const std::int32_t b = FindVisible(code);
            if (b >= 0) {
                QUOTE_RECORD& r = records[static_cast<std::size_t>(b)];
                std::size_t got = 0;
                // Values are stored as they are read, so a record with only five values updates
                // the first five items and leaves the rest as they were.
                while (got < kReplyValues && fieldEnd < end) {
                    fieldStart = fieldEnd + 1;
                    fieldEnd = fieldStart + PayloadTokenLength(payload, end, fieldStart, comma, ',');
                    const char* t = payload + fieldStart;
                    const std::size_t n = fieldEnd - fieldStart;
                    const std::int32_t item = kReplyItems[got];
                    r.v[item] = IsIntegerQuoteItem(item) ? PayloadInteger(t, n) : AtoF(t, n);
                    ++got;
                }
                // The change is renewed only by a complete record. Last 51.5 and previous close 50
                // give 1.5; a last price of 0 means no trade to compare, so the change is 0 rather
                // than -50.
                if (got == kReplyValues)
                    r.v[QI_CHANGE] = r.v[QI_LAST] > 0 ? r.v[QI_LAST] - r.v[QI_PREV_CLOSE] : 0.0;
            }
        }
        pos = end + 1;
    }
    // Runs after the whole payload, even if no record matched, and also rebuilds the request list.
    FillVisibleRows();
}

void C_QUOTE::DrawCell(int col, int row, const Rect& rect, const GridDrawState& state)
{
    if (grid)
        DrawCell(grid->GetCanvas(), col, row, rect, state);
}

void C_QUOTE::DrawCell(Canvas& canvas, int col, int row, const Rect& rect, const GridDrawState& state)
{
    // The caption row and the name column are fixed cells and are left to the grid.
    if (!grid || state.fixed)
        return;
    const std::int32_t r = row - 1;
    const std::int32_t k = ItemOfColumn(Columns(), col);
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = state.selected ? kSelectedColor : grid->Color();
    canvas.FillRect(rect);
    if (k < 0)
        return;
    const QString text = grid->Cell(col, row);
    const QByteArray latin = text.toLatin1();
    const double number = AtoF(latin.constData(), static_cast<std::size_t>(latin.size()));
    const bool haveRecord = r >= 0 && r < count;
    const QuoteColourClass cls = QUOTE_ITEM_CATALOGUE[k].colourClass;
    TColor colour = kPlainColor;
    // Prices are compared as stored numbers, not as cell texts. With a previous close of 50, 51 is
    // drawn red, 49 green and 50 white. The change column goes by the sign of its text.
    switch (cls) {
    case QuoteColourClass::Price:
        if (!text.isEmpty() && haveRecord) {
            const QUOTE_RECORD& rec = records[static_cast<std::size_t>(r)];
            if (rec.v[k] > rec.v[QI_PREV_CLOSE])
                colour = kHigherColor;
            else if (rec.v[k] < rec.v[QI_PREV_CLOSE])
                colour = kLowerColor;
        }
        break;
    case QuoteColourClass::Change:
        colour = !text.isEmpty() && number >= 0 ? kHigherColor : kLowerColor;
        break;
    case QuoteColourClass::Volume:
        colour = kVolumeColor;
        break;
    default:
        break;
    }
    canvas.Font.Color = colour;
    canvas.Font.Bold = true;
    if (text.isEmpty())
        return;
    // Zero volumes are shown; other zeros are left blank.
    if (cls == QuoteColourClass::Volume || number != 0)
        canvas.TextOut(rect.left, rect.top, text);
}

void C_QUOTE::ShowSelection(int row)
{
    if (!grid || count <= 0)
        return;
    const std::int32_t r = row - 1;
    if (r < 0 || r >= count)
        return;
    // In the China market the internal code starts with a market character, which is skipped for
    // display.
    const char* code = records[static_cast<std::size_t>(r)].code;
    if (China() && code[0] != '\0')
        ++code;
    const QString c = QString::fromLatin1(code);
    grid->SetHint(QString::fromUtf8(Pick(TextRule::G, kSelectionHint, Flags())) + c);
    // This replaces the caption of the name column. Layout rewrites the captions, which is why it
    // calls this method last.
    grid->SetCell(0, 0, QStringLiteral(" ") + c);
}

const STOCK_ENTRY* C_QUOTE::GetSelected()
{
    if (!grid || count <= 0)
        return nullptr;
    const std::int32_t r = grid->Row() - 1;
    if (r < 0 || r >= count)
        return nullptr;
    // The result points to a member that the next call overwrites, so the caller must copy what it
    // wants to keep.
    std::memcpy(selected.code, records[static_cast<std::size_t>(r)].code, sizeof selected.code);
    std::memcpy(selected.name, records[static_cast<std::size_t>(r)].name, sizeof selected.name);
    return &selected;
}

bool C_QUOTE::SaveCache()
{
    return WriteQuoteCache(DataDir(), windowNumber, records.data(), count);
}

void C_QUOTE::LoadCache()
{
    std::vector<QUOTE_RECORD> loaded;
    const QuoteCacheResult result = ReadQuoteCache(DataDir(), windowNumber, loaded);
    // Without a file the page stays as it is. Any other failure keeps the present records but
    // still redraws them.
    if (result == QuoteCacheResult::Missing)
        return;
    if (result == QuoteCacheResult::Loaded) {
        records = std::move(loaded);
        count = static_cast<std::int32_t>(records.size());
    }
    ResetRows();
    Layout();
}
