// Cursor, price line, keys and the animation frame of the day chart.
#include "charts/C_K_CHART.h"

#include "charts/ChartDrawing.h"
#include "charts/PriceLabel.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

#include <algorithm>

void C_K_CHART::CursorSpan(int& top, int& bottom) const
{
    top = frame.plotTop + frame.priceHeight;
    bottom = top + frame.bandArea;
}

C_K_CHART::CursorOverlay C_K_CHART::CursorOverlayNow() const
{
    CursorOverlay o;
    if (bars.empty() || frame.selectedBar < 0 || frame.selectedBar >= barCount)
        return o;
    o.cursor = true;
    o.x = ToPixel(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft + frame.barWidth * 0.5);
    if (frame.PriceLine == 1) {
        o.priceLine = true;
        const int px = frame.lastMouseX;
        const int py = frame.lastMouseY;
        o.label = PriceLabelPosition(px, py, frame.labelSize, frame.plotLeft, frame.plotWidth, frame.plotTop,
                                     frame.priceHeight);
        o.label.y -= frame.plotTop;
        o.py = py - frame.plotTop;
        const double price = frame.topPrice - o.py * frame.pricePerPixel;
        o.text = PriceLabelText(price, services.China(), name, HasThreeDecimals(code, services.Flags()));
        o.labelBox = Rect{o.label.x, o.label.y, o.label.x + frame.labelSize.width, o.label.y + frame.labelSize.height};
    }
    return o;
}

void C_K_CHART::DrawCursorOverlay(const CursorOverlay& o, const Rect& within)
{
    if (!o.cursor)
        return;
    // Parts that miss the box are left out: within it they draw nothing.
    auto meets = [&](const Rect& r) {
        const Rect shared = Intersect(r, within);
        return shared.Width() > 0 && shared.Height() > 0;
    };
    const bool whole = within == Rect{0, 0, compositeImage->Width(), compositeImage->Height()};
    Canvas& c = *compositeImage;
    const TColor brushBefore = c.Brush.Color;
    const TColor fontBefore = c.Font.Color;
    const TColor penBefore = c.Pen.Color;
    c.Pen.Color = kCursorXorColor;
    c.Pen.Mode = PenMode::Xor;
    c.Pen.Width = 1;
    if (meets(Rect{o.x, 0, o.x + 1, c.Height()})) {
        c.MoveTo(o.x, 0);
        c.LineTo(o.x, c.Height());
    }
    if (o.priceLine) {
        // The label is drawn in copy mode; only the lines are XOR.
        c.Pen.Mode = PenMode::Copy;
        if (meets(o.labelBox))
            DrawPriceLabel(c, o.label, frame.labelSize, o.text, whole ? nullptr : &within);
        c.Pen.Mode = PenMode::Xor;
        if (meets(Rect{frame.plotLeft, o.py, frame.plotLeft + frame.plotWidth + 1, o.py + 1})) {
            c.MoveTo(frame.plotLeft, o.py);
            c.LineTo(frame.plotLeft + frame.plotWidth, o.py);
        }
    }
    c.Brush.Color = brushBefore;
    c.Font.Color = fontBefore;
    c.Pen.Color = penBefore;
    c.Pen.Mode = PenMode::Copy;
}

void C_K_CHART::RecomposeBox(const Rect& box, const std::vector<BlinkingMarker>& markers,
                             const CursorOverlay& overlay)
{
    const int PW = frame.plotWidth;
    const int PH = frame.priceHeight;
    const Rect r = Intersect(box, Rect{0, 0, PW, PH});
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // The box is drawn as the whole frame draws it, in the same order, and
    // nothing outside it is touched.
    compositeImage->CopyRect(r, *cleanImage, r);
    for (const BlinkingMarker& m : markers)
        DrawBlinkingMarker(m, r);
    compositeImage->SetClipRect(r);
    DrawCursorOverlay(overlay, r);
    compositeImage->ClearClipRect();
    const int top = headerRect.Height();
    targetCanvas->CopyRect(Rect{r.left, top + r.top, r.right, top + r.bottom}, *compositeImage, r);
}

void C_K_CHART::Present()
{
    if (targetImage == nullptr || !compositeImage || plotStale || !rendered)
        return;
    const int PW = frame.plotWidth;
    const int PH = frame.priceHeight;
    if (compositeImage->Width() != PW || compositeImage->Height() != PH)
        return;
    const int top = headerRect.Height();
    plotRect = Rect{0, top, PW, top + PH};
    std::vector<BlinkingMarker> markers = NextBlinkingMarkers();
    const CursorOverlay overlay = CursorOverlayNow();
    const bool sameMarkers =
        frameShown && markers.size() == shownMarkers.size() &&
        std::equal(markers.begin(), markers.end(), shownMarkers.begin(), [](const BlinkingMarker& a, const BlinkingMarker& b) {
            return a.bar == b.bar && a.type == b.type && a.x == b.x && a.y == b.y;
        });
    if (!sameMarkers) {
        // The whole frame: after a drawing, or when the markers moved.
        compositeImage->CopyRect(Rect{0, 0, PW, PH}, *cleanImage, Rect{0, 0, PW, PH});
        for (const BlinkingMarker& m : markers)
            DrawBlinkingMarker(m, Rect{0, 0, PW, PH});
        DrawCursorOverlay(overlay, Rect{0, 0, PW, PH});
        targetCanvas->CopyRect(plotRect, *compositeImage, Rect{0, 0, PW, PH});
    } else {
        // Only the boxes of what changed since the last frame: markers whose
        // bounce changed, the cursor's old and new columns, the price line's
        // old and new rows and labels.
        std::vector<Rect> boxes;
        for (std::size_t k = 0; k < markers.size(); ++k) {
            if (markers[k].bounce == shownMarkers[k].bounce)
                continue;
            boxes.push_back(shownMarkers[k].box);
            boxes.push_back(markers[k].box);
        }
        if (!(overlay == shownOverlay)) {
            for (const CursorOverlay* o : {static_cast<const CursorOverlay*>(&shownOverlay), &overlay}) {
                if (o->cursor)
                    boxes.push_back(Rect{o->x - 1, 0, o->x + 2, PH});
                if (o->priceLine) {
                    boxes.push_back(Rect{0, o->py - 1, PW, o->py + 2});
                    boxes.push_back(o->labelBox);
                }
            }
        }
        // Boxes that overlap are recomposed as one when that costs little
        // more area: the label and the price line are drawn once, not per box.
        auto area = [](const Rect& r) { return static_cast<long long>(r.Width()) * r.Height(); };
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t a = 0; a < boxes.size() && !merged; ++a) {
                for (std::size_t b = a + 1; b < boxes.size() && !merged; ++b) {
                    const Rect& p = boxes[a];
                    const Rect& q = boxes[b];
                    if (p.left > q.right || q.left > p.right || p.top > q.bottom || q.top > p.bottom)
                        continue;
                    const Rect u{std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
                                 std::max(p.bottom, q.bottom)};
                    if (area(u) > (area(p) + area(q)) * 3 / 2)
                        continue;
                    boxes[a] = u;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
            }
        }
        for (const Rect& box : boxes)
            RecomposeBox(box, markers, overlay);
    }
    // The bounce step that drawing every marker in order leaves behind.
    if (!markers.empty())
        frame.bounceStep = markers.back().bounce;
    shownMarkers = std::move(markers);
    shownOverlay = overlay;
    frameShown = true;
}

