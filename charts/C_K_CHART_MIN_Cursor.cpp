// Cursor line, price line with its label, and the keys of the minute chart.
#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartDrawing.h"
#include "charts/PriceLabel.h"
#include "platform/ImageWidget.h"
#include "platform/MousePointer.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

bool C_K_CHART_MIN::OnMouseMove(int x, int y, bool fromPointer)
{
    if (!tracking && fromPointer && !keyMoved)
        x = frame.lastMouseX; // the cursor stays on its bar while the pointer moves
    keyMoved = false;
    if (!rendered || barCount <= 1 || static_cast<std::int32_t>(bars.size()) != barCount)
        return false;
    bool hit = false;
    {
        for (int i = 0; i < barCount; ++i) {
            const K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
            // Bars never laid out have no hit range.
            if (b.xLeft == 0 && b.xRight == 0)
                continue;
            if (b.xLeft > x || x > b.xRight)
                continue;
            Canvas& t = *targetCanvas;
            const double w = frame.barWidth;
            const int top = frame.areaTop;
            const int bottom = frame.areaTop + frame.areaHeight;
            SetCursorPen(t);
            if (frame.cursorLineAbsent != 1 && frame.selectedBar >= 0 && frame.selectedBar < barCount)
                DrawBarCursorLine(t, bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, w, top, bottom);
            const int plotRight = frame.plotLeft + frame.plotWidth;
            const int plotBottom = frame.plotTop + frame.priceHeight;
            if (frame.PriceLine == 1 && frame.plotLeft <= x && x <= plotRight && frame.plotTop <= y
                && y <= plotBottom) {
                const Size size = frame.labelSize;
                const Point l = PriceLabelPosition(x, y, size, frame.plotLeft, frame.plotWidth, frame.plotTop,
                                                   frame.priceHeight);
                const Rect R{l.x, l.y, l.x + size.width, l.y + size.height};
                const Rect S{0, 0, size.width, size.height};
                if (frame.priceLineAbsent != 1) {
                    t.MoveTo(frame.plotLeft, frame.priceLineY);
                    t.LineTo(plotRight, frame.priceLineY);
                    if (frame.saveCanvas != nullptr)
                        t.CopyRect(frame.labelRect, *frame.saveCanvas, S);
                }
                if (frame.saveCanvas != nullptr)
                    frame.saveCanvas->CopyRect(S, t, R);
                frame.labelRect = R;
                const double price = frame.topPrice - (y - frame.plotTop) * frame.pricePerPixel;
                const QString text = PriceLabelText(price, services.China(), name, HasThreeDecimals(code, services.Flags()));
                t.Brush.Style = BrushStyle::Solid;
                t.Brush.Color = kPriceLabelColor;
                t.Font.Color = 0x000000;
                t.TextOut(l.x + 1, l.y, text);
                t.MoveTo(frame.plotLeft, y);
                t.LineTo(plotRight, y);
                frame.priceLineY = y;
                frame.priceLineAbsent = 0;
            }
            DrawBarCursorLine(t, b.xLeft, w, top, bottom);
            t.Pen.Mode = PenMode::Copy;
            frame.cursorLineAbsent = 0;
            if (frame.selectedBar != i || frame.selectedBar == 0 || !fromPointer)
                DrawReadout(i);
            frame.selectedBar = i;
            hit = true;
            break;
        }
    }
    RememberPointer(frame, x, y);
    return hit;
}

void C_K_CHART_MIN::OnKey(std::uint16_t key)
{
    if (key < VK_END || key > VK_DOWN)
        return;
    keyMoved = true;
    // VK_END goes to the prediction bar, the last one.
    const Point to = KeyCursorTarget(key, frame, barCount);
    SetPointerPos(ClientToScreen(imageWidget.data(), QPoint(to.x, to.y)));
    // The platform may not move the pointer (or echo the move), so the move is
    // delivered here as the pointer's own; an echo later finds the same bar.
    OnMouseMove(to.x, to.y, true);
}
