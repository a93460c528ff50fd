// Cursor, price line, keys and the animation frame of the day chart.
#include "charts/C_K_CHART.h"

#include "charts/ChartDrawing.h"
#include "charts/PriceLabel.h"
#include "platform/ImageWidget.h"
#include "platform/MousePointer.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

bool C_K_CHART::OnMouseMove(int x, int y, bool fromMouse)
{
    if (!tracking && fromMouse && !keyMoved)
        x = frame.lastMouseX; // the cursor stays on its bar
    keyMoved = false;
    if (!rendered || barCount < 2 || bars.empty())
        return false;
    bool hit = false;
    for (int i = 0; i < barCount; ++i) {
        const K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        // Bars never laid out have no range; bar 0 may legitimately sit at 0..0.
        if (i > 0 && b.xLeft == 0 && b.xRight == 0)
            continue;
        if (b.xLeft > x || x > b.xRight)
            continue;
        Canvas& t = *targetCanvas;
        const CanvasPen penBefore = t.Pen;
        SetCursorPen(t);
        const int top = frame.plotTop + frame.priceHeight;
        const int bottom = top + frame.bandArea;
        const double w = frame.barWidth;
        if (frame.cursorLineAbsent != 1 && frame.selectedBar >= 0 && frame.selectedBar < barCount)
            DrawBarCursorLine(t, bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, w, top, bottom);
        DrawBarCursorLine(t, b.xLeft, w, top, bottom);
        t.Pen = penBefore;
        t.Pen.Mode = PenMode::Copy;
        frame.cursorLineAbsent = 0;
        if (!(i == frame.selectedBar && i != 0 && fromMouse))
            DrawReadout(i);
        frame.selectedBar = i;
        hit = true;
        break;
    }
    RememberPointer(frame, x, y);
    return hit;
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
        c.Brush.Color = kPriceLabelColor;
        c.Brush.Style = BrushStyle::Solid;
        c.Font.Color = 0x000000;
        label.y -= frame.plotTop;
        py -= frame.plotTop;
        const double price = frame.topPrice - py * frame.pricePerPixel;
        const bool china = services.China();
        const QString text = PriceLabelText(price, china, name, HasThreeDecimals(code, services.Flags()));
        // The label is drawn in copy mode; only the lines are XOR.
        c.Pen.Mode = PenMode::Copy;
        c.TextOut(label.x + 1, label.y, text);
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

void C_K_CHART::OnKey(std::uint16_t key)
{
    if (key < VK_END || key > VK_DOWN)
        return;
    keyMoved = true;
    const Point to = KeyCursorTarget(key, frame, barCount);
    SetPointerPos(ClientToScreen(imageWidget.data(), QPoint(to.x, to.y)));
    // The platform may not move the pointer (or echo the move), so the move is
    // delivered here as the pointer's own; an echo later finds the same bar.
    OnMouseMove(to.x, to.y, true);
}
