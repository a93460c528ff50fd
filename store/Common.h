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

// The application title, which the frame's caption and every plain message box carry.
inline constexpr BiText kApplicationTitle{"澄峰決策系統", "澄峰决策系统"};
// The title as rule G chooses it under the process record.
inline const char* ApplicationTitleText() { return Pick(TextRule::G, kApplicationTitle); }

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

// Settings keys of the registry store (UTF-8, backslash-separated).
inline constexpr const char* REG_KEY_MAKER = "Software\\霽禾";                  // Contract, SaveInfo
inline constexpr const char* REG_KEY_PROGRAM = "Software\\霽禾\\Ostrand";       // StockNameRight, Version, WorkDir, ...
inline constexpr const char* REG_KEY_SETUP = "Software\\霽禾\\Ostrand\\Setup";  // colours, QuoteItem, GainCalcMode
inline constexpr const char* REG_KEY_WINDOW_FORMAT = "Software\\霽禾\\Ostrand\\W%d"; // %d = stock window 0..4
inline constexpr const char* REG_KEY_USER = "Software\\霽禾\\PelvaroUser";      // the saved login

// User default language that selects the China market and the simplified texts.
inline constexpr int LANGUAGE_SIMPLIFIED_CHINESE = 2052;
// User-interface font charsets by market.
inline constexpr BYTE FONT_CHARSET_GB2312 = 134;
inline constexpr BYTE FONT_CHARSET_BIG5 = 136;

// The nine list caches, in the order of their name table.
enum class ListCache {
    StockName,       // all-stock list
    BuySellStock,    // buy and sell reference lists
    GainMoney,       // gain amount ranking
    GainPercent,     // gain rate ranking
    UserStock,       // user stock list
    EnergyDay,       // day energy ranking
    EnergyReal,      // realtime energy ranking
    SelectStockEnd,  // after-close pick list
    SelectStockReal, // realtime pick list
};
inline constexpr int LIST_CACHE_COUNT = 9;

// A request frame's text is at most this long: one byte carries its length.
inline constexpr int REQUEST_TEXT_MAX = 255;
// The quote request's text is the window number (0 to 4) and ';', then the code list.
inline constexpr int QUOTE_REQUEST_HEAD = 2;
// Names in the Taiwan market; the China market's carry the prefix "C_".
inline constexpr const char* LIST_CACHE_NAMES[LIST_CACHE_COUNT] = {
    "StockName.dat", "BuySellStock.dat", "GainMoney.dat", "GainPercent.dat", "UserStock.dat",
    "EnergyDay.dat", "EnergyReal.dat", "SelectStockEnd.dat", "SelectStockReal.dat",
};
inline constexpr const char* CHINA_CACHE_PREFIX = "C_";
// The file name of a list cache in the market of flags (relative to the data folder).
const char* ListCacheFileName(ListCache which, const MODE_FLAGS& flags);
inline const char* ListCacheFileName(ListCache which) { return ListCacheFileName(which, ModeFlags); }
