/*
 * Decodes the day page's byte payloads into bars, energy fields and a profit record. A bars
 * payload needs ReadDayPayloadHead first, since its next and count tell ReadDayPayloadBars where
 * to start and how many bars to expect. ForEachDayFlowRecord cuts an energy payload into the
 * NUL-terminated texts that ApplyDayFlowRecord takes. No state is kept between calls.
 */
#include "charts/DayPayload.h"

#include <algorithm>
#include <cstring>

#include "charts/PayloadFields.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

namespace {

// Time and the four prices of a bar record, before its texts.
constexpr std::size_t kBarFixedPart = 4 + 4 * 8;

// A price can sit at an unaligned offset, so its bytes are copied rather than read through a
// double pointer.
double Price(const char* p, bool finite)
{
    double v;
    std::memcpy(&v, p, sizeof v);
    return finite ? FiniteOrZero(v) : v;
}

} // namespace

bool ReadDayPayloadHead(const char* payload, std::size_t length, const MODE_FLAGS& flags, DayPayloadHead& head)
{
    head = DayPayloadHead{};
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, head.code, pos, flags))
        return false;
    head.codeLength = pos - 1;
    // For "2330;" and two count bytes, codeLength is 4 and next is 7. A single byte left over is
    // not read and count stays 0.
    if (length - pos >= 2) {
        std::memcpy(&head.count, payload + pos, 2);
        pos += 2;
    }
    head.next = pos;
    return true;
}

void ReadDayPayloadBars(const char* payload, std::size_t length, const DayPayloadHead& head, const DayBarForm& form,
                        K_DAY_BAR* bars, std::int32_t capacity)
{
    std::size_t pos = head.next;
    for (std::int32_t i = 0; i < head.count && i < capacity && pos < length; ++i) {
        // A record cut before its prices is not stored.
        if (length - pos < kBarFixedPart)
            break;
        K_DAY_BAR bar;
        std::memset(&bar, 0, sizeof bar);
        const char* p = payload + pos;
        form.formatDate(ReadPayloadUInt32(p), form.chinaMarket, bar.dateText);
        bar.open = Price(p + 4, form.finitePrices);
        bar.high = Price(p + 12, form.finitePrices);
        bar.low = Price(p + 20, form.finitePrices);
        bar.close = Price(p + 28, form.finitePrices);
        // The texts start after the 36 fixed bytes, and ReadBarTexts moves pos on to the next
        // record.
        pos += kBarFixedPart;
        ReadBarTexts(payload, length, pos, bar);
        bars[i] = bar;
    }
}

void ForEachDayFlowRecord(const char* payload, std::size_t length, std::size_t pos, bool withUnended,
                          const std::function<void(const char* record, std::int32_t k)>& record)
{
    for (std::int32_t k = 0; pos < length; ++k) {
        bool found = false;
        const std::size_t n = PayloadTokenLength(payload, length, pos, found);
        if (!found && !withUnended)
            break;
        char text[DAY_FLOW_RECORD_MAX + 1] = {};
        // Only the copy is cut: pos advances by the full n, so an overlong record does not shift
        // those after it. An empty record still reaches the callback and uses up an index.
        std::memcpy(text, payload + pos, std::min(n, DAY_FLOW_RECORD_MAX));
        record(text, k);
        pos += n + 1;
    }
}

void ApplyDayFlowRecord(const char* record, K_DAY_BAR& bar)
{
    const std::size_t len = std::strlen(record);
    std::size_t start = 0;
    // After a trailing comma start equals len, which reads as an empty field. "5,,7" sets
    // classEnergy[0] to 5 and classEnergy[2] to 7 and leaves classEnergy[1] alone.
    for (int field = 0; field < 7 && start <= len; ++field) {
        bool comma = false;
        const std::size_t n = PayloadTokenLength(record, len, start, comma, ',');
        const char* t = record + start;
        // An empty field counts as missing and keeps the bar's value.
        if (n > 0) {
            if (field < 4)
                bar.classEnergy[field] = AtoI(t, n);
            else if (field == 4)
                bar.storageEnergy = AtoF(t, n);
            else if (field == 5)
                bar.storageAverage = AtoF(t, n);
            else
                bar.energyAverage = AtoF(t, n);
        }
        if (!comma)
            break;
        start += n + 1;
    }
}

bool ReadDayProfit(const char* payload, std::size_t length, DayProfitRecord& out)
{
    if (payload == nullptr || length == 0)
        return false;
    bool found = false;
    const std::size_t end = PayloadTokenLength(payload, length, 0, found);
    std::string_view fields[3];
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        // Past end means a comma was missing: "2330,120" has end 8, and start is 9 when the third
        // field is due.
        if (start > end)
            return false;
        bool comma = false;
        const std::size_t n = PayloadTokenLength(payload, end, start, comma, ',');
        field = std::string_view(payload + start, n);
        if (field.empty())
            return false;
        start += n + 1;
    }
    // This is a view into payload, so it must not outlive that buffer.
    out.code = fields[0];
    out.profit = AtoI(fields[1].data(), fields[1].size());
    out.rate = AtoI(fields[2].data(), fields[2].size());
    return true;
}

bool IsDayPayloadCode(std::string_view sent, const char* code, const MODE_FLAGS& flags)
{
    if (sent.size() > 15)
        return false;
    // At most 15 bytes go into 16 zeroed ones, so the text is NUL-terminated for the conversion.
    char c[16] = {};
    std::memcpy(c, sent.data(), sent.size());
    ServerToInternalCode(c, sizeof c, flags);
    return std::strcmp(c, code) == 0;
}
