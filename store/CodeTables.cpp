#include "store/CodeTables.h"

#include <cmath>
#include <cstring>

namespace {

// Index futures of the Taiwan market: the server's code and the client's.
// The plain rows ("7000") also arrive with one trailing blank.
struct FuturesCodePair {
    const char* server;
    const char* internal;
};
constexpr FuturesCodePair FUTURES_CODES[] = {
    {"7000", "A000"}, {"7000A", "A001"}, {"7000B", "A002"},
    {"7001", "A003"}, {"7001A", "A004"}, {"7001B", "A005"},
    {"7002", "A006"}, {"7002A", "A007"}, {"7002B", "A008"},
    {"7003", "A009"}, {"7003A", "A010"}, {"7003B", "A011"},
};

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal texts of equal length, ASCII letters compared without regard to case.
bool EqualNoCase(const char* a, std::size_t lenA, const char* b)
{
    if (lenA != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < lenA; ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// Index of the row a server code names, or -1.
int FindServerCode(const char* code, std::size_t len)
{
    for (int i = 0; i < static_cast<int>(std::size(FUTURES_CODES)); ++i) {
        const char* server = FUTURES_CODES[i].server;
        const std::size_t n = std::strlen(server);
        const bool plain = n == 4;
        if (plain) {
            if ((len == n && std::memcmp(code, server, n) == 0)
                || (len == n + 1 && EqualNoCase(code, n, server) && code[n] == ' '))
                return i;
        } else if (EqualNoCase(code, len, server)) {
            return i;
        }
    }
    return -1;
}

int FindInternalCode(const char* code, std::size_t len)
{
    for (int i = 0; i < static_cast<int>(std::size(FUTURES_CODES)); ++i)
        if (EqualNoCase(code, len, FUTURES_CODES[i].internal))
            return i;
    return -1;
}

// Copies text with its NUL over code when it fits in size bytes.
void ReplaceInPlace(char* code, std::size_t size, const char* text)
{
    const std::size_t n = std::strlen(text);
    if (n + 1 <= size)
        std::memcpy(code, text, n + 1);
}

struct MarketClass {
    unsigned char first;
    unsigned char last;
    const char* word;
};
constexpr MarketClass MARKET_CLASSES[] = {
    {'0', '7', "沪"},
    {'P', 'W', "深"},
    {'p', 'w', "创"},
};
constexpr const char* CATEGORY_LABELS[8] = {
    "指数", "Ａ股", "Ｂ股", "基金", "债券", "转债", "回购", "其他",
};

int MarketOfClass(unsigned char c)
{
    for (int m = 0; m < static_cast<int>(std::size(MARKET_CLASSES)); ++m)
        if (c >= MARKET_CLASSES[m].first && c <= MARKET_CLASSES[m].last)
            return m;
    return -1;
}

} // namespace

void ServerToInternalCode(char* code, std::size_t size, const MODE_FLAGS& flags)
{
    if (flags.ChinaMarket != 0 || code == nullptr)
        return;
    const std::size_t len = strnlen(code, size);
    if (len == size)
        return; // not a terminated text
    const int row = FindServerCode(code, len);
    if (row >= 0)
        ReplaceInPlace(code, size, FUTURES_CODES[row].internal);
}

void InternalToServerCode(char* code, std::size_t size, const MODE_FLAGS& flags)
{
    if (flags.ChinaMarket != 0 || code == nullptr)
        return;
    const std::size_t len = strnlen(code, size);
    if (len == size)
        return;
    const int row = FindInternalCode(code, len);
    if (row >= 0)
        ReplaceInPlace(code, size, FUTURES_CODES[row].server);
}

void ServerToInternalCode(std::string& code, const MODE_FLAGS& flags)
{
    if (flags.ChinaMarket != 0)
        return;
    const int row = FindServerCode(code.c_str(), std::strlen(code.c_str()));
    if (row >= 0)
        code = FUTURES_CODES[row].internal;
}

void InternalToServerCode(std::string& code, const MODE_FLAGS& flags)
{
    if (flags.ChinaMarket != 0)
        return;
    const int row = FindInternalCode(code.c_str(), std::strlen(code.c_str()));
    if (row >= 0)
        code = FUTURES_CODES[row].server;
}

char* RemoveBlanks(char* text, int n)
{
    if (text == nullptr || n >= REMOVE_BLANKS_LIMIT)
        return text;
    // Stop at the text's end even when n is larger, never reading past its NUL.
    char work[REMOVE_BLANKS_LIMIT];
    int kept = 0;
    for (int i = 0; i < n && text[i] != '\0'; ++i)
        if (text[i] != ' ')
            work[kept++] = text[i];
    work[kept] = '\0';
    std::memcpy(text, work, static_cast<std::size_t>(kept) + 1);
    return text;
}

int MarketOfCode(const char* code)
{
    if (code == nullptr || code[0] == '\0')
        return -1;
    return MarketOfClass(static_cast<unsigned char>(code[0]));
}

int CategoryOfCode(const char* code)
{
    const int market = MarketOfCode(code);
    if (market < 0)
        return -1;
    return static_cast<unsigned char>(code[0]) - MARKET_CLASSES[market].first;
}

const char* MarketLabel(char classChar, bool withCategory)
{
    char* out = ModeFlags.MarketLabelText;
    const std::size_t room = sizeof(ModeFlags.MarketLabelText);
    out[0] = '\0';
    const unsigned char c = static_cast<unsigned char>(classChar);
    const int market = MarketOfClass(c);
    if (market < 0)
        return out;
    std::strncat(out, MARKET_CLASSES[market].word, room - 1);
    if (withCategory)
        std::strncat(out, CATEGORY_LABELS[c - MARKET_CLASSES[market].first], room - 1 - std::strlen(out));
    return out;
}

bool HasThreeDecimals(const char* code, const MODE_FLAGS& flags)
{
    if (flags.ChinaMarket == 0)
        return false;
    const int market = MarketOfCode(code);
    const int category = CategoryOfCode(code);
    if (market == 0 && category == 2) // Shanghai B share
        return true;
    if (market == 0 && category == 6) // Shanghai repo
        return true;
    return category == 3;             // fund, any market
}

int CompareStockEntries(const STOCK_ENTRY& a, const STOCK_ENTRY& b)
{
    // The fields are NUL-terminated, but a record straight from a file may
    // not be: never look past the field.
    for (std::size_t i = 0; i < sizeof(a.code); ++i) {
        const unsigned char x = static_cast<unsigned char>(a.code[i]);
        const unsigned char y = static_cast<unsigned char>(b.code[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

double RoundToTick(double price)
{
    double factor = 100.0; // tick 0.01
    if (price >= 150)
        factor = 1.0;
    else if (price >= 50)
        factor = 2.0;
    else if (price >= 15)
        factor = 10.0;
    else if (price >= 5)
        factor = 20.0;
    // Truncation toward zero of the product as computed, never rounding up:
    // 0.29 * 100 lies just below 29 and gives 0.28.
    return std::trunc(price * factor) / factor;
}
