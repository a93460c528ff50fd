// Cursor, price line, keys and the animation frame of the day chart.
#include "charts/C_K_CHART.h"

#include "charts/PriceLabel.h"
#include "platform/ImageWidget.h"
#include "platform/MousePointer.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

namespace {

constexpr TColor kCursorXorColor = 0xC0C0C0;
constexpr TColor kLabelColor = 0x00FFFF;

} // namespace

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
        t.Pen.Mode = PenMode::Xor;
        t.Pen.Width = 1;
        t.Pen.Style = PenStyle::Solid;
        t.Pen.Color = kCursorXorColor;
        const int top = frame.plotTop + frame.priceHeight;
        const int bottom = top + frame.bandArea;
        const double w = frame.barWidth;
        if (frame.cursorLineAbsent != 1 && frame.selectedBar >= 0 && frame.selectedBar < barCount) {
            const int xo = ToPixel(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft + w * 0.5);
            t.MoveTo(xo, top);
            t.LineTo(xo, bottom);
        }
        const int xn = ToPixel(b.xLeft + w * 0.5);
        t.MoveTo(xn, top);
        t.LineTo(xn, bottom);
        t.Pen = penBefore;
        t.Pen.Mode = PenMode::Copy;
        frame.cursorLineAbsent = 0;
        if (!(i == frame.selectedBar && i != 0 && fromMouse))
            DrawReadout(i);
        frame.selectedBar = i;
        hit = true;
        break;
    }
    if (frame.plotLeft <= x && x <= frame.plotLeft + frame.plotWidth)
        frame.lastMouseX = x;
    if (frame.plotTop <= y && y <= frame.plotTop + frame.priceHeight)
        frame.lastMouseY = y;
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
        c.Brush.Color = kLabelColor;
        c.Brush.Style = BrushStyle::Solid;
        c.Font.Color = 0x000000;
        label.y -= frame.plotTop;
        py -= frame.plotTop;
        const double price = frame.topPrice - py * frame.pricePerPixel;
        const bool china = Flags().ChinaMarket == 1;
        const QString text = PriceLabelText(price, china, name, HasThreeDecimals(code, Flags()));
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
    int x = frame.lastMouseX;
    int y = frame.lastMouseY;
    const double w = frame.barWidth;
    const int s = frame.selectedBar;
    switch (key) {
    case VK_LEFT: x = ToPixel((s - 1) * w + w * 0.5); break;
    case VK_RIGHT: x = ToPixel((s + 1) * w + w * 0.5); break;
    case VK_HOME: x = ToPixel(w * 0.5); break;
    case VK_END: x = ToPixel((barCount - 1) * w + w * 0.5); break;
    case VK_UP: y -= 1; break;
    case VK_DOWN: y += 1; break;
    default: break;
    }
    SetPointerPos(ClientToScreen(imageWidget.data(), QPoint(x, y)));
    // The platform may not move the pointer (or echo the move), so the move is
    // delivered here as the pointer's own; an echo later finds the same bar.
    OnMouseMove(x, y, true);
}
