/*
 * Places, formats and draws a chart's price label. A move puts back the pixels under the old
 * label, saves those under the new place in the frame's save canvas and then draws the text; the
 * frame keeps the new rectangle for the next move.
 */
#include "charts/PriceLabel.h"

#include "charts/ChartDrawing.h"
#include "charts/DayChartText.h"
#include "charts/RoundToTick.h"
#include "platform/LegacyText.h"
#include "platform/Palette.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLabelOffset = 16;

bool IsIndexFutureName(const char* name)
{
    if (name == nullptr)
        return false;
    const std::size_t n = strnlen(name, 16);
    for (const char* prefix : {"台指", "小指", "金融", "電子"})
        if (StartsWithLegacy(name, n, prefix, LegacyEncoding::Big5))
            return true;
    return false;
}

} // namespace

Point PriceLabelPosition(int px, int py, Size label, int plotLeft, int plotWidth, int plotTop, int priceHeight)
{
    Point p{px + kLabelOffset, py};
    // With px 100, width 50 and a plot ending at 160, the right side would reach 166, so x becomes
    // 50.
    if (plotLeft + plotWidth < label.width + p.x)
        p.x = px - label.width;
    // Unlike at the right edge, a label that exactly reaches the bottom already moves above py.
    if (plotTop + priceHeight <= label.height + py)
        p.y = py - label.height;
    return p;
}

void DrawPriceLabel(Canvas& canvas, Point at, Size box, const QString& text, const Rect* within)
{
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = kPriceLabelColor;
    canvas.Font.Color = kBlack;
    Rect clip{at.x, at.y, at.x + box.width, at.y + box.height};
    if (within != nullptr)
        clip = Intersect(clip, *within);
    if (clip.Width() > 0 && clip.Height() > 0) {
        canvas.SetClipRect(clip);
        canvas.TextOut(at.x + 1, at.y, text);
    }
    // The clip goes back to the caller's area, or is removed, so later drawing is not cut to the
    // label's box.
    if (within != nullptr)
        canvas.SetClipRect(*within);
    else
        canvas.ClearClipRect();
}

void MovePriceLabel(Canvas& canvas, K_CHAR_FRAME_INFO& frame, Point at, const QString& text)
{
    const Size size = frame.labelSize;
    const Rect box{at.x, at.y, at.x + size.width, at.y + size.height};
    const Rect saved{0, 0, size.width, size.height};
    if (frame.saveCanvas != nullptr) {
        // Restoring comes before saving: where the old and new boxes overlap, the save would
        // otherwise pick up the old label's pixels.
        if (frame.priceLineAbsent != 1)
            canvas.CopyRect(frame.labelRect, *frame.saveCanvas, saved);
        frame.saveCanvas->CopyRect(saved, canvas, box);
    }
    frame.labelRect = box;
    DrawPriceLabel(canvas, at, size, text);
}

QString PriceLabelText(double price, bool china, const char* nameBytes, bool threeDecimals)
{
    // Only this branch rounds to a tick, and it ignores threeDecimals; a null name outside the
    // china case lands here too.
    if (!china && !IsIndexFutureName(nameBytes))
        return Fixed(RoundToTick(price), 2);
    return Fixed(price, threeDecimals ? 3 : 2);
}
