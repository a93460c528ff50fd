/*
 * Breaks list payloads into records and fields and makes bounded texts and checked codes of them.
 * ForEachRecord hands out views into the payload, SplitFields turns such a view into strings of
 * its own, and CopyField and AcceptServerCode prepare texts and codes for fixed-size tables. The
 * functions share no state, and their length limits count bytes, with CutLegacy choosing where a
 * text is cut.
 */
#include "link/ListText.h"

#include <algorithm>
#include <cstring>

#include "platform/LegacyText.h"
#include "store/CodeTables.h"

// The views point into payload, so fn must copy what it keeps. "a;;b" gives "a" and then an empty
// record; "b" is left out.
void ForEachRecord(const char* payload, int length, const std::function<bool(std::string_view)>& fn)
{
    if (payload == nullptr || length <= 0)
        return;
    const std::size_t n = static_cast<std::size_t>(length);
    std::size_t start = 0;
    while (start < n) {
        const void* hit = std::memchr(payload + start, ';', n - start);
        if (hit == nullptr)
            return;
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(hit) - payload);
        if (!fn(std::string_view(payload + start, end - start)))
            return;
        start = end + 1;
    }
}

int CountRecords(const char* payload, int length)
{
    if (payload == nullptr || length <= 0)
        return 0;
    return static_cast<int>(std::count(payload, payload + length, ';'));
}

std::string CutText(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, CutLegacy(text.data(), text.size(), maxBytes)));
}

// An empty record gives one empty field and "a," gives "a" and an empty one. With maxFields 2,
// "a,b,c" gives "a" and "b"; the rest is not joined to the last field.
std::vector<std::string> SplitFields(std::string_view record, std::size_t maxFields, std::size_t maxBytes)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < maxFields) {
        const std::size_t comma = record.find(',', start);
        const std::string_view field =
            record.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        fields.push_back(CutText(field, maxBytes));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

void CopyField(char* field, std::size_t size, std::string_view text)
{
    if (field == nullptr || size == 0)
        return;
    // Field texts end at their first NUL, as the records they came from do.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    const std::size_t n = CutLegacy(text.data(), text.size(), size - 1);
    // Clearing the whole field supplies the NUL and leaves no old bytes behind it. It comes before
    // the copy, so text must not lie inside field.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}

bool IsSafeStockCode(std::string_view code)
{
    if (code.empty() || code.size() > STOCK_TEXT_MAX)
        return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string AcceptServerCode(std::string_view serverCode)
{
    // The map needs room for its longest form; anything longer is no code.
    if (serverCode.empty() || serverCode.size() > STOCK_TEXT_MAX)
        return {};
    std::string code(serverCode);
    ServerToInternalCode(code);
    // The check is made on the mapped form, because that is the one that enters the tables.
    return IsSafeStockCode(code) ? code : std::string();
}

bool ContainsText(const char* text, int length, std::string_view word)
{
    // An empty word counts as not found, although find would report it at position 0.
    if (text == nullptr || length <= 0 || word.empty())
        return false;
    return std::string_view(text, static_cast<std::size_t>(length)).find(word) != std::string_view::npos;
}
