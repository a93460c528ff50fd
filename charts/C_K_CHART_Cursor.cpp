// Cursor, price line, keys and the animation frame of the day chart.
#include "charts/C_K_CHART.h"

#include "charts/ChartDrawing.h"
#include "charts/PriceLabel.h"
#include "platform/ImageWidget.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

void C_K_CHART::CursorSpan(int& top, int& bottom) const
{
    top = frame.plotTop + frame.priceHeight;
    bottom = top + frame.bandArea;
}

void C_K_CHART::DrawCursorOverlay()
{
    if (bars.empty() || frame.selectedBar < 0 || frame.selectedBar >= barCount)
        return;
    Canvas& c = *compositeImage;
    const TColor brushBefore = c.Brush.Color;
    const TColor fontBefore = c.Font.Color;
    const TColor penBefore = c.Pen.Color;
    c.Pen.Color = kCursorXorColor;
    c.Pen.Mode = PenMode::Xor;
    c.Pen.Width = 1;
    const int x = ToPixel(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft + frame.barWidth * 0.5);
    c.MoveTo(x, 0);
    c.LineTo(x, c.Height());
    if (frame.PriceLine == 1) {
        const int px = frame.lastMouseX;
        int py = frame.lastMouseY;
        Point label = PriceLabelPosition(px, py, frame.labelSize, frame.plotLeft, frame.plotWidth, frame.plotTop,
                                         frame.priceHeight);
        label.y -= frame.plotTop;
        py -= frame.plotTop;
        const double price = frame.topPrice - py * frame.pricePerPixel;
        const bool china = services.China();
        const QString text = PriceLabelText(price, china, name, HasThreeDecimals(code, services.Flags()));
        // The label is drawn in copy mode; only the lines are XOR.
        c.Pen.Mode = PenMode::Copy;
        DrawPriceLabel(c, label, frame.labelSize, text);
        c.Pen.Mode = PenMode::Xor;
        c.MoveTo(frame.plotLeft, py);
        c.LineTo(frame.plotLeft + frame.plotWidth, py);
    }
    c.Brush.Color = brushBefore;
    c.Font.Color = fontBefore;
    c.Pen.Color = penBefore;
    c.Pen.Mode = PenMode::Copy;
}

void C_K_CHART::Present()
{
    if (targetImage == nullptr || !compositeImage || plotStale || !rendered)
        return;
    const int PW = frame.plotWidth;
    const int PH = frame.priceHeight;
    if (compositeImage->Width() != PW || compositeImage->Height() != PH)
        return;
    compositeImage->CopyRect(Rect{0, 0, PW, PH}, *cleanImage, Rect{0, 0, PW, PH});
    DrawBlinkingMarkers();
    DrawCursorOverlay();
    const int top = headerRect.Height();
    plotRect = Rect{0, top, PW, top + PH};
    targetCanvas->CopyRect(plotRect, *compositeImage, Rect{0, 0, PW, PH});
}
