// What the reception progress bar draws in status panel 1, by pixels, as the
// link asks for it while a reply arrives.
#include "FrameTestSupport.h"

#include "frame/MainAP.h"
#include "support/ServerLinkTestAccess.h"

#include <gtest/gtest.h>

namespace {

// Blue columns of the panel's middle row, from the left edge; -1 when blue
// shows anywhere else in the row.
int BlueWidth(const QImage& image)
{
    const QColor blue(0, 0, 255);
    const int y = image.height() / 2;
    int n = 0;
    while (n < image.width() && image.pixelColor(n, y) == blue)
        ++n;
    for (int x = n; x < image.width(); ++x)
        if (image.pixelColor(x, y) == blue)
            return -1;
    return n;
}

TEST(ProgressBar, DrawnBarFollowsTheReplyAndThePanelWidth)
{
    FixedDesktopEnvironment env;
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
            LinkState(main.Link).BytesReceived = c.received;
            LinkState(main.Link).BytesExpected = c.expected;
            main.Link.DrawProgress();
            const QImage drawn = panel->grab().toImage();
            EXPECT_EQ(BlueWidth(drawn), c.width) << c.received << " of " << c.expected << ", panel " << w;
            if (BlueWidth(drawn) != c.width)
                drawn.save(QStringLiteral("progress-bar-%1-of-%2.png").arg(c.received).arg(c.expected));
        }
    }
    main.close();
}

} // namespace
