#pragma once
// The stock window's seven pages and the one interface through which it drives
// their engines. Every operation has an empty default, so each page's adapter
// (windows/StockPageAdapters.h for the charts, the quote and record pages in
// StockPageEngine.cpp) passes on only the operations its engine has. A page
// whose engine could not be made has none: the window skips it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "charts/ClientPage.h"
#include "charts/KCharFrameInfo.h"
#include "charts/PageEngine.h"
#include "link/WireProtocol.h"
#include "platform/Canvas.h"
#include "store/Common.h"

struct ClientForm;
struct GridDrawState;
class QWidget;
class StockWindowHost;

// The pages of PageControlFunc are the ClientPage values, in tab order.

struct ClientPageInfo {
    ClientPage page;
    const char* name;    // the page's Name, which identifies it
    BiText caption;      // rule G
    std::uint16_t key;   // the page key (virtual key code)
    int requestKind;     // PAGE_KIND of its request
    int minutes;         // the request's minutes
    int dataKind;        // PAGE_KIND of its page data (-1 none)
    int updateKind;      // PAGE_KIND of its last-bars update (-1 none)
    bool takesProfitFlow; // UM_PROFIT and UM_FLOW while active
    bool prepares;       // PrepareForRequest after a request
};

extern const ClientPageInfo CLIENT_PAGES[CLIENT_PAGE_COUNT];
const ClientPageInfo& PageInfo(ClientPage page);

class StockPageEngine : public PageEngine {
public:
    // Page engine operations (the online redraw of the quote table is its
    // layout, of the record page its computation).
    void SetFontSize(std::int32_t) override {}
    void OnPageData(const char*, std::size_t, const char*) override {}
    void Refresh() override {}
    bool Clear() override { return true; }
    void LoadCache(const char*) override {}
    void PrepareForRequest() override {}

    // The update of the last two bars (kinds 6 to 8).
    virtual void OnUpdateData(const char*, std::size_t, const char*) {}
    // UM_PROFIT, and UM_FLOW / UM_MIN10_FLOW / UM_MIN20_FLOW.
    virtual void OnProfitMessage(const char*, std::size_t) {}
    virtual void OnFlowMessage(const char*, std::size_t) {}
    // The stock window's one way of moving the input focus to a control of
    // its pages: an engine that wants a control to take the keys asks through
    // it and never moves the focus by itself.
    virtual void SetFocusHelper(std::function<void(QWidget*)>) {}
    // The chart's frame with its layer switches (decision charts only).
    virtual K_CHAR_FRAME_INFO* Frame() { return nullptr; }

    // The quote table's operations.
    virtual void SetWindowNumber(int) {}
    virtual void SetStockList(const STOCK_ENTRY*, std::int32_t) {}
    virtual std::string GetRequestList() const { return {}; }
    virtual bool IsRequestNeeded() const { return false; }
    virtual void SetRequestNeeded() {}
    virtual void ClearRequestNeeded() {}
    // The entry of the selected row; false when no row is selected.
    virtual bool GetSelected(STOCK_ENTRY*) const { return false; }
    // True when the top row change changes the request list.
    virtual bool OnTopLeftChanged(int) { return false; }
    virtual void ShowSelection(int) {}
    virtual void DrawCell(int, int, const Rect&, const GridDrawState&) {}
};

// Creates the engine of a page on the window's form; null when it cannot be made.
using StockPageEngineFactory =
    std::function<std::unique_ptr<StockPageEngine>(ClientPage page, ClientForm& form, StockWindowHost& host)>;

// The page engines of the client, each behind its page's adapter.
std::unique_ptr<StockPageEngine> CreateDefaultPageEngine(ClientPage page, ClientForm& form, StockWindowHost& host);
