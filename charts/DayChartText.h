#pragma once
// Number texts of the day chart, printf-compatible and locale-free. Values that
// are not finite are shown as 0.
#include <QString>

// "%.*f"
QString Fixed(double value, int decimals);
// "%+.*f"
QString SignedFixed(double value, int decimals);
// "%10.2f"-style: right-aligned in width characters.
QString PaddedFixed(double value, int decimals, int width);
// "%10d"
QString PaddedInt(long long value, int width);
// The text in the market's script: the traditional form in Taiwan, the
// simplified form in the China market (both UTF-8 literals).
inline QString MarketText(bool china, const char* tw, const char* cn)
{
    return QString::fromUtf8(china ? cn : tw);
}
