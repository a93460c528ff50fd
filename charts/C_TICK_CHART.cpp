// Data side of the tick chart: the page message, the tickSlots, the TICK cache.
#include "charts/C_TICK_CHART.h"


#include <algorithm>
#include <cstring>

#include "charts/DayCache.h"
#include "charts/PageView.h"
#include "charts/TickCache.h"
#include "charts/PayloadFields.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

namespace {

// The quote block of the page message, in order, by the item each value fills.
constexpr std::int32_t kQuoteBlockItems[] = {QI_PREV_CLOSE,  QI_OPEN,        QI_HIGH,        QI_LOW,
                                             QI_LAST,        QI_TOTAL_VOLUME, QI_LAST_VOLUME, QI_AMOUNT,
                                             QI_BID1,        QI_BID1_VOLUME, QI_BID2,        QI_BID2_VOLUME,
                                             QI_BID3,        QI_BID3_VOLUME, QI_ASK1,        QI_ASK1_VOLUME,
                                             QI_ASK2,        QI_ASK2_VOLUME, QI_ASK3,        QI_ASK3_VOLUME};

// The value is copied out with memcpy because a record can start at any address in the message,
// where reading through a cast pointer could be misaligned. The bytes are taken in the machine's
// own order.
template <typename T> T ReadLE(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

C_TICK_CHART::C_TICK_CHART(PageView& v, ChartServices s) : canvas(&v.Image()), view(&v), services(std::move(s))
{
    Construct();
}

C_TICK_CHART::C_TICK_CHART(Canvas& target, ChartServices s) : canvas(&target), services(std::move(s))
{
    Construct();
}

void C_TICK_CHART::Construct()
{
    rendered = false;
    keyMoved = false;
    const MODE_FLAGS& f = services.Flags();
    const QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (!face.isEmpty())
        canvas->Font.Name = face;
    layout = TICK_CHART_LAYOUT{};
    layout.canvas = canvas;
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    quote = QUOTE_RECORD{};
    tracking = true;
    selectNewest = false;
    tickSlots.clear();
    slotCount = 0;
    meanPrice = 0;
}

C_TICK_CHART::~C_TICK_CHART() = default;

bool C_TICK_CHART::ThreeDecimals() const { return HasThreeDecimals(code, services.Flags()); }

// Replaces every slot with a blank one and keeps at least one: a count of 0, as Clear passes,
// gives a single slot without a price, at which Render stops.
void C_TICK_CHART::SetSlotCount(std::int32_t count)
{
    const std::int32_t n = std::clamp<std::int32_t>(count, 1, TICK_MAX_SLOTS);
    tickSlots.assign(static_cast<std::size_t>(n), TICK_SLOT{});
    slotCount = n;
}

// The message holds the code, the quote block, the slot count and the tick count as text, then the
// ticks as binary records. pos walks through them in that order, and Refresh and SaveCache are
// reached only when all the text parts are there.
void C_TICK_CHART::OnPageData(const char* message, std::size_t length, const char* filterCode)
{
    if (message == nullptr)
        return;
    char c[16];
    std::size_t pos = 0;
    // An empty code names no stock.
    if (!ReadPayloadCode(message, length, c, pos, services.Flags()) || pos == 1)
        return;
    if (std::strcmp(c, filterCode != nullptr ? filterCode : "") != 0)
        return;
    std::memcpy(code, c, sizeof code);
    char found[16];
    const bool known = services.FindStock(code, found);
    std::memcpy(name, found, sizeof name);
    if (!known)
        return;

    // The quote block: 20 values; commas at the start of a value are skipped.
    bool ended = false;
    std::size_t n = PayloadTokenLength(message, length, pos, ended);
    if (!ended)
        return;
    quote = QUOTE_RECORD{};
    const char* block = message + pos;
    std::size_t k = 0;
    for (std::int32_t item : kQuoteBlockItems) {
        // The comma that ended the value before is skipped here as well, so "10.5,,11" gives 10.5
        // to one item and 11 to the next, with no empty value between them.
        while (k < n && block[k] == ',')
            ++k;
        if (k >= n)
            return; // a value is missing: nothing is drawn
        bool comma = false;
        const std::size_t end = k + PayloadTokenLength(block, n, k, comma, ',');
        quote.v[item] = IsIntegerQuoteItem(item) ? PayloadInteger(block + k, end - k) : AtoF(block + k, end - k);
        k = end;
    }
    // The change is worked out here, not read: a last price of 52.5 on a close of 50 gives 2.5.
    // Without a last price it stays 0, where the subtraction would give -50.
    quote.v[QI_CHANGE] = quote.v[QI_LAST] > 0 ? quote.v[QI_LAST] - quote.v[QI_PREV_CLOSE] : 0.0;
    pos += n + 1;

    n = PayloadTokenLength(message, length, pos, ended);
    if (!ended)
        return;
    const std::int32_t wanted = AtoI(message + pos, n);
    pos += n + 1;
    n = PayloadTokenLength(message, length, pos, ended);
    if (!ended)
        return;
    const std::int32_t ticks = AtoI(message + pos, n);
    pos += n + 1;

    SetSlotCount(wanted);
    // Ticks beyond the tickSlots, and ticks the message does not hold, are dropped.
    for (std::int32_t i = 0; i < ticks && i < slotCount; ++i) {
        // pos is tested first because the lengths are unsigned: with pos past the end, length -
        // pos would wrap to a huge number and pass the size test.
        if (pos > length || length - pos < TICK_RECORD_SIZE)
            break;
        const char* r = message + pos;
        TICK_SLOT& s = tickSlots[static_cast<std::size_t>(i)];
        s.time = ReadLE<std::int32_t>(r);
        s.price = TickPrice(ReadLE<float>(r + 4));
        s.volume = ReadLE<std::int32_t>(r + 8);
        pos += TICK_RECORD_SIZE;
    }
    Refresh();
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

// SelectLastSlot works with the slot and label widths that Render sets, so it has to come second.
void C_TICK_CHART::Refresh()
{
    Render();
    if (selectNewest)
        SelectLastSlot();
}

bool C_TICK_CHART::Clear()
{
    SetSlotCount(0);
    PrepareCanvas();
    return true;
}

// Arms one jump to the newest priced slot after a drawing and turns tracking off, so mouse moves
// don't shift the cursor until tracking is toggled or a key is pressed.
void C_TICK_CHART::PrepareForRequest()
{
    selectNewest = true;
    tracking = false;
}

// Slots without a price at the end are passed over: prices 10, 11, 0, 0 give slot 1. Without any
// priced slot the result is 0.
std::int32_t C_TICK_CHART::NewestPricedSlot() const
{
    for (std::int32_t i = slotCount - 1; i >= 0; --i)
        if (tickSlots[static_cast<std::size_t>(i)].price > 0)
            return i;
    return 0;
}

void C_TICK_CHART::SelectLastSlot()
{
    if (slotCount <= 1)
        return;
    const std::int32_t i = NewestPricedSlot();
    // This has to give the same pixel as Render's slotX, because a slot is hit only at its exact
    // x.
    const int x = ToPixel(i * layout.slotWidth + layout.priceLabelWidth);
    OnMouseMove(x, layout.mouseY, false);
    selectNewest = false;
}

bool C_TICK_CHART::SaveCache()
{
    return WriteTickCache(services.DataDir(), code, quote, tickSlots.data(), slotCount);
}

void C_TICK_CHART::LoadCache(const char* c)
{
    if (c == nullptr || std::strlen(c) >= sizeof code)
        return;
    std::memset(code, 0, sizeof code);
    std::strcpy(code, c);
    char found[16];
    const bool known = services.FindStock(code, found);
    std::memcpy(name, found, sizeof name);
    if (!known)
        return;
    TickCacheContents contents;
    bool opened = false;
    const bool accepted = ReadTickCache(services.DataDir(), code, contents, &opened);
    if (!opened)
        return;
    // A file of the wrong size leaves the chart as the preceding Clear left it.
    if (accepted) {
        quote = contents.quote;
        tickSlots = std::move(contents.tickSlots);
        // slotCount has to follow the vector's size, as the loops index tickSlots up to it.
        slotCount = static_cast<std::int32_t>(tickSlots.size());
    }
    Refresh();
}
