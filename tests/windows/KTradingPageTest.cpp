// The decision-record page on real widgets (offscreen), as the stock window
// builds it: rows newest first, marks, statuses, the back-test through the
// page, the stored method, the messages and the DAY cache.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "charts/C_K_TRADING.h"
#include "charts/DayCache.h"
#include "charts/TradingTable.h"
#include "charts/PagePayloads.h"
#include "platform/LegacyText.h"
#include "platform/StringGrid.h"
#include "windows/TradingPageWidgets.h"

namespace {


// Builds one bar as the server would send it. The text d serves as both decision and navigation,
// so the two price columns of a row show the same figure. The time keeps its default here, and
// OneTradeBars sets it afterwards.
WireBar Wire(double o, double h, double l, double c, const char* d, const char* signal = "")
{
    WireBar b;
    b.open = o;
    b.high = h;
    b.low = l;
    b.close = c;
    b.decision = d;
    b.navigation = d;
    b.signal = signal;
    return b;
}

// Eleven bars whose server letters give the marks 'B' on bar 5 and 'S' on bar
// 9 (the 'S' on bar 0 only sets the position state), dated a day apart, and
// the prediction bar last.
std::vector<WireBar> OneTradeBars()
{
    // The other bars are flat at 50 with no signal, so in a test on this list the trade's figures
    // come from bars 5 and 9 alone.
    std::vector<WireBar> bars(11, Wire(50, 51, 49, 50, "50"));
    bars[0].signal = "S";
    bars[5] = Wire(52, 53, 51.5, 52.8, "52.34", "B");
    bars[9] = Wire(54, 56, 54, 55, "55", "S");
    // Times are Unix seconds, 86400 to a day: bar 0 is dated 23/11/14, bar 5 falls on 23/11/19 and
    // bar 6 on 23/11/20, the dates the tests look for.
    for (int i = 0; i < 11; ++i)
        bars[static_cast<std::size_t>(i)].time = 1700000000 + 86400 * i;
    bars[10].time = 0;
    return bars;
}

// Holds the widgets, flags and stored method that the page works on, while the page itself is made
// by Make, so a test can set flags and stored first. The page reports back through the grid's
// cells, the combo and the list of writes.
class KTradingPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        page.resize(800, 600);
        flags = MODE_FLAGS{};
    }

    // The page gets the address of flags and callbacks into the fixture, not copies of their
    // values. A flag changed after Make therefore still counts, as LayoutAndStockLabel relies on
    // with ChinaMarket.
    TradingServices Services()
    {
        TradingServices s;
        // Acts as the stock table: these four codes exist and others, such as 9999, do not. The
        // name is copied into a buffer of 16 characters, so a longer name put here must leave room
        // for the terminating zero.
        s.findStockName = [](const char* code, char name[16]) {
            if (std::strcmp(code, "2330") == 0 || std::strcmp(code, "2317") == 0 || std::strcmp(code, "A010") == 0 ||
                std::strcmp(code, "123") == 0) {
                std::strcpy(name, "Name");
                return true;
            }
            return false;
        };
        s.dataDir = dir.path().toStdString();
        s.flags = &flags;
        s.readGainCalcMode = [this]() { return stored; };
        // Writes are only recorded and never copied into stored. A page made later in the same
        // test starts again from the method the test set, not from the last one chosen.
        s.writeGainCalcMode = [this](const std::string& v) { writes.push_back(v); };
        return s;
    }

    // The new page is constructed before the assignment destroys the old one, so a test that makes
    // a second page calls engine.reset() first; otherwise both would be attached to the same
    // widgets for a moment. The returned reference is valid only until that reset.
    C_K_TRADING& Make()
    {
        engine = std::make_unique<TradingPageWidgets>(grid, combo, stockLabel, methodLabel, page, Services());
        return engine->Engine();
    }

    // Sends the two messages in the order the page needs: the bars first, then the profit message
    // that sets off the computation. Profit is 100 and the rate 5, which the DAY file test reads
    // back.
    void Feed(C_K_TRADING& t, const std::string& code, const std::vector<WireBar>& bars)
    {
        const std::string p = DayPayloadOf(code, bars);
        t.OnPageData(p.data(), p.size(), code.c_str());
        const std::string profit = code + ",100,5;";
        t.OnProfitMessage(profit.data(), profit.size());
    }

    std::string Cell(int col, int row) { return grid.Cell(col, row).toStdString(); }

    // The order of the members matters. They are destroyed from last to first, so the engine goes
    // before the widgets and flags it uses, and the child widgets go before page, which would
    // otherwise try to delete them as its own children.
    QTemporaryDir dir;
    QWidget page;
    StringGrid grid{&page};
    QComboBox combo{&page};
    QLabel stockLabel{&page};
    QLabel methodLabel{&page};
    MODE_FLAGS flags{};
    std::optional<std::string> stored;
    std::vector<std::string> writes;
    std::unique_ptr<TradingPageWidgets> engine;
};

} // namespace

TEST_F(KTradingPage, ConstructionCaptionsItemsAndDefaults)
{
    C_K_TRADING& t = Make();
    // Before any data the page stands at 30 bars, which with the heading row makes 31 grid rows.
    // Other tests use this 30 as the sign that a payload was dropped.
    EXPECT_EQ(t.BarCount(), 30);
    EXPECT_EQ(grid.RowCount(), 31);
    EXPECT_EQ(grid.ColCount(), 10);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_TRUE(grid.Options().RowSelect);
    EXPECT_FALSE(grid.Options().HorzLine);
    EXPECT_EQ(grid.Color(), 0x000000u);
    EXPECT_EQ(Cell(0, 0), "  日  期  ");
    EXPECT_EQ(Cell(1, 0), "(總)獲利");
    EXPECT_EQ(Cell(8, 0), " 狀  態 ");
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0).toStdString(), "1.以決策或開盤價買賣10張,買進量分別為7,2,1,賣出訊息時全數賣出");
    EXPECT_EQ(combo.currentIndex(), 0); // nothing stored: the first method
    EXPECT_EQ(methodLabel.text().toStdString(), "計算方式(&C):");
    EXPECT_EQ(methodLabel.buddy(), &combo);
    EXPECT_FALSE(t.Computed());
    EXPECT_TRUE(writes.empty()); // setting the stored index runs no back-test
}

TEST_F(KTradingPage, ChinaTexts)
{
    // Set before Make because the captions and combo items checked here are written during
    // construction.
    flags.ChinaMarket = 1;
    Make();
    EXPECT_EQ(Cell(1, 0), "(总)获利");
    EXPECT_EQ(combo.itemText(5).toStdString(), "6.以中间价买卖10手,买进讯息时全数买进,卖出讯息时全数卖出");
    EXPECT_EQ(methodLabel.text().toStdString(), "计算方式(&C):");
}

TEST_F(KTradingPage, StoredMethodRestoredAndValidated)
{
    // The six methods have indexes 0 to 5. A number outside them, even one too large for 32 bits,
    // selects nothing (-1), whereas text that is no number reads as 0 and selects the first
    // method, as does an absent value.
    struct Case {
        std::optional<std::string> stored;
        int index;
    } cases[] = {{std::nullopt, 0}, {"2", 2}, {"5", 5}, {"6", -1}, {"-1", -1}, {"99999999999", -1}, {"x", 0}};
    for (const Case& c : cases) {
        stored = c.stored;
        Make();
        EXPECT_EQ(combo.currentIndex(), c.index) << (c.stored ? *c.stored : "(none)");
        engine.reset();
    }
}

TEST_F(KTradingPage, RowsNewestFirstWithMarksStatusesAndBacktest)
{
    stored = "2";
    C_K_TRADING& t = Make();
    // With 11 bars, bar j stands in row 11 - j: the buy on bar 5 is in row 6 and the sale on bar 9
    // in row 2.
    Feed(t, "2330", OneTradeBars());
    ASSERT_TRUE(t.Computed());
    ASSERT_EQ(t.BarCount(), 11);
    EXPECT_EQ(grid.RowCount(), 12);
    EXPECT_EQ(t.Bars()[5].mark, 'B');
    EXPECT_EQ(t.Bars()[9].mark, 'S');
    EXPECT_EQ(t.Bars()[0].mark, ' ');

    // Row 1 is the prediction bar, row 11 the oldest.
    EXPECT_EQ(Cell(0, 1), "今日/明日 ");
    EXPECT_EQ(Cell(0, 11), "23/11/14");
    EXPECT_EQ(Cell(0, 6), "23/11/19");
    EXPECT_EQ(Cell(6, 6), "   52.34");
    EXPECT_EQ(Cell(7, 6), "   52.34");
    EXPECT_EQ(Cell(8, 6), "中多短多");
    EXPECT_EQ(Cell(8, 11), "中多短多");
    // storage figures 0: (52.8 - 52.34) / 52.8 x 100
    EXPECT_EQ(Cell(9, 6), "  0.87");

    // Method 2: one trade of 10 lots.
    EXPECT_EQ(Cell(2, 6), "   52.00");
    EXPECT_EQ(Cell(3, 6), "  10");
    EXPECT_EQ(Cell(4, 2), "   55.00");
    EXPECT_EQ(Cell(5, 2), "  10");
    // The gain is net of costs and comes to 2683 a lot, so 10 lots give 26830. Column 1 carries
    // the running total, which is why the prediction row above shows the same sum.
    EXPECT_EQ(Cell(1, 2), "   26830");
    EXPECT_EQ(Cell(1, 1), "   26830");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), "2");
}

TEST_F(KTradingPage, ComboChoiceRecomputesAndStoresMethod)
{
    std::vector<WireBar> bars = OneTradeBars();
    stored = "2";
    C_K_TRADING& t = Make();
    Feed(t, "2330", bars);
    // The feed has already run a back-test and stored its method, so the list is emptied to count
    // the write of the choice alone.
    writes.clear();
    combo.setCurrentIndex(0);
    // Qt emits activated only when the user picks an item, not on setCurrentIndex, so the signal
    // is sent by hand.
    emit combo.activated(0);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "0");
    // Method 0 buys 7, 2 and 1 lots on successive buy signals. These bars hold a single 'B', so 7
    // lots are bought and the same 7 are sold on bar 9.
    EXPECT_EQ(Cell(3, 6), "   7");
    EXPECT_EQ(Cell(5, 2), "   7");

    // No selection: only the registry value is written, the cells stay.
    combo.setCurrentIndex(-1);
    emit combo.activated(-1);
    EXPECT_EQ(writes.back(), "-1");
    EXPECT_EQ(Cell(3, 6), "   7");
}

TEST_F(KTradingPage, NotComputedWritesOnlyTheMethod)
{
    C_K_TRADING& t = Make();
    const std::string p = DayPayloadOf("2330", OneTradeBars());
    // Bars without the profit message leave the page uncomputed. CalcGain then still stores the
    // method but fills no gain cell.
    t.OnPageData(p.data(), p.size(), "2330");
    t.CalcGain();
    EXPECT_EQ(writes, std::vector<std::string>{"0"});
    EXPECT_EQ(Cell(1, 1), "");
}

// A new stock's bars without a close (a payload cut short) must not show the
// previous stock's rows: their date, prices and status are emptied.
TEST_F(KTradingPage, StaleRowsOfCloseZeroBarsAreEmptied)
{
    C_K_TRADING& t = Make();
    Feed(t, "2330", OneTradeBars());
    // Row 5 is bar 6, filled by the first stock. Without this check the empty cells below could
    // merely mean that the row had never been written.
    ASSERT_EQ(Cell(0, 5), "23/11/20");

    std::vector<WireBar> other = OneTradeBars();
    std::string p = DayPayloadOf("2317", other);
    p.resize(p.size() / 2); // bars 5.. never arrive
    t.OnPageData(p.data(), p.size(), "2317");
    const std::string profit = "2317,1,1;";
    t.OnProfitMessage(profit.data(), profit.size());
    ASSERT_TRUE(t.Computed());
    EXPECT_EQ(t.Bars()[6].close, 0);
    for (int col : {0, 6, 7, 8, 9})
        EXPECT_EQ(Cell(col, 11 - 6), "") << col;
    // Bar 0 arrived in the first half of the payload, so its row is filled as usual; only rows of
    // bars without a close are emptied.
    EXPECT_EQ(Cell(0, 11), "23/11/14");
}

TEST_F(KTradingPage, MessagesForOtherStocksAreDropped)
{
    C_K_TRADING& t = Make();
    const std::string p = DayPayloadOf("2330", OneTradeBars());
    // The third argument names the stock the window shows. A payload of another code is dropped
    // even though both codes are in the stock table.
    t.OnPageData(p.data(), p.size(), "2317"); // another window's stock
    EXPECT_EQ(t.BarCount(), 30);
    const std::string unknown = DayPayloadOf("9999", OneTradeBars());
    t.OnPageData(unknown.data(), unknown.size(), nullptr); // not in the stock table
    EXPECT_EQ(t.BarCount(), 30);

    // With no filter given, being in the stock table is enough, so the same payload is now taken.
    t.OnPageData(p.data(), p.size(), nullptr);
    EXPECT_EQ(t.BarCount(), 11);
    // Three messages that must not count as the profit: another stock's, an empty one, and one
    // with a single figure where two are needed. The computation waits for the complete message
    // that follows.
    t.OnProfitMessage("2317,1,1;", 9);
    t.OnProfitMessage("", 0);
    t.OnProfitMessage("2330,1;", 7);
    EXPECT_FALSE(t.Computed());
    t.OnProfitMessage("2330,7,3;", 9);
    EXPECT_TRUE(t.Computed());
    EXPECT_EQ(t.Profit(), 7);
    EXPECT_EQ(t.ProfitRate(), 3);
}

TEST_F(KTradingPage, FlowRecordsFillBars)
{
    C_K_TRADING& t = Make();
    const std::string p = DayPayloadOf("2330", OneTradeBars());
    t.OnPageData(p.data(), p.size(), nullptr);
    // After the code, each record ends with ';' and belongs to the bar of the same index. The
    // first value goes to classEnergy[0] and the fifth, here 10, to storageEnergy. A record of one
    // value, as in the loop below, leaves classEnergy[1] at 0.
    std::string flow = "2330;1,2,3,4,10,4,2;";
    for (int i = 1; i < 11; ++i)
        flow += "5;";
    flow += "6,6,6,6,6,6,6;"; // index 11: past the bars, ignored
    t.OnFlowMessage(flow.data(), flow.size());
    EXPECT_EQ(t.Bars()[0].classEnergy[0], 1);
    EXPECT_EQ(t.Bars()[0].storageEnergy, 10);
    EXPECT_EQ(t.Bars()[1].classEnergy[0], 5);
    EXPECT_EQ(t.Bars()[1].classEnergy[1], 0);
    EXPECT_EQ(t.Bars()[10].classEnergy[0], 5);

    // Another stock's flow must leave the bars as they are: a 9 in bar 0 would mean the code was
    // not compared.
    t.OnFlowMessage("2317;9,9;", 9);
    EXPECT_EQ(t.Bars()[0].classEnergy[0], 1);
}

// The day chart reads the same payloads with the same reader but reads a
// non-finite price as 0 and leaves an unended last energy record out.
TEST_F(KTradingPage, PricesAreKeptAsSentAndAnUnendedFlowRecordIsTaken)
{
    C_K_TRADING& t = Make();
    std::vector<WireBar> bars = OneTradeBars();
    // Set in the bars before the payload is made, so both values travel through the text form and
    // the reader, as a server's would.
    bars[0].open = std::numeric_limits<double>::quiet_NaN();
    bars[0].close = std::numeric_limits<double>::infinity();
    const std::string p = DayPayloadOf("2330", bars);
    t.OnPageData(p.data(), p.size(), nullptr);
    EXPECT_TRUE(std::isnan(t.Bars()[0].open));
    EXPECT_TRUE(std::isinf(t.Bars()[0].close));
    const std::string flow = "2330;1,1,1,1,1,1,1;2,2,2,2,2,2,2";
    t.OnFlowMessage(flow.data(), flow.size());
    EXPECT_EQ(t.Bars()[0].classEnergy[0], 1);
    EXPECT_EQ(t.Bars()[1].classEnergy[0], 2);
}

TEST_F(KTradingPage, ProfitMessageWritesDayFileWithTwoDigitYears)
{
    // Must be on before Feed, since the file is written while the profit message is handled.
    flags.SaveCaches = 1;
    C_K_TRADING& t = Make();
    Feed(t, "2330", OneTradeBars());
    const QString path = dir.filePath(QStringLiteral("DAY/2330"));
    ASSERT_TRUE(QFileInfo::exists(path));
    // The file is a header of 16 bytes and then 168 bytes for each bar, so 11 bars make 1864
    // bytes.
    EXPECT_EQ(QFileInfo(path).size(), 16 + 168 * 11);

    DayCacheContents contents;
    ASSERT_TRUE(ReadDayCache(dir.path().toStdString(), "2330", contents));
    EXPECT_EQ(contents.profit, 100);
    EXPECT_EQ(contents.profitRate, 5);
    ASSERT_EQ(contents.bars.size(), 11u);
    EXPECT_STREQ(contents.bars[0].dateText, "23/11/14");

    // Loaded back offline into a fresh page: the same table.
    engine.reset();
    C_K_TRADING& u = Make();
    u.Clear();
    // Loading from the file computes at once; no profit message is needed, as the profit and rate
    // are stored in the file.
    u.LoadCache("2330");
    EXPECT_TRUE(u.Computed());
    EXPECT_EQ(u.BarCount(), 11);
    // At the 2683 a lot of this trade, 7 lots give 18781, and method 2 below brings the 10 lots
    // back to 26830.
    EXPECT_EQ(Cell(1, 1), "   18781"); // method 0 from the (empty) store: 7 lots
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(Cell(1, 1), "   26830");
}

TEST_F(KTradingPage, NoDayFileWithoutCachingOrForOtherBars)
{
    C_K_TRADING& t = Make();
    Feed(t, "2330", OneTradeBars());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("DAY/2330"))));
    // After Clear the page holds one empty bar that was not received for the code.
    flags.SaveCaches = 1;
    t.Clear();
    EXPECT_FALSE(t.SaveCache());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("DAY/2330"))));
}

TEST_F(KTradingPage, CacheFilesAcceptedOnlyWhole)
{
    // The files are written with QFile, which creates no folders, so DAY has to exist first.
    QDir(dir.path()).mkpath(QStringLiteral("DAY"));
    // Thirty bars give a count that cannot be mistaken for the single empty bar Clear leaves,
    // which is what remains when a file is refused.
    std::vector<K_DAY_BAR> bars(30);
    std::memset(bars.data(), 0, bars.size() * sizeof(K_DAY_BAR));
    // The prices must not be zero, because a bar with close 0 counts as one without data.
    for (K_DAY_BAR& b : bars)
        b.close = b.open = b.high = b.low = b.decision = b.navigation = 50;
    const std::vector<unsigned char> good = SerializeDayCache(1, 2, bars.data(), 30);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::int32_t barCount;
    } cases[] = {
        {"whole", good, 30},
        {"no bars", SerializeDayCache(1, 2, nullptr, 0), 1},
        {"one bar", SerializeDayCache(1, 2, bars.data(), 1), 1},
        {"one byte more", [&] { auto b = good; b.push_back(0); return b; }(), 1},
        {"ten bytes", std::vector<unsigned char>(good.begin(), good.begin() + 10), 1},
        {"version 1.03", [&] { auto b = good; double v = 1.03; std::memcpy(b.data(), &v, 8); return b; }(), 1},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QStringLiteral("DAY/2330")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<qint64>(c.bytes.size()));
        // Closed before the page loads it, so that the buffered bytes are on disk.
        f.close();
        C_K_TRADING& t = Make();
        t.Clear();
        t.LoadCache("2330");
        EXPECT_EQ(t.BarCount(), c.barCount) << c.what;
        // A refused file does not stop the computation for a known code; the page then computes on
        // its one empty bar.
        EXPECT_TRUE(t.Computed()) << c.what;
        engine.reset();
    }
}

// Offline, a code that is not in the stock table ends the load: its file is
// not read and nothing is computed.
TEST_F(KTradingPage, LoadCacheOfAnUnknownCodeReadsNoFileAndComputesNothing)
{
    std::vector<K_DAY_BAR> bars(11);
    std::memset(bars.data(), 0, bars.size() * sizeof(K_DAY_BAR));
    for (K_DAY_BAR& b : bars)
        b.close = b.open = b.high = b.low = b.decision = b.navigation = 50;
    // The file is whole and carries profit 3, so only the unknown code can be the reason that the
    // page still shows a profit of 0 and one bar.
    ASSERT_TRUE(WriteDayCache(dir.path().toStdString(), "9999", 3, 4, bars.data(), 11));
    C_K_TRADING& t = Make();
    t.Clear();
    writes.clear();
    t.LoadCache("9999");
    EXPECT_EQ(t.BarCount(), 1);
    EXPECT_EQ(t.Bars()[0].close, 0);
    EXPECT_EQ(t.Profit(), 0);
    EXPECT_TRUE(writes.empty()) << "no computation, so no back-test";
    EXPECT_TRUE(Cell(0, 1).empty());
}

TEST_F(KTradingPage, OfflineIndexFutureTradesAsFuture)
{
    QDir(dir.path()).mkpath(QStringLiteral("DAY"));
    std::vector<K_DAY_BAR> bars(11);
    std::memset(bars.data(), 0, bars.size() * sizeof(K_DAY_BAR));
    for (K_DAY_BAR& b : bars) {
        b.open = 17000;
        b.high = 17100;
        b.low = 16900;
        b.close = 17050;
        b.decision = 17020;
        b.navigation = 17000;
    }
    // The 'S' on bar 0 sets the position state, as in OneTradeBars, so that the 'B' on bar 3
    // becomes a mark. No sell signal follows, so the position is closed on bar 9, the last before
    // the prediction bar, at its close. The marks are left zero in the file and are worked out on
    // loading.
    bars[0].serverSignal[0] = 'S';
    bars[3].serverSignal[0] = 'B';
    ASSERT_TRUE(WriteDayCache(dir.path().toStdString(), "A010", 0, 0, bars.data(), 11));
    stored = "2";
    C_K_TRADING& t = Make();
    t.Clear();
    t.LoadCache("A010");
    EXPECT_TRUE(t.Futures());
    ASSERT_EQ(t.Bars()[3].mark, 'B');
    // Bar 3 (row 8) buys 10 contracts at 17020 with lot 50; bar 9 (row 2)
    // closes them at 17050: (30 x 500 - 4000) - 0.00025 x (8525000 + 8510000)
    EXPECT_EQ(Cell(2, 8), "17020.00");
    // In numbers, 15000 - 4000 = 11000, less 0.00025 x 17035000 = 4258.75, leaves 6741.25, shown
    // without its fraction.
    EXPECT_EQ(Cell(1, 2), "    6741");
}

TEST_F(KTradingPage, LayoutAndStockLabel)
{
    C_K_TRADING& t = Make();
    t.SetFontSize(9);
    t.SetStock("2330", "Name");
    t.Layout();
    EXPECT_EQ(stockLabel.text().toStdString(), "2330 Name");
    // The stock label ends at the right edge of the 800 wide page. The method label and combo
    // share the line below it, and the grid starts 2 pixels under the combo and takes the rest of
    // the 600.
    EXPECT_EQ(stockLabel.x() + stockLabel.width(), 800);
    EXPECT_EQ(combo.x(), methodLabel.width());
    EXPECT_EQ(combo.y(), stockLabel.height());
    EXPECT_EQ(grid.y(), combo.y() + combo.height() + 2);
    EXPECT_EQ(grid.height(), 600 - grid.y());
    EXPECT_GT(t.ComboItemHeight(), 3);

    // A code of three characters leaves the label empty, although the stock table knows it.
    t.SetStock("123", "Name");
    t.Layout();
    EXPECT_EQ(stockLabel.text().toStdString(), "");

    flags.ChinaMarket = 1;
    // In the China market the leading P is replaced by the exchange's sign in front of the bare
    // number.
    t.SetStock("P000001", "Name");
    t.Layout();
    EXPECT_EQ(stockLabel.text().toStdString(), "深 000001 Name");
    EXPECT_FALSE(t.Futures());
}

TEST_F(KTradingPage, SelectedRowIsDrawnNavyAndMarksInTheirColours)
{
    page.show();
    C_K_TRADING& t = Make();
    Feed(t, "2330", OneTradeBars());
    grid.SetCurrentCell(0, 3);
    grid.Render();
    const Canvas& canvas = grid.GetCanvas();
    // Looks for a single pixel of exactly this colour in the cell, whose right and bottom edges
    // are exclusive. TColor keeps blue in the high byte, so 0x0000FF is red, 0x00FF00 green,
    // 0x00FFFF yellow and 0x800000 navy.
    auto has = [&](int col, int row, TColor color) {
        const Rect r = grid.CellRect(col, row);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (canvas.Pixel(x, y) == color)
                    return true;
        return false;
    };
    const Rect r = grid.CellRect(6, 3);
    ASSERT_GT(r.Width(), 0);
    // The bottom right pixel of a cell stands for its background. Row 3 is selected and row 4 must
    // stay black; the buy row 6 has its date in red and its lots in yellow, and the sell row 2 its
    // date in green. All go into one result so that a failure saves the picture once.
    const bool ok = canvas.Pixel(r.right - 1, r.bottom - 1) == 0x800000u &&
                    canvas.Pixel(grid.CellRect(6, 4).right - 1, grid.CellRect(6, 4).bottom - 1) == 0x000000u &&
                    has(0, 6, 0x0000FF) && has(0, 2, 0x00FF00) && has(3, 6, 0x00FFFF) && !has(0, 6, 0x00FF00);
    if (!ok && canvas.Image())
        canvas.Image()->save(QStringLiteral("KTradingPage_SelectedRow.png"));
    EXPECT_TRUE(ok) << "see KTradingPage_SelectedRow.png";
}

// The combo outlives the page: a choice after the page is gone must not reach it.
TEST_F(KTradingPage, ComboChoiceAfterPageDestroyedDoesNotReachIt)
{
    Make();
    engine.reset();
    emit combo.activated(0);
    EXPECT_TRUE(writes.empty());
    Make();
    emit combo.activated(0);
    // Exactly one write shows that the second page answers the combo and that the first left no
    // connection behind.
    EXPECT_EQ(writes.size(), 1u);
}

// The page and the back-test tool fill their rows along one path: every cell
// the page draws, for every method, is the cell of the table as shown.
TEST_F(KTradingPage, PageCellsEqualTheTableAsShown)
{
    for (int method = 0; method < 6; ++method) {
        stored = std::to_string(method);
        C_K_TRADING& t = Make();
        std::vector<WireBar> bars = OneTradeBars();
        // A second 'B' and an earlier 'S' are added to the single trade, so that methods which
        // differ in how they treat repeated signals have something to differ on.
        bars[6].signal = "B";
        bars[3] = Wire(51, 52, 50, 51.5, "51.2", "S");
        Feed(t, "2330", bars);
        ASSERT_TRUE(t.Computed());
        const auto shown = TradingTableAsShown(t.Bars(), t.BarCount(), method, MakeTradeContext("2330", false, flags),
                                               flags);
        // Row 0 of the table is the heading, hence one row more than there are bars; the loop
        // compares from row 1 on.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(t.BarCount()) + 1);
        for (int row = 1; row <= t.BarCount(); ++row) {
            // The newest bar comes first: with 11 bars, row 1 is bar 10 and row 11 is bar 0, which
            // has no bar before it and so passes null to the style.
            const int j = t.BarCount() - row;
            for (int col = 0; col < 10; ++col) {
                const std::string text = Cell(col, row);
                const TradingCellStyle style =
                    TradingCellStyleFor(col, text, t.Bars()[j].mark, j >= 1 ? &t.Bars()[j - 1] : nullptr);
                // The grid holds the plain text, while the table holds what is seen: the style may
                // add a suffix or leave the cell undrawn, which counts as empty.
                EXPECT_EQ(style.draw ? text + style.suffix : std::string(), shown[row][col])
                    << "method " << method << " row " << row << " column " << col;
            }
        }
        engine.reset();
    }
}

// The back-test ends with the table taking the keys; the page asks the stock
// window's helper for that and never moves the focus itself, so a page in a
// window behind the others cannot take the keys from the one in front.
TEST_F(KTradingPage, TableAsksForTheKeysThroughTheHelperOnly_FaultPageTakesTheFocusItself)
{
    // The table must be visible for the helper to be asked at all, as the last part of the test
    // shows by hiding the page again.
    page.show();
    C_K_TRADING& t = Make();
    Feed(t, "2330", OneTradeBars());
    ASSERT_TRUE(t.Computed());
    EXPECT_FALSE(grid.hasFocus()) << "no helper: nothing moves";
    std::vector<QWidget*> asked;
    engine->SetFocusHelper([&asked](QWidget* w) { asked.push_back(w); });
    t.Compute();
    EXPECT_EQ(asked, std::vector<QWidget*>{&grid});
    EXPECT_FALSE(grid.hasFocus());
    // A hidden table is not offered the keys.
    page.hide();
    asked.clear();
    t.Compute();
    EXPECT_TRUE(asked.empty());
}
