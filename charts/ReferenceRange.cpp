/*
 * Derives a price range for a buy or sell mark: the open's distance from the decision price
 * selects a factor, and the decision price times that factor is the reference. When the day's low
 * or high shows that the reference was not reached, it is moved toward that extreme by at most 1
 * %. ReferenceRangeText formats the pair and truncates to the tick only at that point, so
 * ReferenceRange returns unrounded values.
 */
#include "charts/ReferenceRange.h"

#include "charts/RoundToTick.h"
#include "platform/Numbers.h"

namespace {

double BuyReference(double d, double o)
{
    // The first match wins, so each side must run from its outermost band inward. With d = 100 an
    // open of 102.2 misses 102.5, matches 102 and gives 101.
    if (o >= 1.025 * d) return 1.015 * d;
    if (o >= 1.02 * d) return 1.01 * d;
    if (o >= 1.015 * d) return 1.009 * d;
    if (o >= 1.01 * d) return 1.007 * d;
    if (o >= 1.005 * d) return 1.005 * d;
    if (o >= d) return 1.002 * d;
    if (o <= 0.98 * d) return 1.005 * d;
    if (o <= 0.985 * d) return 1.006 * d;
    if (o <= 0.99 * d) return 1.007 * d;
    if (o <= 0.995 * d) return 1.006 * d;
    if (o < d) return 1.005 * d;
    return o; // NaN only
}

double SellReference(double d, double o)
{
    // The falling side comes first here. With d = 100 an open of 98.3 misses 97.5 and 98, matches
    // 98.5 and gives 99.
    if (o <= 0.975 * d) return 0.98 * d;
    if (o <= 0.98 * d) return 0.985 * d;
    if (o <= 0.985 * d) return 0.99 * d;
    if (o <= 0.99 * d) return 0.993 * d;
    if (o <= 0.995 * d) return 0.996 * d;
    if (o <= d) return 0.999 * d;
    if (o >= 1.015 * d) return 0.999 * d;
    if (o >= 1.01 * d) return 0.998 * d;
    if (o >= 1.005 * d) return 0.997 * d;
    if (o > d) return 0.996 * d;
    return o;
}

} // namespace

ReferenceRangeValues ReferenceRange(char mark, double d, double o, double l, double hi)
{
    ReferenceRangeValues v;
    // The negated test also turns away a NaN decision price, which d <= 0 would let through.
    if (!(d > 0))
        return v;
    if (mark == 'B' || mark == 'b') {
        double r = BuyReference(d, o);
        // The day never traded down to r: raise it toward the low.
        if (l > r) {
            // With r = 100 a low of 100.4 gives 100.5, a low of 100.6 gives 100.75, and any low
            // above 100.75 gives 101, however high it is.
            if (l <= 1.005 * r)
                r = 1.005 * r;
            else if (l <= 1.0075 * r)
                r = 1.0075 * r;
            else
                r = 1.01 * r;
        }
        v = {true, r, hi};
    } else if (mark == 'S' || mark == 's') {
        double r = SellReference(d, o);
        // The day never traded up to r: lower it by 0.5, 0.75 or at most 1 %.
        if (hi < r) {
            if (hi >= 0.995 * r)
                r = 0.995 * r;
            else if (hi >= 0.9925 * r)
                r = 0.9925 * r;
            else
                r = 0.99 * r;
        }
        v = {true, r, l};
    }
    return v;
}

QString ReferenceRangeText(char mark, double d, double o, double l, double hi, bool china, bool indexFuture,
                           bool threeDecimals)
{
    const ReferenceRangeValues v = ReferenceRange(mark, d, o, l, hi);
    if (!v.present)
        return {};
    double r = v.first;
    double e = v.second;
    int decimals = 2;
    if (china) {
        decimals = threeDecimals ? 3 : 2;
    } else if (!indexFuture) {
        r = RoundToTick(r);
        e = RoundToTick(e);
    }
    return QString::fromStdString(FormatFixed(r, decimals)) + QStringLiteral("～")
        + QString::fromStdString(FormatFixed(e, decimals));
}
