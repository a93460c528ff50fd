/*
 * Holds the calculations behind the minute decision chart: time texts, the replay of signals and
 * the reference price. A caller feeds the signals bar by bar, oldest first, into StepMinuteSignal
 * with one state object, since each result depends on the position left by the bars before. The
 * rule that fired then selects, through IsBuySignal and BoundOf, how MinuteReferencePrice moves
 * and limits the price. Apart from that state and the output buffers nothing is changed.
 */
#include "charts/MinRules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    // Shifts day 0 to 0000-03-01. Years counted from March put the leap day last, so month lengths
    // follow one formula. Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of
    // that year, month index 10, which ends as 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the added 1.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool Is(const char* signal, const char* word)
{
    // The terminator is compared too, as each word is shorter than 8 bytes. "LS" therefore does
    // not match "LSS", and at most one rule's word fits a signal.
    return std::strncmp(signal, word, 8) == 0;
}

} // namespace

bool FormatMinuteTime(std::int64_t seconds, char out[24])
{
    std::memset(out, 0, 24);
    if (seconds < 0)
        return false;
    int year = 0, month = 0, day = 0;
    CivilFromDays(seconds / 86400, year, month, day);
    // The rest of the day gives the clock, with seconds dropped: 90060 leaves 3660 and prints
    // 1970/01/02 01:01.
    const std::int64_t rest = seconds % 86400;
    std::snprintf(out, 24, "%04d/%02d/%02d %02d:%02d", year, month, day, static_cast<int>(rest / 3600),
                  static_cast<int>(rest % 3600 / 60));
    return true;
}

MinuteSignal StepMinuteSignal(const char* signal, MinuteSignalState& st)
{
    if (signal == nullptr)
        return MinuteSignal::None;
    // Done before the rules and whether or not one fires: a repeated "S" while already short
    // returns None but still allows the next stop.
    if (Is(signal, "S") || Is(signal, "B"))
        st.stopAllowed = true;
    const bool fromLongOrNone = st.position == -1 || st.position == 1;
    const bool fromShortOrNone = st.position == -1 || st.position == 0;
    struct Rule {
        const char* word;
        MinuteSignal id;
    };
    // Entries that turn the position: allowed from no position or the opposite one.
    static constexpr Rule kToShort[] = {{"S", MinuteSignal::S}, {"LSS", MinuteSignal::LSS}, {"PSS", MinuteSignal::PSS}};
    static constexpr Rule kToLong[] = {{"B", MinuteSignal::B}, {"LBB", MinuteSignal::LBB}, {"PBB", MinuteSignal::PBB}};
    // Stops that close the position: once after each "S" or "B".
    static constexpr Rule kStops[] = {
        {"LS", MinuteSignal::LS}, {"PS", MinuteSignal::PS}, {"LB", MinuteSignal::LB}, {"PB", MinuteSignal::PB}};
    // From the starting state, "S" sets position 0, "LS" then sets -1 and uses up the stop, and a
    // following "PS" gives None until another "S" or "B" arrives. "LSS" or "LBB" can open a
    // position but does not allow a stop again.
    for (const Rule& r : kToShort)
        if (fromLongOrNone && Is(signal, r.word)) {
            st.position = 0;
            return r.id;
        }
    for (const Rule& r : kToLong)
        if (fromShortOrNone && Is(signal, r.word)) {
            st.position = 1;
            return r.id;
        }
    // Stops do not look at the position, so any of the four clears it, whichever side it was on.
    for (const Rule& r : kStops)
        if (st.stopAllowed && Is(signal, r.word)) {
            st.position = -1;
            st.stopAllowed = false;
            return r.id;
        }
    return MinuteSignal::None;
}

bool IsBuySignal(MinuteSignal s)
{
    return s == MinuteSignal::B || s == MinuteSignal::LBB || s == MinuteSignal::PBB || s == MinuteSignal::LB
        || s == MinuteSignal::PB;
}

NavigationBound BoundOf(MinuteSignal s)
{
    switch (s) {
    case MinuteSignal::LSS:
    case MinuteSignal::PSS:
    case MinuteSignal::LS:
    case MinuteSignal::PS: return NavigationBound::AtMost;
    case MinuteSignal::LBB:
    case MinuteSignal::PBB:
    case MinuteSignal::LB:
    case MinuteSignal::PB: return NavigationBound::AtLeast;
    // S, B and None carry no navigation bound.
    default: return NavigationBound::None;
    }
}

double MinuteReferencePrice(const K_MIN_BAR& b, MinuteSignal s)
{
    // The distance is absolute, so a buy starts at or below the open and a sell at or above it,
    // whichever side the decision price is on.
    const double d = std::fabs(b.open - b.decision) * 0.2;
    double q;
    if (IsBuySignal(s)) {
        q = b.open - d;
        // Open 100, decision 90 and low 99 start at 98; the factor climbs to 1.011 and gives
        // 99.078. The factor applies to the starting price, so steps do not compound. A price of
        // zero or less could not be raised by a growing factor, so it skips the search.
        if (q < b.low && q > 0) {
            double f = 1.001;
            int steps = 0;
            while (q * f < b.low && steps < kMaxReferenceSteps) {
                f += 0.001;
                ++steps;
            }
            q = steps < kMaxReferenceSteps ? q * f : b.low;
        }
    } else {
        // None also takes this sell branch. Open 100, decision 90 and high 101 start at 102; the
        // factor falls to 0.990 and gives 100.98.
        q = b.open + d;
        if (q > b.high && q > 0) {
            double f = 0.999;
            int steps = 0;
            while (q * f > b.high && steps < kMaxReferenceSteps) {
                f -= 0.001;
                ++steps;
            }
            q = steps < kMaxReferenceSteps ? q * f : b.high;
        }
    }
    // A bar without a navigation price (0) bounds nothing: a sell-kind
    // status would otherwise show the price 0.00.
    if (!(b.navigation > 0))
        return q;
    // Applied last, so the navigation price wins over the bar's range and the result may lie
    // outside low to high.
    switch (BoundOf(s)) {
    case NavigationBound::AtMost:
        if (q > b.navigation)
            q = b.navigation;
        break;
    case NavigationBound::AtLeast:
        if (q < b.navigation)
            q = b.navigation;
        break;
    default: break;
    }
    return q;
}
