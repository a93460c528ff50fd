/*
 * Puts a real TFormClient between a fake main window and fake page engines, so a test can drive
 * the window and read what it passed on. WindowFixture sets up the environment and mode flags,
 * then gives the window its host and a factory that makes a FakeEngine for a page asked for. The
 * window owns the engines; the fixture keeps plain pointers to them, good until the window is
 * destroyed. Engines write to the fixture's log, which Take() empties, while host calls are kept
 * in FakeHost with a log of its own.
 */
#pragma once
// Shared pieces of the stock window tests: a recording main window, page
// engines that log every call, and a window over them in a test environment
// of its own, its message boxes and beeps answered and recorded.
#include "dialogs/AP_SelStock.h"
#include "platform/MessageService.h"
#include "store/Common.h"
#include "store/Register.h"
#include "support/EventLoopWait.h"
#include "support/ModalAnswers.h"
#include "support/TestEnvironment.h"
#include "windows/ClientAP.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

// Texts too long for their field are cut and still end in a NUL; the unused bytes are zero.
inline STOCK_ENTRY Entry(const char* code, const char* name)
{
    STOCK_ENTRY e{};
    std::snprintf(e.code, sizeof e.code, "%s", code);
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

struct Request {
    std::string text;
    int kind;
    int window;
    int minutes;
    bool operator==(const Request&) const = default;
};

class FakeHost : public StockWindowHost {
public:
    void RequestStockData(const char* text, int kind, int windowNumber, int minutes) override
    {
        // The text is copied, so the record stays good after the caller's buffer is gone.
        requests.push_back({text, kind, windowNumber, minutes});
        log.push_back("request");
    }
    void SendClearContent(int windowNumber) override
    {
        cleared.push_back(windowNumber);
        log.push_back("clear-content");
    }
    void ClientClosed(QWidget* window) override
    {
        closed.push_back(window);
        log.push_back("client-closed");
    }
    bool IsStockListLoaded() const override { return loaded; }
    // An empty table reads as a null pointer, with StockCount() giving 0. Changing table can move
    // its storage, so a pointer handed out earlier may then be invalid.
    const STOCK_ENTRY* StockTable() const override { return table.empty() ? nullptr : table.data(); }
    std::int32_t StockCount() const override { return static_cast<std::int32_t>(table.size()); }
    const STOCK_ENTRY* UserStocks() const override { return userSlots; }
    // Compares at most 16 bytes and copies the full 16 of the name, so the caller's buffer must
    // hold that many. With the fixture's table, 1101 gives Cement; an unknown code returns false
    // and leaves name untouched.
    bool FindStockName(const char* code, char name[16]) const override
    {
        for (const STOCK_ENTRY& e : table)
            if (std::strncmp(e.code, code, 16) == 0) {
                std::memcpy(name, e.name, 16);
                return true;
            }
        return false;
    }
    std::int32_t ListCount(StockListSource s) const override
    {
        // find() does not add an entry as operator[] would; a list never set counts as 0.
        auto it = lists.find(s);
        return it == lists.end() ? 0 : static_cast<std::int32_t>(it->second.size());
    }
    const STOCK_ENTRY* ListEntries(StockListSource s) const override
    {
        auto it = lists.find(s);
        return it == lists.end() || it->second.empty() ? nullptr : it->second.data();
    }
    void AddToUserStocks(const char* code) override { added.push_back(code); }
    TDlgUserSelectStock* StockPicker() override { return picker; }

    bool loaded = true;
    std::vector<STOCK_ENTRY> table;
    STOCK_ENTRY userSlots[20] = {};
    std::map<StockListSource, std::vector<STOCK_ENTRY>> lists;
    TDlgUserSelectStock* picker = nullptr;
    std::vector<Request> requests;
    std::vector<int> cleared;
    std::vector<QWidget*> closed;
    std::vector<std::string> added;
    std::vector<std::string>* sharedLog = nullptr;
    std::vector<std::string> log;
};

// Logs each call as "<page>:<operation>" into one shared log.
class FakeEngine : public StockPageEngine {
public:
    FakeEngine(std::string page, std::vector<std::string>& log, bool chart) : page_(std::move(page)), log_(log), chart_(chart) {}
    ~FakeEngine() override
    {
        // Runs before "deleted" is logged, so a test can record what was still alive at that
        // moment.
        if (onDelete)
            onDelete();
        Log("deleted");
    }

    void SetFontSize(std::int32_t size) override { fontSize = size; }
    void OnPageData(const char* p, std::size_t n, const char* code) override
    {
        Log("data");
        // Takes one byte more than the payload to show the NUL after it: for "ab" with n = 2 the
        // string has size 3. The sender must therefore provide n + 1 readable bytes.
        lastPayload.assign(p, n + 1);
        lastCode = code != nullptr ? code : "";
    }
    void Refresh() override { Log("refresh"); }
    bool Clear() override
    {
        Log("clear");
        return true;
    }
    // A null code gets a label of its own in the log, so it can be told apart from an empty one.
    void LoadCache(const char* code) override { Log(std::string("load:") + (code != nullptr ? code : "<own>")); }
    void PrepareForRequest() override { Log("prepare"); }
    bool OnMouseMove(int, int, bool) override
    {
        Log("mouse");
        return true;
    }
    void Present() override { Log("present"); }
    void OnKey(std::uint16_t key) override { Log("key:" + std::to_string(key)); }
    void ToggleTracking() override { Log("toggle"); }
    void OnUpdateData(const char* p, std::size_t n, const char*) override
    {
        Log("update");
        lastPayload.assign(p, n + 1);
    }
    void OnProfitMessage(const char* p, std::size_t n) override
    {
        Log("profit");
        lastPayload.assign(p, n + 1);
    }
    void OnFlowMessage(const char* p, std::size_t n) override
    {
        Log("flow");
        lastPayload.assign(p, n + 1);
    }
    // Only engines made as charts have a frame; for the others the window gets null.
    K_CHAR_FRAME_INFO* Frame() override { return chart_ ? &frame : nullptr; }
    void SetWindowNumber(int n) override { windowNumber = n; }
    void SetStockList(const STOCK_ENTRY* e, std::int32_t count) override
    {
        Log("stocklist");
        stocks.assign(e, e + count);
    }
    std::string GetRequestList() const override { return requestList; }
    bool IsRequestNeeded() const override { return requestNeeded; }
    void SetRequestNeeded() override { requestNeeded = true; }
    void ClearRequestNeeded() override { requestNeeded = false; }
    bool GetSelected(STOCK_ENTRY* e) const override
    {
        if (!hasSelection)
            return false;
        *e = selected;
        return true;
    }

    void Log(const std::string& op) { log_.push_back(page_ + ":" + op); }

    std::string lastPayload; // with the NUL after it
    std::string lastCode;
    int fontSize = 0;
    int windowNumber = -1;
    K_CHAR_FRAME_INFO frame{};
    std::vector<STOCK_ENTRY> stocks;
    std::string requestList;
    bool requestNeeded = false;
    bool hasSelection = false;
    STOCK_ENTRY selected{};
    std::function<void()> onDelete;

private:
    std::string page_;
    std::vector<std::string>& log_;
    bool chart_;
};

// These labels begin the engines' log entries, as in "day:clear", so changing one changes what
// tests must expect.
inline const char* PageLabel(ClientPage p)
{
    switch (p) {
    case ClientPage::Quote: return "quote";
    case ClientPage::Tick: return "tick";
    case ClientPage::DayK: return "day";
    case ClientPage::Min20K: return "min20";
    case ClientPage::Min10K: return "min10";
    case ClientPage::Msg: return "msg";
    case ClientPage::Trading: return "trading";
    }
    return "?";
}

// A stock window with fake engines over a fake main window.
struct WindowFixture {
    explicit WindowFixture(std::set<ClientPage> absent = {}, bool china = false, bool gb = false) : missing(std::move(absent))
    {
        env.EnterDataDir();
        // The flags are global. Both are written every time, so an earlier fixture's market does
        // not carry over, and before the window is made, in case it reads them while being built.
        ModeFlags.ChinaMarket = china ? 1 : 0;
        ModeFlags.GbTexts = gb ? 1 : 0;
        host.table = {Entry("1101", "Cement"), Entry("2330", "TSMC"), Entry("2303", "UMC"), Entry("A000", "Index")};
        window = std::make_unique<TFormClient>(
            host, nullptr, [this](ClientPage page, ClientForm&, StockWindowHost&) -> std::unique_ptr<StockPageEngine> {
                // The page gets no engine and no entry in engines either, so E() throws for it.
                if (missing.count(page))
                    return nullptr;
                const bool chart = page == ClientPage::DayK || page == ClientPage::Min10K || page == ClientPage::Min20K;
                auto e = std::make_unique<FakeEngine>(PageLabel(page), log, chart);
                engines[page] = e.get();
                return e;
            });
    }
    ~WindowFixture()
    {
        // The window goes first, while the host and the log its engines write "deleted" to still
        // exist. Pumping afterwards lets queued events run before the environment is taken down.
        window.reset();
        PumpEvents();
    }
    FakeEngine& E(ClientPage p) { return *engines.at(p); }
    // Sets the page silently, as the window does before its change handler.
    void SetPage(ClientPage p) { window->ui.PageControlFunc->SetActivePageIndex(static_cast<int>(p)); }
    void Send(UINT msg, const char* payload, LPARAM lParam)
    {
        SendMessageTo(window.get(), msg, reinterpret_cast<WPARAM>(payload), lParam);
    }
    void ShowActive()
    {
        window->resize(600, 400);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        PumpEvents(10);
    }
    // A key pressed in a widget, travelling up through its parents as a real one does.
    static void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }
    std::vector<std::string> Take()
    {
        // Swapping leaves the log empty, so the next call returns just what happened since this
        // one.
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    // Members are destroyed from the bottom up, so env outlives the rest; log has to stay above
    // window for the same reason.
    TestEnvironment env; // the window's caches in its data folder, the working folder
    ModalAnswers answerer;
    FakeHost host;
    std::vector<std::string> log;
    std::map<ClientPage, FakeEngine*> engines;
    std::set<ClientPage> missing;
    std::unique_ptr<TFormClient> window;
};
