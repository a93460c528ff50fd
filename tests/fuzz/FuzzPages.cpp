// Each page engine of a stock window behind the window's own adapter: page
// data, last-bar updates, flow and profit records in any order, then the
// redraw, a pointer move, the keys and the animation frame, at two sizes.
#include "FuzzSupport.h"
#include "support/PageWidgets.h"

#include "platform/VirtualKeys.h"
#include "charts/C_WEIGHT_INDEX.h"
#include "forms/ClientForm.h"
#include "platform/ImageWidget.h"
#include "platform/StringGrid.h"
#include "store/Common.h"
#include "windows/StockPageEngine.h"
#include "windows/StockWindowHost.h"
#include "tools/quote-sim/SimMarket.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace {

// The main window as a stock window sees it, with a table that knows every code.
class FuzzHost : public StockWindowHost {
public:
    FuzzHost()
    {
        // The codes of both simulated markets, whose payloads seed the corpora.
        for (SimMarketKind kind : {SimMarketKind::Taiwan, SimMarketKind::China}) {
            const SimMarket market(kind, 1);
            for (const SimStock& s : market.Stocks()) {
                STOCK_ENTRY e{};
                std::snprintf(e.code, sizeof e.code, "%s", s.code.c_str());
                std::snprintf(e.name, sizeof e.name, "FUZZ");
                table.push_back(e);
            }
        }
        userSlots[0] = table[0];
    }
    void RequestStockData(const char*, int, int, int) override {}
    void SendClearContent(int) override {}
    void ClientClosed(QWidget*) override {}
    bool IsStockListLoaded() const override { return true; }
    const STOCK_ENTRY* StockTable() const override { return table.data(); }
    std::int32_t StockCount() const override { return static_cast<std::int32_t>(table.size()); }
    const STOCK_ENTRY* UserStocks() const override { return userSlots; }
    bool FindStockName(const char* code, char name[16]) const override { return FuzzFindStock(code, name); }
    std::int32_t ListCount(StockListSource) const override { return 0; }
    const STOCK_ENTRY* ListEntries(StockListSource) const override { return nullptr; }
    void AddToUserStocks(const char*) override {}
    TDlgUserSelectStock* StockPicker() override { return nullptr; }

    std::vector<STOCK_ENTRY> table;
    STOCK_ENTRY userSlots[20] = {};
};

// One stock window's form, made once: its widgets are what the engines draw on.
struct FuzzForm {
    FuzzForm()
    {
        form.setupUi(&window);
        window.resize(900, 640);
    }
    QWidget* PageWidget(ClientPage page) const { return ::PageWidget(form, page); }
    QWidget window;
    ClientForm form;
    FuzzHost host;
};

FuzzForm& Form()
{
    // Never destroyed: widgets must not outlive the application at exit.
    static FuzzForm* f = new FuzzForm;
    return *f;
}

constexpr std::uint16_t kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_RETURN, VK_ESCAPE};
constexpr int kMaxOperations = 48;
constexpr const char* kCacheCode = "2330";

void Draw(StockPageEngine& engine, QWidget* widget)
{
    if (auto* grid = qobject_cast<StringGrid*>(widget))
        grid->Render();
    engine.Present();
}

// What a user does after the data is in: the redraw, a look at the middle
// bar, every key, the next frame.
void Finish(StockPageEngine& engine, QWidget* widget)
{
    engine.Refresh();
    engine.OnMouseMove(widget->width() / 2, widget->height() / 2, true);
    for (std::uint16_t key : kKeys)
        engine.OnKey(key);
    Draw(engine, widget);
}

void Run(StockPageEngine& engine, QWidget* widget, FuzzInput in)
{
    const char* filter = nullptr;
    char code[16] = {};
    for (int op = 0; op < kMaxOperations && !in.AtEnd(); ++op) {
        switch (in.Byte() % 14) {
        case 0: {
            const std::string p = in.Field();
            engine.OnPageData(p.c_str(), p.size(), filter);
            break;
        }
        case 1: {
            const std::string p = in.Field();
            engine.OnUpdateData(p.c_str(), p.size(), filter);
            break;
        }
        case 2: {
            const std::string p = in.Field();
            engine.OnFlowMessage(p.c_str(), p.size());
            break;
        }
        case 3: {
            const std::string p = in.Field();
            engine.OnProfitMessage(p.c_str(), p.size());
            break;
        }
        case 4: engine.Refresh(); break;
        case 5: {
            const int x = static_cast<int>(in.U16() % 1200) - 100;
            const int y = static_cast<int>(in.U16() % 900) - 100;
            engine.OnMouseMove(x, y, (in.Byte() & 1) != 0);
            break;
        }
        case 6: engine.OnKey(kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])]); break;
        case 7: Draw(engine, widget); break;
        case 8: engine.Clear(); break;
        case 9: engine.ToggleTracking(); break;
        case 10: engine.SetFontSize(in.Byte() % 40); break;
        case 11: engine.PrepareForRequest(); break;
        case 12: {
            // The window's stock changes: later page data is filtered by it.
            const std::string c = in.Field();
            std::snprintf(code, sizeof code, "%.*s", static_cast<int>(c.size()), c.c_str());
            filter = code[0] != '\0' ? code : nullptr;
            break;
        }
        default: engine.LoadCache(filter != nullptr ? filter : kCacheCode); break;
        }
    }
    Finish(engine, widget);
}

// Makes the engine of a page on the shared form, as the window does.
std::unique_ptr<StockPageEngine> MakeEngine(ClientPage page, QWidget* widget, int w, int h)
{
    FuzzForm& f = Form();
    widget->resize(w, h);
    std::unique_ptr<StockPageEngine> engine = CreateDefaultPageEngine(page, f.form, f.host);
    if (!engine)
        return nullptr;
    engine->SetWindowNumber(0);
    engine->SetStockList(f.host.table.data(), static_cast<std::int32_t>(f.host.table.size()));
    engine->SetFontSize(12);
    return engine;
}

// The quote grid draws its cells through the engine, as the window wires it.
class CellDrawing {
public:
    CellDrawing(ClientPage page, QWidget* widget, StockPageEngine& engine)
        : grid_(page == ClientPage::Quote ? qobject_cast<StringGrid*>(widget) : nullptr)
    {
        if (grid_)
            grid_->OnDrawCell = [&engine](int c, int r, const Rect& rect, const GridDrawState& s) {
                engine.DrawCell(c, r, rect, s);
            };
    }
    ~CellDrawing()
    {
        if (grid_)
            grid_->OnDrawCell = nullptr;
    }
    CellDrawing(const CellDrawing&) = delete;
    CellDrawing& operator=(const CellDrawing&) = delete;

private:
    StringGrid* grid_;
};

} // namespace

// Input: the market (bit 0 of the first byte: China), the second size (two
// bytes, times 3), then operations, each an op byte and
// its arguments (payloads as 16-bit length and bytes).
int FuzzPage(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    FuzzClearDataDir();
    ModeFlags = MODE_FLAGS{};
    ModeFlags.StockCount = static_cast<std::int32_t>(Form().host.table.size());
    // Caching on: what a payload leaves in its file is read back by a later load.
    ModeFlags.SaveCaches = 1;
    const auto page = static_cast<ClientPage>(which);
    FuzzForm& f = Form();
    QWidget* widget = f.PageWidget(page);
    FuzzInput header(data, size);
    ModeFlags.ChinaMarket = header.Byte() & 1;
    const int w2 = 1 + header.Byte() * 3;
    const int h2 = 1 + header.Byte() * 3;
    const std::uint8_t* script = data + (size < 3 ? size : 3);
    const std::size_t scriptSize = size < 3 ? 0 : size - 3;
    for (const auto& [w, h] : std::array<std::pair<int, int>, 2>{{{640, 400}, {w2, h2}}}) {
        std::unique_ptr<StockPageEngine> engine = MakeEngine(page, widget, w, h);
        if (!engine)
            return 0;
        CellDrawing cells(page, widget, *engine);
        Run(*engine, widget, FuzzInput(script, scriptSize));
    }
    return 0;
}

// A page cache file as an offline start reads it: the file of the stock (or
// of the window, for the quote table), the page's load, then what a user does.
int FuzzCacheFile(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    FuzzClearDataDir();
    ModeFlags = MODE_FLAGS{};
    ModeFlags.Offline = 1;
    ModeFlags.StockCount = static_cast<std::int32_t>(Form().host.table.size());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string dir = FuzzDataDir() + "/";
    const std::string code = kCacheCode;
    struct File {
        const char* path; // under the data folder; empty: the stock's code
        std::vector<ClientPage> pages;
    };
    static const File files[] = {
        {"DAY/", {ClientPage::DayK, ClientPage::Trading}}, {"MIN10/", {ClientPage::Min10K}},
        {"MIN20/", {ClientPage::Min20K}},                 {"TICK/", {ClientPage::Tick}},
        {"QUOTE/WIN0", {ClientPage::Quote}},              {"STOCK_MSG/", {ClientPage::Msg}},
        {nullptr, {}}, // the trend chart's file, below
        // The record page alone: its own corpus of DAY files.
        {"DAY/", {ClientPage::Trading}},
    };
    if (which == 6) {
        // The trend chart's file.
        FuzzWriteFile(dir + WEIGHT_FILE_NAME, bytes);
        ImageCanvas canvas(300, 120);
        WeightServices services;
        services.dataDir = FuzzDataDir();
        C_WEIGHT_INDEX chart(canvas, services);
        chart.LoadCache();
        chart.Render();
        return 0;
    }
    const File& file = files[which];
    std::string path = dir + file.path;
    if (path.back() == '/')
        path += code;
    FuzzWriteFile(path, bytes);
    for (ClientPage page : file.pages) {
        QWidget* widget = Form().PageWidget(page);
        std::unique_ptr<StockPageEngine> engine = MakeEngine(page, widget, 640, 400);
        if (!engine)
            continue;
        CellDrawing cells(page, widget, *engine);
        engine->Clear();
        engine->LoadCache(code.c_str());
        Finish(*engine, widget);
    }
    return 0;
}

void FuzzDrawPage(int which)
{
    const auto page = static_cast<ClientPage>(which);
    QWidget* widget = Form().PageWidget(page);
    std::unique_ptr<StockPageEngine> engine = MakeEngine(page, widget, 640, 400);
    if (!engine)
        return;
    CellDrawing cells(page, widget, *engine);
    Finish(*engine, widget);
}
