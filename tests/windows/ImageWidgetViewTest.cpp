// The page engines' view over a window's image widget: what it reads of the
// widget, and a message page in a scrolled area as the stock window shows it.
#include "charts/C_STOCK_MSG.h"
#include "charts/PagePayloads.h"
#include "platform/ImageWidget.h"
#include "platform/MousePointer.h"
#include "support/ChartTestServices.h"
#include "support/EventLoopWait.h"
#include "windows/ImageWidgetView.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

TEST(ImageWidgetViewTest, ReadsTheWidgetAndAGoneWidgetAsAbsent)
{
    auto* widget = new ImageWidget;
    widget->resize(200, 120);
    ImageWidgetView view(*widget);
    EXPECT_EQ(&view.Image(), &widget->GetCanvas());
    EXPECT_TRUE(view.Present());
    EXPECT_EQ(view.Width(), 200);
    EXPECT_EQ(view.Height(), 120);
    EXPECT_FALSE(view.Shown());
    view.SizeImage(30, 20);
    EXPECT_EQ(widget->GetCanvas().Width(), 30);
    view.SetMinimumHeight(50);
    EXPECT_EQ(widget->minimumHeight(), 50);
    EXPECT_EQ(view.MinimumHeight(), 50);
    std::vector<int> widths;
    view.SetOnResize([&widths](int w, int) { widths.push_back(w); });
    ASSERT_TRUE(widget->OnResize);
    widget->OnResize(80, 40);
    EXPECT_EQ(widths, std::vector<int>{80});
    view.SetOnResize(nullptr);
    EXPECT_FALSE(widget->OnResize);
    std::vector<QPoint> moves;
    SetPointerMover([&moves](const QPoint& p) { moves.push_back(p); });
    view.MovePointerTo(3, 4);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], widget->mapToGlobal(QPoint(3, 4)));

    delete widget;
    EXPECT_FALSE(view.Present());
    EXPECT_EQ(view.Width(), 0);
    EXPECT_EQ(view.Height(), 0);
    EXPECT_FALSE(view.Shown());
    EXPECT_EQ(view.MinimumHeight(), 0);
    view.SetMinimumHeight(10);
    view.SizeImage(10, 10);
    view.SetOnResize([](int, int) {});
    // Without its widget the point is taken as a screen point.
    view.MovePointerTo(5, 6);
    EXPECT_EQ(moves.back(), QPoint(5, 6));
    SetPointerMover({});
}

class StockMsgOnWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(chartServices.dir.isValid());
        chartServices.known = {"2330"};
        services = chartServices.Services();
    }
    void Feed(C_STOCK_MSG& m, const std::string& payload, const char* filter = "2330")
    {
        m.OnPageData(payload.c_str(), payload.size(), filter);
    }
    ChartTestServices chartServices;
    ChartServices services;
};

// A page taller than its view: the image holds every line, the view gets a
// vertical scroll bar (the lines wrap anew to the narrower width), and scrolling
// to its end shows the last line at the bottom of the view.
TEST_F(StockMsgOnWidget, PageTallerThanItsViewScrollsToItsLastLine)
{
    QScrollArea view;
    view.setFrameShape(QFrame::NoFrame);
    view.setWidgetResizable(true);
    auto* image = new ImageWidget;
    view.setWidget(image);
    view.resize(320, 150);
    view.show();
    ImageWidgetView pageView(*image);
    C_STOCK_MSG m(pageView, services);
    m.SetFontSize(10);
    Feed(m, InfoMessage(15));
    ImageCanvas& canvas = image->GetCanvas();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_TRUE(WaitUntil([&] {
        return bar->isVisible() && canvas.Width() == view.viewport()->width() && canvas.Height() == image->height();
    }));
    EXPECT_GT(canvas.Height(), view.viewport()->height());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    bar->setValue(bar->maximum());
    EXPECT_EQ(image->y() + image->height(), view.viewport()->height());
    // The last line lies in the image's last line height; only its text is not background.
    const int lineHeight = canvas.TextHeight(QStringLiteral("日")) + 3;
    int inked = 0;
    for (int y = canvas.Height() - lineHeight; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            inked += canvas.Pixel(x, y) != m.BackColor();
    EXPECT_GT(inked, 0);
    // A view that holds the whole page again loses its bar, and the image fills it.
    view.resize(320, 1000);
    ASSERT_TRUE(WaitUntil([&] { return !bar->isVisible() && canvas.Height() == 1000; }));
    EXPECT_EQ(canvas.Width(), 320);
}

} // namespace
