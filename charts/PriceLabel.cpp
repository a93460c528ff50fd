#include "charts/PriceLabel.h"

#include "charts/DayChartText.h"
#include "charts/RoundToTick.h"
#include "platform/LegacyText.h"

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
    if (plotLeft + plotWidth < label.width + p.x)
        p.x = px - label.width;
    if (plotTop + priceHeight <= label.height + py)
        p.y = py - label.height;
    return p;
}

QString PriceLabelText(double price, bool china, const char* nameBytes, bool threeDecimals)
{
    if (!china && !IsIndexFutureName(nameBytes))
        return Fixed(RoundToTick(price), 2);
    return Fixed(price, threeDecimals ? 3 : 2);
}
