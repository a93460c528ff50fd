// What the reception progress bar draws in status panel 1, by pixels, as the
// link asks for it while a reply arrives.
#include "FrameTestSupport.h"

#include "frame/MainAP.h"

#include <gtest/gtest.h>

namespace {

// Blue columns of the panel's middle row, from the left edge.
int BlueWidth(QWidget* panel)
{
    const QImage image = panel->grab().toImage();
    int n = 0;
    while (n < image.width() && image.pixelColor(n, image.height() / 2) == QColor(0, 0, 255))
        ++n;
    for (int x = n; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == QColor(0, 0, 255)) {
            image.save(QStringLiteral("progress-bar-failed.png"));
            return -1; // not one bar from the left edge
        }
    return n;
}

TEST(ProgressBar, DrawnBarFollowsTheReplyAndThePanelWidth)
{
    FrameEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    main.show();
    for (const QSize size : {QSize(900, 600), QSize(1200, 700)}) {
        main.resize(size);
        PumpEvents();
        ProgressPanel* panel = main.ui.StatusPanel1;
        const int w = panel->width();
        ASSERT_GT(w, 10);
        const struct {
            int received, expected;
            int width; // of the blue bar
        } cases[] = {
            {0, 1000, std::max(1, w * 1 / 1000)}, // at least one pixel
            {499, 1000, w * 500 / 1000},
            {998, 1000, w * 999 / 1000},
            {1000, 1000, 0},                      // complete: the cell is cleared
            {0, 0, 0},
            {5, -3, 0},
        };
        for (const auto& c : cases) {
            main.Link.BytesReceived = c.received;
            main.Link.BytesExpected = c.expected;
            main.Link.DrawProgress();
            EXPECT_EQ(BlueWidth(panel), c.width) << c.received << " of " << c.expected << ", panel " << w;
        }
    }
    main.close();
}

} // namespace
