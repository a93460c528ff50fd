/*
 * Formats chart numbers as text, with Fixed as the base of the signed and padded forms.
 */
#include "charts/DayChartText.h"

#include "platform/Numbers.h"

#include <cmath>

QString Fixed(double value, int decimals)
{
    return QString::fromStdString(FormatFixed(std::isfinite(value) ? value : 0.0, decimals));
}

QString SignedFixed(double value, int decimals)
{
    QString s = Fixed(value, decimals);
    // Judged on the finished text, so zero gets a plus too: 0 with two decimals gives "+0.00".
    if (!s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char('+'));
    return s;
}

QString PaddedFixed(double value, int decimals, int width)
{
    // Text longer than width is kept whole.
    return Fixed(value, decimals).rightJustified(width, QLatin1Char(' '));
}

QString PaddedInt(long long value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}
