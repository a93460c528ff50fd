// A stock window obeys the keyboard from every page, in both markets, with
// keys typed at the main window: the page keys, the chart cursor keys and the
// digits of the stock picker.
#include "UserPathSupport.h"

#include "dialogs/AP_SelStock.h"
#include "support/StockPageTestAccess.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>

namespace userpath {
namespace {

struct PageKey {
    Qt::Key key;
    ClientPage page;
};
const PageKey kPageKeys[] = {
    {Qt::Key_F2, ClientPage::Quote}, {Qt::Key_F3, ClientPage::Min10K}, {Qt::Key_F4, ClientPage::Min20K},
    {Qt::Key_F5, ClientPage::DayK},  {Qt::Key_F6, ClientPage::Msg},    {Qt::Key_F7, ClientPage::Tick},
    {Qt::Key_F8, ClientPage::Trading},
};

const char* PageLabel(ClientPage page) { return PageInfo(page).name; }

class StockWindowKeys : public testing::TestWithParam<MarketCase>, public ProgramFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(GetParam())); }
    void TearDown() override { Stop(); }

    TFormClient& Window() { return *Windows()[0]; }

    // A stock chosen as a user does: a digit opens the picker, Enter takes its choice.
    void PickFirstStockOf(char digit)
    {
        // The page's earlier answer first, so that the pick's is the only one to come.
        ASSERT_NO_FATAL_FAILURE(AwaitTheAnswer());
        TDlgUserSelectStock* picker = Main().StockPickerDlg;
        QTest::keyClick(Top()->windowHandle(), digit);
        ASSERT_TRUE(WaitUntil([&] { return picker->isVisible() && !picker->ui.EditUserStock->text().isEmpty(); }));
        ASSERT_TRUE(Activate(picker));
        const int before = Requests(sim.get());
        KeyTo(picker, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return Window().CurrentStock.code[0] != '\0'; }));
        // The picked stock's request is made once the picker has closed.
        ASSERT_TRUE(WaitUntil([&] { return Requests(sim.get()) > before; }));
        ASSERT_NO_FATAL_FAILURE(AwaitTheAnswer());
        ASSERT_TRUE(Activate(&Main()));
        Settle();
    }

    // The active page has the answer to its request: a chart has put its cursor
    // on the newest bar, so no later part of the answer moves a cursor that a
    // key has set. A page change makes its request before it returns; with one
    // request open at a time, the first drawn answer is the one asked for.
    void AwaitTheAnswer()
    {
        StockPageEngine* engine = Window().Engine(Window().ActivePage());
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !StockPageTestAccess::WaitsToSelectNewest(engine); })) << PageLabel(Window().ActivePage());
    }
};

// The day page first, with a stock, so that every page has something to show.
TEST_P(StockWindowKeys, EveryPageKeyFromEveryPageArrivesAtThePageItNames_FaultKeysDroppedAfterFirstChange)
{
    Key(Qt::Key_F5);
    ASSERT_EQ(Window().ActivePage(), ClientPage::DayK);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    const std::string code = Window().CurrentStock.code;

    for (const PageKey& from : kPageKeys) {
        for (const PageKey& to : kPageKeys) {
            Key(from.key);
            if (from.page != ClientPage::Quote || Window().ActivePage() != ClientPage::Quote) {
                // F2 from the quote page does nothing; every other key leads to its page.
                ASSERT_EQ(Window().ActivePage(), from.page) << "setting up " << PageLabel(from.page);
            }
            Key(to.key);
            EXPECT_EQ(Window().ActivePage(), to.page)
                << PageLabel(from.page) << " then the key of " << PageLabel(to.page);
        }
    }
    // Page changes from the quote page may take its selected row; off it the
    // window keeps its stock.
    Key(Qt::Key_F5);
    EXPECT_EQ(Window().ActivePage(), ClientPage::DayK);
    EXPECT_FALSE(std::string(Window().CurrentStock.code).empty());
    (void)code;
}

TEST_P(StockWindowKeys, EscapeLeadsToTheQuotePageFromEveryOtherPage)
{
    for (const PageKey& from : kPageKeys) {
        Key(from.key);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Window().ActivePage(), ClientPage::Quote) << "Esc on " << PageLabel(from.page);
    }
}

// The selected bar of a decision chart, or -1 without one.
int SelectedBar(TFormClient& w, ClientPage page)
{
    StockPageEngine* engine = w.Engine(page);
    K_CHAR_FRAME_INFO* frame = engine != nullptr ? engine->Frame() : nullptr;
    return frame != nullptr ? frame->selectedBar : -1;
}

struct ChartPage {
    Qt::Key key;
    ClientPage page;
    ImageWidget* ClientForm::*image;
};
const ChartPage kChartPages[] = {
    {Qt::Key_F5, ClientPage::DayK, &ClientForm::ImageDayK},
    {Qt::Key_F4, ClientPage::Min20K, &ClientForm::Image20MinK},
    {Qt::Key_F3, ClientPage::Min10K, &ClientForm::Image10MinK},
    {Qt::Key_F7, ClientPage::Tick, &ClientForm::ImageTick},
};

QImage Picture(ImageWidget* image) { return image->GetCanvas().Pixels().copy(); }

bool ShowsMoreThanBackground(ImageWidget* image)
{
    const QImage& p = image->GetCanvas().Pixels();
    if (p.width() < 10 || p.height() < 10)
        return false;
    const QRgb back = p.pixel(1, 1);
    for (int y = 0; y < p.height(); y += 3)
        for (int x = 0; x < p.width(); x += 3)
            if (p.pixel(x, y) != back)
                return true;
    return false;
}

TEST_P(StockWindowKeys, HomeEndAndArrowsMoveTheSelectedBarOnEveryChartPage)
{
    Key(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    for (const ChartPage& c : kChartPages) {
        Key(c.key);
        ASSERT_EQ(Window().ActivePage(), c.page);
        ImageWidget* image = Window().ui.*(c.image);
        ASSERT_NO_FATAL_FAILURE(AwaitTheAnswer());
        ASSERT_TRUE(ShowsMoreThanBackground(image)) << PageLabel(c.page);
        Settle();
        if (c.page == ClientPage::Tick) {
            // The tick chart's cursor shows in its picture.
            Key(Qt::Key_Home);
            const QImage first = Picture(image);
            Key(Qt::Key_End);
            EXPECT_NE(Picture(image), first) << "End moves the tick cursor away from the first slot";
            Key(Qt::Key_Home);
            EXPECT_EQ(Picture(image), first) << "Home brings it back";
            continue;
        }
        Key(Qt::Key_Home);
        EXPECT_EQ(SelectedBar(Window(), c.page), 0) << PageLabel(c.page);
        Key(Qt::Key_Right);
        EXPECT_EQ(SelectedBar(Window(), c.page), 1) << PageLabel(c.page);
        Key(Qt::Key_End);
        const int last = SelectedBar(Window(), c.page);
        EXPECT_GT(last, 1) << PageLabel(c.page);
        Key(Qt::Key_Left);
        EXPECT_EQ(SelectedBar(Window(), c.page), last - 1) << PageLabel(c.page);
    }
}

TEST_P(StockWindowKeys, DigitOnAChartPageOpensThePickerHoldingItAndEnterOpensTheStock)
{
    const char digit = GetParam().market == SimMarketKind::China ? '6' : '2';
    TDlgUserSelectStock* picker = Main().StockPickerDlg;
    for (const ChartPage& c : kChartPages) {
        Key(c.key);
        ASSERT_EQ(Window().ActivePage(), c.page);
        QTest::keyClick(Top()->windowHandle(), digit);
        ASSERT_TRUE(WaitUntil([&] { return picker->isVisible() && !picker->ui.EditUserStock->text().isEmpty(); }))
            << PageLabel(c.page);
        EXPECT_EQ(picker->ui.EditUserStock->text(), QString(QChar(digit))) << PageLabel(c.page);
        ASSERT_TRUE(Activate(picker));
        const int before = Requests(sim.get());
        KeyTo(picker, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return !picker->isVisible(); }));
        EXPECT_FALSE(std::string(Window().CurrentStock.code).empty());
        EXPECT_EQ(Window().ActivePage(), c.page) << "the stock opens on the page it was picked on";
        EXPECT_TRUE(WaitUntil([&] { return Requests(sim.get()) > before; })) << PageLabel(c.page);
        ASSERT_TRUE(Activate(&Main()));
        Settle();
    }
}

// A press on a chart released outside it is no click; the arrows still reach the chart.
TEST_P(StockWindowKeys, ArrowsStillMoveTheCursorAfterAPressReleasedOffTheChart_FaultImageKeepsTheFocus)
{
    Key(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    ImageWidget* image = Window().ui.ImageDayK;
    ASSERT_TRUE(ShowsMoreThanBackground(image));
    QWindow* top = Top()->windowHandle();
    QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, InWindow(image, QPoint(20, 20)));
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, InWindow(Window().ui.StringGridStockName, QPoint(5, 5)));
    Settle();
    Key(Qt::Key_Home);
    EXPECT_EQ(SelectedBar(Window(), ClientPage::DayK), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(SelectedBar(Window(), ClientPage::DayK), 1);
}

// A click on a chart switches its cursor tracking; a double click, as the
// window system delivers it (press, release, double-click press, release), is
// one click and switches it once: the pointer no longer moves the cursor.
TEST_P(StockWindowKeys, ADoubleClickOnAChartSwitchesTrackingOnce_FaultDoubleClickTogglesTwice)
{
    Key(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    ImageWidget* image = Window().ui.ImageDayK;
    ASSERT_TRUE(ShowsMoreThanBackground(image));
    QWindow* top = Top()->windowHandle();
    const int y = image->height() / 2;
    auto pointTo = [&](int x) {
        QTest::mouseMove(top, InWindow(image, QPoint(x, y)));
        Settle();
        return SelectedBar(Window(), ClientPage::DayK);
    };
    const int left = image->width() / 4, middle = image->width() / 2;
    // Whether the pointer moves the cursor now; it leaves the pointer in the middle.
    auto tracks = [&] {
        const int before = pointTo(middle);
        const int moved = pointTo(left);
        pointTo(middle);
        return moved != before;
    };
    // A request leaves tracking off until a click on the chart.
    bool tracking = tracks();
    for (int round = 0; round < 3; ++round) {
        QTest::mouseDClick(top, Qt::LeftButton, Qt::NoModifier, InWindow(image, QPoint(middle, y)));
        Settle();
        tracking = !tracking;
        EXPECT_EQ(tracks(), tracking) << "after double click " << round + 1;
    }
    // A single click still switches it.
    QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, InWindow(image, QPoint(middle, y)));
    Settle();
    EXPECT_EQ(tracks(), !tracking) << "after a click";
}

// What the window shows of the day chart, as painted, without a repaint made for the look.
QImage OnScreen(QWidget* top, ImageWidget* image)
{
    // The repaints asked for so far, and nothing else: no frame of the animation runs.
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const QPixmap shot = top->screen()->grabWindow(top->winId());
    const QPoint at = image->mapTo(top, QPoint(0, 0)) * shot.devicePixelRatio();
    return shot.toImage().copy(QRect(at, image->size())).convertToFormat(QImage::Format_RGB32);
}

// The chart image repaints only what its drawings changed: after the pointer
// has moved over it, with tracking off and on, and the animation has run,
// every pixel on the screen is the chart's own.
TEST_P(StockWindowKeys, TheDayChartOnTheScreenIsItsImageAfterPointerMoves_FaultStalePixels)
{
    Key(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    ImageWidget* image = Window().ui.ImageDayK;
    ASSERT_TRUE(ShowsMoreThanBackground(image));
    QWindow* top = Top()->windowHandle();
    const int w = image->width(), h = image->height();
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= 40; ++k) {
            QTest::mouseMove(top, InWindow(image, QPoint(w / 8 + k * w / 60, h / 6 + k * h / 70)));
            if (k % 8 == 0)
                Settle();
        }
        Settle();
        const QImage shown = OnScreen(Top(), image);
        const QImage& drawn = image->GetCanvas().Pixels();
        ASSERT_EQ(shown.size(), drawn.size());
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += shown.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differ, 0) << "pass " << pass;
        // The second pass with tracking switched.
        QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, InWindow(image, QPoint(w / 2, h / 2)));
        Settle();
    }
}

// The quote and decision-record grids take column sizing from their forms:
// dragging a column's right edge in the caption row widens it.
TEST_P(StockWindowKeys, DraggingACaptionEdgeSizesTheColumnInTheQuoteAndRecordGrids_FaultNoColumnSizing)
{
    struct GridCase {
        Qt::Key key;
        StringGrid* ClientForm::*grid;
    };
    Key(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(PickFirstStockOf(GetParam().market == SimMarketKind::China ? '6' : '1'));
    for (const GridCase& c : {GridCase{Qt::Key_F2, &ClientForm::StringGridQuote},
                              GridCase{Qt::Key_F8, &ClientForm::StringGridTrading}}) {
        Key(c.key);
        StringGrid* grid = Window().ui.*(c.grid);
        // The page has laid out its rows (the record page sizes its columns when it computes).
        ASSERT_TRUE(WaitUntil([&] { return grid->isVisible() && !grid->Cell(0, 1).isEmpty(); }));
        Settle();
        const int before = grid->ColWidth(0);
        QWindow* top = Top()->windowHandle();
        QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, InWindow(grid->viewport(), QPoint(before, 3)));
        QTest::mouseMove(top, InWindow(grid->viewport(), QPoint(before + 40, 3)));
        QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, InWindow(grid->viewport(), QPoint(before + 40, 3)));
        Settle();
        EXPECT_EQ(grid->ColWidth(0), before + 40) << grid->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothMarkets, StockWindowKeys,
                         testing::Values(MarketCase{"Taiwan", SimMarketKind::Taiwan, {}},
                                         MarketCase{"China", SimMarketKind::China, {"CHINA"}}),
                         MarketName);

} // namespace
} // namespace userpath
