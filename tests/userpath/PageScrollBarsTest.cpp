// At the size the program opens its main window with, the pages that hold more
// than their sheet show scroll bars, and clicking them at the main window
// reaches the last line and column.
#include "UserPathSupport.h"

#include <QScrollArea>
#include <QScrollBar>

namespace userpath {
namespace {

class PageScrollBars : public testing::Test, public ProgramFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(MarketCase{"Taiwan", SimMarketKind::Taiwan, {}}));
        Main().resize(640, 476);
        Settle();
    }
    void TearDown() override { Stop(); }

    TFormClient& Window() { return *Windows()[0]; }

    // Clicks a scroll bar's groove just before its end arrow, at the main window,
    // until the bar is at its end (a bounded number of clicks).
    void ClickBarToEnd(QScrollBar* bar)
    {
        const bool vertical = bar->orientation() == Qt::Vertical;
        const QPoint nearEnd = vertical ? QPoint(bar->width() / 2, bar->height() - bar->width() - 2)
                                        : QPoint(bar->width() - bar->height() - 2, bar->height() / 2);
        for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i) {
            QTest::mouseClick(Top()->windowHandle(), Qt::LeftButton, Qt::NoModifier, InWindow(bar, nearEnd));
            Settle();
        }
    }
};

TEST_F(PageScrollBars, InformationPageScrollsToItsLastLine)
{
    Key(Qt::Key_F6);
    ASSERT_EQ(Window().ActivePage(), ClientPage::Msg);
    ImageWidget* image = Window().ui.ImageMsg;
    ASSERT_TRUE(WaitUntil([&] { return image->isVisible() && image->minimumHeight() > 0; }));
    auto* view = qobject_cast<QScrollArea*>(image->parentWidget() ? image->parentWidget()->parentWidget() : nullptr);
    ASSERT_NE(view, nullptr) << "the page's image lies in a scrolled view";
    // How many lines fit follows the face's line height, so lower the main
    // window until the page is clearly taller than its view.
    for (int height = 476; height >= 300 && image->minimumHeight() <= view->viewport()->height() + 40;
         height -= 20) {
        Main().resize(640, height);
        Settle();
    }
    ASSERT_GT(image->minimumHeight(), view->viewport()->height() + 40) << "the page is taller than its view";
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_TRUE(WaitUntil([&] {
        return bar->isVisible() && image->GetCanvas().Height() == image->height() &&
               image->GetCanvas().Width() == view->viewport()->width();
    }));
    ClickBarToEnd(bar);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(image->y() + image->height(), view->viewport()->height()) << "the image's bottom is at the view's";
    EXPECT_EQ(image->height(), image->minimumHeight()) << "as tall as its lines";
}

TEST_F(PageScrollBars, RecordGridScrollsToItsLastColumn)
{
    Key(Qt::Key_F8);
    StringGrid* grid = Window().ui.StringGridTrading;
    ASSERT_TRUE(WaitUntil([&] { return grid->isVisible() && !grid->Cell(0, 1).isEmpty(); }));
    Settle();
    // The column widths follow the window's font size, so narrow the main
    // window until the columns are wider than the grid's view.
    const auto columnsWidth = [&] {
        int width = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            width += grid->ColWidth(c);
        return width;
    };
    for (int width = 640; width >= 320 && columnsWidth() <= grid->ClientWidth(); width -= 40) {
        Main().resize(width, 476);
        Settle();
    }
    ASSERT_GT(columnsWidth(), grid->ClientWidth()) << "the columns are wider than the view";
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    ClickBarToEnd(bar);
    EXPECT_EQ(bar->value(), bar->maximum());
    const Rect last = grid->CellRect(grid->ColCount() - 1, 0);
    EXPECT_GT(last.right, last.left) << "the last column is shown";
    EXPECT_LE(last.right, grid->ClientWidth());
}

} // namespace
} // namespace userpath
