// The price line and its label, which follow the pointer on the minute chart.
#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartDrawing.h"
#include "charts/PriceLabel.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

void C_K_CHART_MIN::CursorSpan(int& top, int& bottom) const
{
    top = frame.areaTop;
    bottom = frame.areaTop + frame.areaHeight;
}

void C_K_CHART_MIN::FollowPointer(int x, int y)
{
    const int plotRight = frame.plotLeft + frame.plotWidth;
    const int plotBottom = frame.plotTop + frame.priceHeight;
    if (frame.PriceLine != 1 || x < frame.plotLeft || x > plotRight || y < frame.plotTop || y > plotBottom)
        return;
    Canvas& t = *targetCanvas;
    // The old line goes before the old label's background comes back.
    if (frame.priceLineAbsent != 1) {
        t.MoveTo(frame.plotLeft, frame.priceLineY);
        t.LineTo(plotRight, frame.priceLineY);
    }
    const Point at = PriceLabelPosition(x, y, frame.labelSize, frame.plotLeft, frame.plotWidth, frame.plotTop,
                                        frame.priceHeight);
    const double price = frame.topPrice - (y - frame.plotTop) * frame.pricePerPixel;
    MovePriceLabel(t, frame, at, PriceLabelText(price, services.China(), name, HasThreeDecimals(code, services.Flags())));
    t.MoveTo(frame.plotLeft, y);
    t.LineTo(plotRight, y);
    frame.priceLineY = y;
    frame.priceLineAbsent = 0;
}
