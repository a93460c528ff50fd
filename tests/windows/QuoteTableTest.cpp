// The quote table: visible rows and the request list, quote replies, cell
// colours and texts, the selection, and the per-window QUOTE cache, on the
// stock window's grid.
#include "charts/C_QUOTE.h"
#include "charts/QuoteCache.h"
#include "platform/Canvas.h"
#include "platform/StringGrid.h"
#include "store/CodeTables.h"
#include "support/RecordingCanvas.h"
#include "windows/StringGridTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Record i has code 1101 + i and name N<i>, so Entries(3) runs from 1101/N0 to 1103/N2; the tests
// below pick rows by this.
std::vector<STOCK_ENTRY> Entries(int n, const char* prefix = "")
{
    std::vector<STOCK_ENTRY> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::memset(&v[i], 0, sizeof v[i]);
        std::snprintf(v[i].code, sizeof v[i].code, "%s%d", prefix, 1101 + i);
        std::snprintf(v[i].name, sizeof v[i].name, "N%d", i);
    }
    return v;
}

// One reply record: code, then the 20 values in wire order
// (open, high, low, last, total volume, previous close, last volume, amount,
// bid 1, bid 1 vol, bid 2, bid 2 vol, bid 3, bid 3 vol, ask 1, ask 1 vol,
// ask 2, ask 2 vol, ask 3, ask 3 vol).
std::string Record(const std::string& code, const std::vector<std::string>& values)
{
    // The ';' closes the record, so records can be joined by plain concatenation: code "1102" with
    // "5" and "6" gives "1102,5,6;".
    std::string s = code;
    for (const std::string& v : values)
        s += "," + v;
    return s + ";";
}

// The last price and previous close are parameters because the change is worked out from them; the
// defaults give 101.5 - 100 = 1.5. The amount of 3000000000 is above 2147483647, so a 32-bit
// integer on its way would spoil it.
std::vector<std::string> FullValues(const std::string& last = "101.5", const std::string& prev = "100")
{
    return {"100.5", "102", "99.5", last, "12345", prev, "7", "3000000000",
            "101",   "11",  "100.5", "12", "100",  "13", "102", "14",
            "102.5", "15",  "103",  "16"};
}

// Engines are locals of the test bodies and die before these members, so a destructor that writes
// the cache still finds its flags and folder. Among the members, table goes before the grid it
// refers to.
class QuoteTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        flags = MODE_FLAGS{};
        grid = std::make_unique<StringGrid>();
        grid->resize(800, 2000); // room for more than 31 rows
        grid->show();
        table = std::make_unique<StringGridTable>(*grid);
        services.flags = &flags;
        services.dataDir = dir.path().toStdString();
    }
    std::unique_ptr<C_QUOTE> Make()
    {
        return std::make_unique<C_QUOTE>(*table, services);
    }
    void Feed(C_QUOTE& q, const std::string& payload) { q.OnPageData(payload.c_str(), payload.size()); }

    QTemporaryDir dir;
    MODE_FLAGS flags{};
    QuoteServices services;
    std::unique_ptr<StringGrid> grid;
    std::unique_ptr<StringGridTable> table;
};

// A height of 400 holds 22 whole rows of 18, and the expected 21 leaves one for the captions. A
// height below one row must give 0 and not -1, and a pitch of 0 must not be divided by.
TEST(QuoteVisibleRows, RowPitchAndLimit)
{
    // Client height 400, text height 14: row height 17, then the pitch 18.
    EXPECT_EQ(QuoteVisibleRows(400, 18), 21);
    EXPECT_EQ(QuoteVisibleRows(5000, 18), QUOTE_MAX_VISIBLE);
    EXPECT_EQ(QuoteVisibleRows(10, 18), 0);
    EXPECT_EQ(QuoteVisibleRows(100, 0), 0);
}

TEST(QuoteItemsTest, RecordLayoutAndFormats)
{
    QUOTE_RECORD r{};
    std::strcpy(r.code, "2330");
    std::strcpy(r.name, "AB");
    r.v[QI_LAST] = 12.345;
    // Negative zero would print as "-0" through a floating-point format; the volume has to read as
    // a plain 0.
    r.v[QI_LAST_VOLUME] = -0.0;
    r.v[QI_TOTAL_VOLUME] = 1234.9;
    r.v[QI_AMOUNT] = 3000000000.0; // beyond the 32-bit range
    MODE_FLAGS f{};
    EXPECT_EQ(FormatQuoteCell(r, QI_NAME, f), "AB");
    EXPECT_EQ(FormatQuoteCell(r, QI_LAST, f), "   12.35"); // "%8.2f"
    EXPECT_EQ(FormatQuoteCell(r, QI_LAST_VOLUME, f), "     0");
    EXPECT_EQ(FormatQuoteCell(r, QI_TOTAL_VOLUME, f), "    1234");
    EXPECT_EQ(FormatQuoteCell(r, QI_AMOUNT, f), "3000000000");
    EXPECT_EQ(FormatQuoteCell(r, 22, f), "");
    EXPECT_EQ(FormatQuoteCell(r, -1, f), "");
    // Converting a double outside the range of long long, or a NaN, is undefined in C++, so both
    // have to be caught first: too large becomes the maximum, NaN becomes 0.
    EXPECT_EQ(QuoteInteger(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(QuoteInteger(std::nan("")), 0);
}

TEST_F(QuoteTableTest, TallGridFormatsAndRequestsAtMost31Rows)
{
    auto q = Make();
    const auto list = Entries(50);
    q->SetStockList(list.data(), 50);
    EXPECT_EQ(q->Visible(), QUOTE_MAX_VISIBLE);
    EXPECT_TRUE(q->IsRequestNeeded());
    // 50 records and the caption row. Grid row r shows record r - 1, so the last formatted row,
    // 31, holds N30 and the rows below it stay blank.
    EXPECT_EQ(grid->RowCount(), 51);
    EXPECT_EQ(grid->Cell(0, 31).toStdString(), "N30");
    EXPECT_TRUE(grid->Cell(0, 32).isEmpty());
    EXPECT_TRUE(grid->Cell(1, 40).isEmpty());
    std::string expected;
    for (int i = 0; i < 31; ++i)
        expected += std::to_string(1101 + i) + ";";
    EXPECT_EQ(q->GetRequestList(), expected);
    // Captions in row 0, Big5 set outside the China market.
    EXPECT_EQ(grid->Cell(1, 0), QString::fromUtf8("  現價  "));
    EXPECT_EQ(grid->Cell(4, 0), QString::fromUtf8(" 成交量 "));
}

TEST_F(QuoteTableTest, EmptyListKeepsTwoRows)
{
    auto q = Make();
    q->SetStockList(nullptr, 0);
    // The caption row and one blank row remain. The blank row is no record, so the selection is
    // null, while the request list is an empty string and not a null pointer.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(q->GetSelected(), nullptr);
    EXPECT_STREQ(q->GetRequestList(), "");
}

TEST_F(QuoteTableTest, ReplyFillsVisibleRecordsInWireOrder)
{
    auto q = Make();
    const auto list = Entries(3);
    q->SetStockList(list.data(), 3);
    Feed(*q, Record("1102", FullValues()) + Record("9999", FullValues()));
    const QUOTE_RECORD& r = q->Records()[1];
    EXPECT_DOUBLE_EQ(r.v[QI_OPEN], 100.5);
    EXPECT_DOUBLE_EQ(r.v[QI_HIGH], 102);
    EXPECT_DOUBLE_EQ(r.v[QI_LOW], 99.5);
    EXPECT_DOUBLE_EQ(r.v[QI_LAST], 101.5);
    EXPECT_DOUBLE_EQ(r.v[QI_TOTAL_VOLUME], 12345);
    EXPECT_DOUBLE_EQ(r.v[QI_PREV_CLOSE], 100);
    EXPECT_DOUBLE_EQ(r.v[QI_LAST_VOLUME], 7);
    EXPECT_DOUBLE_EQ(r.v[QI_AMOUNT], 3000000000.0);
    EXPECT_DOUBLE_EQ(r.v[QI_ASK1], 102);
    EXPECT_DOUBLE_EQ(r.v[QI_ASK3_VOLUME], 16);
    EXPECT_DOUBLE_EQ(r.v[QI_CHANGE], 1.5);
    EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_LAST], 0);
    EXPECT_EQ(grid->Cell(1, 2).toStdString(), "  101.50");
    EXPECT_EQ(grid->Cell(2, 2).toStdString(), "    1.50");
}

// The change is preset to 9, which no reply here produces, so a reset to 0 can be told from a
// field left alone.
TEST_F(QuoteTableTest, ChangeRulesAndBadRecords)
{
    auto q = Make();
    const auto list = Entries(3);
    q->SetStockList(list.data(), 3);
    // A last price of 0 sets the change to 0.
    q->Records()[0].v[QI_CHANGE] = 9;
    Feed(*q, Record("1101", FullValues("0", "100")));
    EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_CHANGE], 0);
    // Fewer than 20 values: stored as far as they go, the change untouched.
    q->Records()[1].v[QI_CHANGE] = 9;
    std::vector<std::string> shortValues = FullValues();
    // Five values end with the total volume, so the previous close stays 0 and the change is not
    // worked out.
    shortValues.resize(5);
    Feed(*q, Record("1102", shortValues));
    EXPECT_DOUBLE_EQ(q->Records()[1].v[QI_LAST], 101.5);
    EXPECT_DOUBLE_EQ(q->Records()[1].v[QI_TOTAL_VOLUME], 12345);
    EXPECT_DOUBLE_EQ(q->Records()[1].v[QI_PREV_CLOSE], 0);
    EXPECT_DOUBLE_EQ(q->Records()[1].v[QI_CHANGE], 9);
    // A record not closed by ';', an over-long code and an empty payload change nothing.
    std::string open = Record("1103", FullValues());
    open.pop_back();
    Feed(*q, open);
    Feed(*q, Record(std::string(40, '1'), FullValues()));
    Feed(*q, "");
    q->OnPageData(nullptr, 10);
    EXPECT_DOUBLE_EQ(q->Records()[2].v[QI_LAST], 0);
}

TEST_F(QuoteTableTest, ScrollRebuildsRequestListAndReportsChangeOnce)
{
    auto q = Make();
    const auto list = Entries(50);
    q->SetStockList(list.data(), 50);
    // Row 0 holds the captions, so grid row 2 at the top makes record 1 the first visible one. The
    // result tells whether the visible range moved; the same row again gives false.
    EXPECT_TRUE(q->OnTopLeftChanged(2));
    EXPECT_EQ(q->Top(), 1);
    EXPECT_EQ(std::string(q->GetRequestList()).substr(0, 5), "1102;");
    EXPECT_EQ(grid->Cell(0, 2).toStdString(), "N1");
    EXPECT_TRUE(grid->Cell(0, 1).isEmpty());
    EXPECT_FALSE(q->OnTopLeftChanged(2));
    // Codes scrolled out are no longer filled by replies.
    Feed(*q, Record("1101", FullValues()));
    EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_LAST], 0);
}

TEST_F(QuoteTableTest, RequestListStaysWithinTheRequestFrame)
{
    auto q = Make();
    const auto list = Entries(40, "99999999999"); // 15-character codes
    q->SetStockList(list.data(), 40);
    // Each code takes 16 characters with its ';'. The list may stop early to fit the frame, but
    // only between codes: one cut short would ask for another stock.
    const std::string requested = q->GetRequestList();
    EXPECT_LE(requested.size(), QUOTE_REQUEST_LIST_MAX);
    EXPECT_EQ(requested.size() % 16, 0u); // whole codes only
    EXPECT_EQ(requested.substr(0, 16), "999999999991101;");
}

TEST_F(QuoteTableTest, IndexFuturesGoOutInServerFormAndComeBack)
{
    auto q = Make();
    std::vector<STOCK_ENTRY> list(1);
    std::memset(&list[0], 0, sizeof list[0]);
    std::strcpy(list[0].code, "A000");
    q->SetStockList(list.data(), 1);
    std::string server = "A000";
    // Rewrites the string in place, so the expected form comes from the conversion itself. The
    // reply carries that form, and the engine must turn it back to find A000.
    InternalToServerCode(server, flags);
    EXPECT_EQ(q->GetRequestList(), server + ";");
    Feed(*q, Record(server, FullValues()));
    EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_LAST], 101.5);
}

// One drawing case for the item shown in column 1. Colours are in the Windows order 0x00BBGGRR, so
// 0x0000FF is red and 0x00FFFF yellow; colour is not looked at when drawn is false.
struct CellCase {
    const char* label;
    std::int32_t item;
    double value;
    double previousClose;
    bool drawn;
    TColor colour;
};

TEST_F(QuoteTableTest, CellColoursAndZeroRules)
{
    const CellCase cases[] = {
        {"price above close is red", QI_LAST, 101, 100, true, 0x0000FF},
        {"price below close is green", QI_LAST, 99, 100, true, 0x00FF00},
        {"price equal to close is white", QI_LAST, 100, 100, true, 0xFFFFFF},
        {"price 0 is not drawn", QI_LAST, 0, 100, false, 0},
        {"zero last volume is drawn", QI_LAST_VOLUME, 0, 100, true, 0x00FFFF},
        {"change below 0 is green", QI_CHANGE, -1, 100, true, 0x00FF00},
        {"change above 0 is red", QI_CHANGE, 1, 100, true, 0x0000FF},
        {"amount is white", QI_AMOUNT, 5, 100, true, 0xFFFFFF},
        {"previous close 0 is not drawn", QI_PREV_CLOSE, 0, 0, false, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Column 1 shows the item of the case.
        services.columns = [item = c.item] {
            QuoteColumnsView v;
            v.ColumnItem[1] = item;
            return v;
        };
        auto q = Make();
        const auto list = Entries(1);
        q->SetStockList(list.data(), 1);
        q->Records()[0].v[c.item] = c.value;
        // For the previous close itself, the value under test is already in that field and must
        // not be overwritten.
        if (c.item != QI_PREV_CLOSE)
            q->Records()[0].v[QI_PREV_CLOSE] = c.previousClose;
        q->FillVisibleRows();
        RecordingCanvas canvas;
        GridDrawState state;
        const Rect rect{10, 20, 90, 38};
        q->DrawCell(canvas, 1, 1, rect, state);
        const auto fills = canvas.CallsOf(CanvasOp::FillRect);
        // The black background is painted even when no text follows, so a price that falls to 0
        // leaves none of its old text behind.
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.Color, 0x000000u);
        const auto texts = canvas.CallsOf(CanvasOp::TextOut);
        if (!c.drawn) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.Color, c.colour);
        EXPECT_TRUE(texts[0].font.Bold);
        EXPECT_EQ(texts[0].points[0], (Point{10, 20}));
        if (c.item == QI_LAST_VOLUME) {
            EXPECT_EQ(texts[0].text.toStdString(), "     0");
        }
    }
}

TEST_F(QuoteTableTest, SelectedCellIsNavyAndFixedCellsAreLeftAlone)
{
    auto q = Make();
    const auto list = Entries(2);
    q->SetStockList(list.data(), 2);
    RecordingCanvas canvas;
    GridDrawState state;
    state.selected = true;
    q->DrawCell(canvas, 1, 1, Rect{0, 0, 10, 10}, state);
    ASSERT_FALSE(canvas.CallsOf(CanvasOp::FillRect).empty());
    EXPECT_EQ(canvas.CallsOf(CanvasOp::FillRect)[0].brush.Color, 0x800000u);
    // The selected flag is still set when fixed is added, so fixed has to win. Without clearing,
    // the fill of the first draw would be counted here.
    canvas.ClearCalls();
    state.fixed = true;
    q->DrawCell(canvas, 0, 1, Rect{0, 0, 10, 10}, state);
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(QuoteTableTest, SelectionHintAndCornerCell)
{
    auto q = Make();
    const auto list = Entries(2);
    q->SetStockList(list.data(), 2);
    // The argument is a grid row, so 2 means record 1, code 1102. The code also goes into the
    // corner cell, behind a space.
    q->ShowSelection(2);
    EXPECT_EQ(grid->Hint(), QString::fromUtf8("目前選取股票代號為 1102"));
    EXPECT_EQ(grid->Cell(0, 0).toStdString(), " 1102");
    grid->SetRow(2);
    const STOCK_ENTRY* e = q->GetSelected();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->code, "1102");
    EXPECT_STREQ(e->name, "N1");

    flags.ChinaMarket = 1;
    flags.GbTexts = 1;
    auto china = Make();
    std::vector<STOCK_ENTRY> cn(1);
    std::memset(&cn[0], 0, sizeof cn[0]);
    // In the China market the hint leaves out the leading digit: 0600000 appears as 600000. This
    // engine also rewrites the captions of the grid it shares with q.
    std::strcpy(cn[0].code, "0600000");
    china->SetStockList(cn.data(), 1);
    china->ShowSelection(1);
    EXPECT_EQ(grid->Hint(), QString::fromUtf8("目前选取股票代号为 600000"));
    EXPECT_EQ(grid->Cell(1, 0), QString::fromUtf8("  现价  "));
}

// Codes from QUOTE/WIN<n> went into the request list unchecked: a ';' in one
// split the list the server reads.
TEST_F(QuoteTableTest, CachedCodeFaultCodesFromTheFileAreChecked)
{
    std::vector<QUOTE_RECORD> records(3);
    std::strcpy(records[0].code, "2330");
    std::strcpy(records[1].code, "11;22");
    std::strcpy(records[1].name, "bad");
    std::strcpy(records[2].code, "1101");
    ASSERT_TRUE(WriteQuoteCache(dir.path().toStdString(), 1, records.data(), 3));
    auto q = Make();
    q->SetWindowNumber(1);
    q->LoadCache();
    // The bad record is emptied but keeps its place, so the rows after it do not move up. The
    // request list skips an empty code, which would otherwise leave a bare ';'.
    ASSERT_EQ(q->Count(), 3);
    EXPECT_STREQ(q->Records()[1].code, "");
    EXPECT_STREQ(q->Records()[1].name, "");
    EXPECT_EQ(std::string(q->GetRequestList()), "2330;1101;");
}

TEST_F(QuoteTableTest, FiveWindowsKeepFiveCacheFiles)
{
    for (int w = 0; w < 5; ++w) {
        auto q = Make();
        q->SetWindowNumber(w);
        // The count w + 1 and the price 10 + w mark the file as this window's own. All five are
        // written before the first is read back, so a shared file would show.
        const auto list = Entries(w + 1);
        q->SetStockList(list.data(), w + 1);
        q->Records()[0].v[QI_LAST] = 10 + w;
        // A direct call writes the file although flags.SaveCaches is 0; that flag governs the
        // destructor.
        ASSERT_TRUE(q->SaveCache());
    }
    for (int w = 0; w < 5; ++w) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("QUOTE/WIN%1").arg(w))));
        auto q = Make();
        q->SetWindowNumber(w);
        q->LoadCache();
        ASSERT_EQ(q->Count(), w + 1);
        EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_LAST], 10 + w);
        EXPECT_EQ(grid->RowCount(), w + 2);
    }
}

TEST_F(QuoteTableTest, DestructorWritesCacheOnlyWhenCachingIsOn)
{
    const auto list = Entries(2);
    {
        auto q = Make();
        q->SetWindowNumber(3);
        q->SetStockList(list.data(), 2);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("QUOTE/WIN3"))));
    flags.SaveCaches = 1;
    {
        auto q = Make();
        q->SetWindowNumber(3);
        q->SetStockList(list.data(), 2);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("QUOTE/WIN3"))));
    // Offline, the window number loads the file.
    flags.SaveCaches = 0;
    flags.Offline = 1;
    auto q = Make();
    q->SetWindowNumber(3);
    EXPECT_EQ(q->Count(), 2);
}

TEST_F(QuoteTableTest, BadCacheFilesKeepTheRecords)
{
    auto q = Make();
    const auto list = Entries(4);
    q->SetStockList(list.data(), 4);
    q->Records()[0].v[QI_LAST] = 55;
    QUOTE_RECORD one{};
    std::strcpy(one.code, "9999");
    std::vector<unsigned char> good = SerializeQuoteCache(&one, 1);

    // f closes the file as it goes out of scope, so the bytes are written before LoadCache opens
    // it. A failed ASSERT here leaves the lambda, not the test.
    auto write = [&](const std::vector<unsigned char>& bytes) {
        QDir().mkpath(dir.filePath(QStringLiteral("QUOTE")));
        QFile f(dir.filePath(QStringLiteral("QUOTE/WIN0")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    };
    struct Bad {
        const char* label;
        std::vector<unsigned char> bytes;
    };
    std::vector<Bad> bad;
    {
        auto v = good;
        const double other = 1.02;
        // The file starts with the version as an 8-byte double, followed at offset 8 by a 4-byte
        // record count.
        std::memcpy(v.data(), &other, 8);
        bad.push_back({"another version", v});
    }
    {
        auto v = good;
        v.pop_back();
        bad.push_back({"one byte short", v});
    }
    {
        auto v = good;
        // With a count of 2147483647, count times record size does not fit in 32 bits, so a size
        // check done in int could pass by wrapping round.
        const std::int32_t huge = 0x7FFFFFFF;
        std::memcpy(v.data() + 8, &huge, 4);
        bad.push_back({"over-long count", v});
    }
    {
        auto v = good;
        const std::int32_t negative = -1;
        std::memcpy(v.data() + 8, &negative, 4);
        bad.push_back({"negative count", v});
    }
    // Seven bytes do not even hold the version, so the length must be checked before anything is
    // read.
    bad.push_back({"shorter than the header", std::vector<unsigned char>(good.begin(), good.begin() + 7)});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.label);
        write(b.bytes);
        q->LoadCache();
        EXPECT_EQ(q->Count(), 4);
        EXPECT_DOUBLE_EQ(q->Records()[0].v[QI_LAST], 55);
        EXPECT_EQ(grid->Row(), 1);
    }
    // A missing file changes nothing.
    QFile::remove(dir.filePath(QStringLiteral("QUOTE/WIN0")));
    q->LoadCache();
    EXPECT_EQ(q->Count(), 4);
    // The good file replaces the records, with its texts NUL-terminated.
    std::memset(one.name, 'x', sizeof one.name);
    write(SerializeQuoteCache(&one, 1));
    q->LoadCache();
    ASSERT_EQ(q->Count(), 1);
    EXPECT_STREQ(q->Records()[0].code, "9999");
    EXPECT_EQ(std::strlen(q->Records()[0].name), 15u);
}

// The window's grid may go before the engine: the table then reads as absent
// and the engine leaves it alone, keeping its records.
TEST_F(QuoteTableTest, AGoneGridIsLeftAlone)
{
    auto q = Make();
    const std::vector<STOCK_ENTRY> list = Entries(3);
    q->SetStockList(list.data(), 3);
    ASSERT_TRUE(table->Present());
    ASSERT_NE(q->GetSelected(), nullptr);
    // table was built on a reference to this grid, so Present must turn false by itself; the calls
    // below would otherwise reach a destroyed object.
    grid.reset();
    EXPECT_FALSE(table->Present());
    table->SetOnDrawCell(nullptr);
    q->Layout();
    Feed(*q, "1101,10,10,10,10,11,100,1,0,0,0,0,0,0,0,0,0,0,0,0,0;");
    EXPECT_EQ(q->GetSelected(), nullptr);
    EXPECT_EQ(q->Count(), 3);
    // This overload is given no canvas, and the grid is gone. Returning without a crash is the
    // whole check.
    q->DrawCell(1, 1, Rect{0, 0, 10, 10}, GridDrawState{});
}

} // namespace
