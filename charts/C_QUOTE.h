#pragma once
// The quote page's engine: a table with one row per stock of the window's
// name list and one column per chosen quote item. Only the visible rows are
// formatted, and only their codes make up the request list that the stock
// window sends; quote replies fill the records of those codes. The records
// are kept per stock window in the QUOTE cache. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "charts/PageEngine.h"
#include "charts/QuoteItems.h"
#include "charts/TableView.h"
#include "charts/WatchedView.h"
#include "platform/Canvas.h"
#include "store/Common.h"


// What the quote table takes from the rest of the client; every member has a default.
struct QuoteServices {
    // The mode record (the process's when null).
    const MODE_FLAGS* flags = nullptr;
    // The data folder holding the "QUOTE" folder (the current folder when empty).
    std::string dataDir;
    // The chosen columns, read at every layout (the default columns 0..10 when empty).
    QuoteColumnSource columns;
};

// Most rows formatted and requested at once, whatever the list's length.
constexpr std::int32_t QUOTE_MAX_VISIBLE = 31;
// The request list must fit the request frame's text after the window
// number and its ';': codes that would take it past this many characters
// wait for another scroll position (the link would drop them).
constexpr std::size_t QUOTE_REQUEST_LIST_MAX = REQUEST_TEXT_MAX - QUOTE_REQUEST_HEAD;
// Visible rows for a grid client height and a row pitch (the text height + 4):
// (height - pitch) / pitch, 0 to 31.
std::int32_t QuoteVisibleRows(int clientHeight, int rowPitch);

class C_QUOTE : public PageEngine {
public:
    explicit C_QUOTE(TableView& grid, QuoteServices services = {});
    ~C_QUOTE() override;
    C_QUOTE(const C_QUOTE&) = delete;
    C_QUOTE& operator=(const C_QUOTE&) = delete;

    // Page engine operations. The grid's font size follows the window's redraw,
    // so SetFontSize is not needed; Refresh is the online redraw, Layout.
    void SetFontSize(std::int32_t) override {}
    void OnPageData(const char* payload, std::size_t length, const char*) override { OnPageData(payload, length); }
    void Refresh() override { Layout(); }
    bool Clear() override { return true; }
    // Offline redraw: the window's own file (the code is not used).
    void LoadCache(const char*) override { LoadCache(); }
    void PrepareForRequest() override {}
    void OnKey(std::uint16_t) override {}

    // The stock window's number 0..4 (names the cache file); offline it also loads the file.
    void SetWindowNumber(std::int32_t n);
    // The window's name list; every quote value starts at 0.
    void SetStockList(const STOCK_ENTRY* entries, std::int32_t n);
    // The quote page's redraw.
    void Layout();
    // The grid's top row after a scroll; true when the first visible record changed.
    bool OnTopLeftChanged(int topRow);
    // A quote reply: ';'-ended records of 21 ','-separated fields.
    void OnPageData(const char* payload, std::size_t length);
    // The grid's cell-drawing event (non-fixed cells).
    void DrawCell(int col, int row, const Rect& rect, const GridDrawState& state);
    // The same on any canvas (the grid's canvas above; a recording canvas in tests).
    void DrawCell(Canvas& canvas, int col, int row, const Rect& rect, const GridDrawState& state);
    // The grid's cell-selection event, and the last step of Layout.
    void ShowSelection(int row);
    // Code and name of the selected row, or null when there are no records.
    const STOCK_ENTRY* GetSelected();
    void LoadCache();
    bool SaveCache();

    bool IsRequestNeeded() const { return requestNeeded; }
    // Codes of the visible rows in the server's form, each followed by ';'.
    const char* GetRequestList() const { return requestList.c_str(); }
    void ClearRequestNeeded() { requestNeeded = false; }
    void SetRequestNeeded() { requestNeeded = true; }

    void FillVisibleRows();
    void FormatRow(std::int32_t i);
    // Index of the visible record with this code, or -1.
    std::int32_t FindVisible(const char* code) const;

    // State, for the stock window and the tests.
    std::int32_t RowHeight() const { return rowHeight; }
    std::int32_t Top() const { return top; }
    std::int32_t Count() const { return count; }
    std::int32_t Visible() const { return visible; }
    std::int32_t WindowNumber() const { return windowNumber; }
    const QUOTE_RECORD* Records() const { return records.data(); }
    QUOTE_RECORD* Records() { return records.data(); }
    // The caption of item k in the script of the market (empty outside 0..21).
    QString Caption(std::int32_t item) const;

private:
    const MODE_FLAGS& Flags() const;
    bool China() const;
    std::string DataDir() const;
    QuoteColumnsView Columns() const;
    std::int32_t ItemOfColumn(const QuoteColumnsView& columns, int col) const;
    void ResetRows();

    bool requestNeeded = false;
    std::string requestList;
    std::int32_t rowHeight = 0;
    std::int32_t top = 0;
    std::int32_t count = 0;
    std::int32_t visible = 0;
    std::int32_t windowNumber = 0;
    QString captions[QUOTE_ITEM_COUNT];
    Watched<TableView> grid;
    STOCK_ENTRY selected{};
    std::vector<QUOTE_RECORD> records;
    QuoteServices services;
    // Rows [filledFrom, filledTo) hold texts of ours; only they need emptying.
    std::int32_t filledFrom = 1;
    std::int32_t filledTo = 1;
};
