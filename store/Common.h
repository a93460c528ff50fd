#pragma once
// Process-wide mode record, the text-choice rules and the shared records.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;

// All zero at start; the flags hold 0 or 1.
struct MODE_FLAGS {
    BYTE NamesRight;
    BYTE SecondGroup;
    BYTE ChinaMarket;
    BYTE GbTexts;
    BYTE Offline;
    BYTE SaveCaches;
    BYTE Win9x;       // always 0 on Linux; settable so the rules that read it are tested
    BYTE MultiMonitor;
    std::int32_t StockCount;
    BYTE FontCharset; // 134 (GB2312) in the China market, 136 (Big5) otherwise
    char FontName[100];
    BYTE FontPitch;
    char MarketLabelText[100];
};

extern MODE_FLAGS ModeFlags;

// Which script a text is shown in. Each rule says when the simplified form is used.
enum class TextRule {
    G,        // GbTexts
    M,        // ChinaMarket
    A,        // Win9x ? ChinaMarket : GbTexts
    B,        // GbTexts, or ChinaMarket without Win9x
    C,        // GbTexts, or ChinaMarket with Win9x
    D,        // GbTexts and ChinaMarket
    Big5Only, // never simplified
};

// A user-visible text: traditional and simplified form, both UTF-8 literals.
struct BiText {
    const char* tw;
    const char* cn;
};

bool UsesGb(TextRule rule, const MODE_FLAGS& flags);
inline bool UsesGb(TextRule rule) { return UsesGb(rule, ModeFlags); }
// The form of text that rule chooses under flags (the process record by default).
const char* Pick(TextRule rule, const BiText& text, const MODE_FLAGS& flags);
inline const char* Pick(TextRule rule, const BiText& text) { return Pick(rule, text, ModeFlags); }

// 32-byte stock record; both fields NUL-terminated. In the China market the
// first code character is the market class.
struct STOCK_ENTRY {
    char code[16];
    char name[16];
};
static_assert(sizeof(STOCK_ENTRY) == 32);
static_assert(offsetof(STOCK_ENTRY, name) == 16);

// Messages to a stock window.
constexpr unsigned UM_REDRAW_PAGE = 1025;
constexpr unsigned UM_NAME_LIST = 1026;
constexpr unsigned UM_PAGE_DATA = 1027;
constexpr unsigned UM_PROFIT = 1028;
constexpr unsigned UM_FLOW = 1029;
constexpr unsigned UM_MIN10_FLOW = 1030;
constexpr unsigned UM_MIN20_FLOW = 1031;
constexpr unsigned UM_SELECT_LIST_BUTTON = 1032;
constexpr unsigned UM_USER_STOCKS_CHANGED = 1033;
constexpr unsigned UM_UPDATE_HINTS = 1034;
constexpr unsigned UM_REPEAT_REQUEST = 1035;
constexpr unsigned UM_FOCUS_PAGE = 1036;
// Messages to the main window.
constexpr unsigned UM_CONNECT = 1124;
constexpr unsigned UM_DATA_ARRIVED = 1125;
constexpr unsigned UM_STATUSBAR_ALIGN = 1126;
constexpr unsigned UM_LOGIN = 1127;
constexpr unsigned UM_CLIENT_CLOSED = 1128;
constexpr unsigned UM_UPDATE_NOTICE = 1129;
constexpr unsigned UM_SHOW_SERVER_MESSAGE = 1130;
// Dialog results to their owners.
constexpr unsigned UM_STOCK_PICKED = 2024;
constexpr unsigned UM_SETUP_APPLIED = 2025;
