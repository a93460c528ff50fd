/*
 * Sends events to ImageWidget and draws on its canvas, then checks what comes out: paint events,
 * callbacks and pixels. Drawing does not paint at once; the repaint arrives when the event loop
 * runs, so the tests draw, call PumpEvents and only then count. Canvas and widget are tied
 * together by the canvas's OnChange, which must be empty again once the widget is gone. Mouse and
 * key events are delivered directly, so their callbacks can be checked on the next line.
 */
#include "platform/ImageWidget.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>

#include <vector>

namespace {

// An event filter that sees each event before the widget does. It returns false so that the widget
// still gets the event and really paints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// `button` is the one that changed and `buttons` those held afterwards, so a release passes
// Qt::NoButton as the second. sendEvent returns after the handlers have run.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(ImageWidgetTest, RepaintsWhenTheCanvasChanges)
{
    ImageWidget widget;
    widget.resize(80, 60);
    // The canvas does not follow the widget's size by itself; without this call there would be no
    // pixels to draw on.
    widget.FitCanvasToWidget();
    widget.show();
    PumpEvents(1);
    // Installed after the first pump, so that the paint caused by show() is not counted.
    PaintCounter counter;
    widget.installEventFilter(&counter);

    // Canvas colors hold red in the low byte: 0x0000FF is read back below as QColor(255, 0, 0).
    widget.GetCanvas().Brush.Color = 0x0000FF;
    widget.GetCanvas().FillRect(0, 0, 40, 30);
    widget.GetCanvas().FillRect(40, 30, 80, 60);
    PumpEvents(1);
    EXPECT_GE(counter.paints, 1);
    const int afterDrawing = counter.paints;
    PumpEvents(1);
    EXPECT_EQ(counter.paints, afterDrawing) << "no repaint without a change";

    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(255, 0, 0));
    // This point is right of the first rectangle and above the second, so it shows the untouched
    // background.
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(255, 255, 255));
}

// Keeps the region of each paint event, so a test can tell how many repaints came and what each
// one covered.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// A few small drawings repaint their boxes only; a drawing of the whole image
// (more boxes than are kept apart) repaints it all. What shows is the image.
TEST(ImageWidgetTest, RepaintsOnlyTheBoxesADrawingChanged_FaultWholeImageRepaints)
{
    ImageWidget widget;
    widget.resize(200, 100);
    widget.FitCanvasToWidget();
    widget.show();
    PumpEvents(1);
    PaintRegions paints;
    widget.installEventFilter(&paints);
    ImageCanvas& canvas = widget.GetCanvas();
    canvas.Brush.Color = 0x0000FF;
    canvas.FillRect(10, 10, 20, 16);
    canvas.FillRect(12, 11, 18, 15); // inside the first
    canvas.FillRect(150, 70, 160, 80);
    PumpEvents(1);
    ASSERT_EQ(paints.regions.size(), 1u);
    // FillRect takes edges, with right and bottom left out, while QRegion takes a size: (10, 10,
    // 20, 16) becomes 10 wide and 6 high. The inner rectangle adds nothing.
    EXPECT_EQ(paints.regions[0], QRegion(10, 10, 10, 6) + QRegion(150, 70, 10, 10));

    // Boxes that meet are repainted as one.
    paints.regions.clear();
    canvas.FillRect(10, 10, 20, 16);
    // Overlaps the first box in x 18 to 20, y 14 to 16. The expected result is the box around
    // both, x 10 to 30 and y 10 to 20, including corners that neither drawing touched.
    canvas.FillRect(18, 14, 30, 20);
    PumpEvents(1);
    ASSERT_EQ(paints.regions.size(), 1u);
    EXPECT_EQ(paints.regions[0], QRegion(10, 10, 20, 10));

    paints.regions.clear();
    // Each pixel is 4 right of and 2 below the last, so no two boxes meet and they cannot be
    // joined. The last lies at (156, 78), yet the whole 200 by 100 widget is expected to repaint.
    for (int k = 0; k < 40; ++k)
        canvas.SetPixel(4 * k, 2 * k, 0x00FF00);
    PumpEvents(1);
    ASSERT_EQ(paints.regions.size(), 1u);
    EXPECT_EQ(paints.regions[0], QRegion(widget.rect()));
    // Comparing QImages also compares their formats, hence the conversion first.
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, canvas.Pixels());
}

TEST(ImageWidgetTest, SharedCanvasIsReleasedWithTheWidget)
{
    // Declared outside the inner block so that it outlives the widget. If OnChange stayed set, the
    // FillRect at the end would call into a destroyed object.
    ImageCanvas canvas(10, 10);
    {
        ImageWidget widget(&canvas);
        EXPECT_EQ(&widget.GetCanvas(), &canvas);
        EXPECT_TRUE(bool(canvas.OnChange));
    }
    EXPECT_FALSE(bool(canvas.OnChange));
    canvas.FillRect(0, 0, 5, 5); // no widget left to call
}

TEST(ImageWidgetTest, ReportsMovesWithoutAButtonClicksAndKeys)
{
    ImageWidget widget;
    widget.resize(80, 60);
    widget.show();
    PumpEvents(1);
    // Without mouse tracking Qt sends moves only while a button is held.
    EXPECT_TRUE(widget.hasMouseTracking());

    struct Move {
        int x, y;
        Qt::MouseButtons buttons;
    };
    std::vector<Move> moves;
    int clicks = 0, doubles = 0;
    std::vector<int> keys;
    widget.OnMouseMove = [&](int x, int y, Qt::MouseButtons b) { moves.push_back({x, y, b}); };
    widget.OnClick = [&] { ++clicks; };
    widget.OnDblClick = [&] { ++doubles; };
    widget.OnKeyDown = [&](QKeyEvent* e) { keys.push_back(e->key()); };

    SendMouse(&widget, QEvent::MouseMove, {12, 34}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 12);
    EXPECT_EQ(moves[0].y, 34);
    EXPECT_EQ(moves[0].buttons, Qt::NoButton);

    SendMouse(&widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // Released one pixel away from the press: a click needs the release inside the widget, not on
    // the same point.
    SendMouse(&widget, QEvent::MouseButtonRelease, {6, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    // Released outside the widget: no click.
    SendMouse(&widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // x 200 is beyond the widget's width of 80.
    SendMouse(&widget, QEvent::MouseButtonRelease, {200, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    SendMouse(&widget, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubles, 1);

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&widget, &right);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Right}));
}

// An image is a picture, not a control: a press takes no focus (released
// elsewhere, it would leave the keys on the image), and the second press of a
// double click is no second click.
TEST(ImageWidgetTest, PressTakesNoFocusAndADoubleClickIsOneClick_FaultDoubleToggleAndStrandedFocus)
{
    QWidget parent;
    parent.setFocusPolicy(Qt::StrongFocus);
    // The parent deletes it, so there is no delete here.
    auto* widget = new ImageWidget(&parent);
    widget->setGeometry(0, 0, 80, 60);
    parent.resize(100, 80);
    parent.show();
    PumpEvents(1);
    int clicks = 0, doubles = 0;
    widget->OnClick = [&] { ++clicks; };
    widget->OnDblClick = [&] { ++doubles; };
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    SendMouse(widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(widget->hasFocus());
    SendMouse(widget, QEvent::MouseButtonRelease, {200, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 0);
    // Press, release, second press (the double click), release.
    SendMouse(widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // Qt sends this event in place of the second press. The release after it looks like any other,
    // so the widget has to remember that it ends a double click.
    SendMouse(widget, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
}

// The chart images have a click handler and none for double clicks: the
// second press is still no second click, but it is a press.
TEST(ImageWidgetTest, ADoubleClickWithoutItsHandlerIsOneClickAndTwoPresses_FaultSecondClick)
{
    ImageWidget widget;
    widget.resize(80, 60);
    widget.show();
    PumpEvents(1);
    int clicks = 0, presses = 0;
    widget.OnClick = [&] { ++clicks; };
    widget.OnMouseDown = [&](int, int, Qt::MouseButton) { ++presses; };
    SendMouse(&widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&widget, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    SendMouse(&widget, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&widget, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    // One from the plain press and one from the double click, which is also reported through
    // OnMouseDown.
    EXPECT_EQ(presses, 2);
}

TEST(ImageWidgetTest, TellsOfResizes)
{
    ImageWidget widget;
    std::vector<std::pair<int, int>> sizes;
    widget.OnResize = [&](int w, int h) { sizes.emplace_back(w, h); };
    widget.show();
    widget.resize(120, 90);
    PumpEvents(1);
    ASSERT_FALSE(sizes.empty());
    // Showing the widget may report a size of its own first, so only the last entry is compared.
    EXPECT_EQ(sizes.back(), (std::pair<int, int>{120, 90}));
    EXPECT_EQ(widget.GetCanvas().Width(), 0) << "the canvas is sized by its owner";
    widget.FitCanvasToWidget();
    EXPECT_EQ(widget.GetCanvas().Width(), 120);
    EXPECT_EQ(widget.GetCanvas().Height(), 90);
}

} // namespace
