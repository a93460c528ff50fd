// The stock window's structure, its messages, the routing of page data, the
// requests, the caption, the page change and the closing.
#include "windows/ClientAP.h"

#include "charts/CircleShow.h"
#include "forms/FormFont.h"
#include "platform/LegacyText.h"
#include "store/CodeTables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

std::size_t CodeLength(const STOCK_ENTRY& e) { return FieldLength(e.code, sizeof e.code); }

} // namespace

TFormClient::TFormClient(StockWindowHost& host, QWidget* owner, StockPageEngineFactory factory)
    : QWidget(owner), host_(host)
{
    // The form from its description.
    ui.setupUi(this);
    // The user-interface font of the mode record.
    ApplyFormFont(this, ModeFlags);
    // The simplified captions.
    if (ModeFlags.GbTexts)
        ui.ApplyTexts(true);
    // The energy and pick lists exist in the Taiwan market only; there the
    // all-stock button has no market-class menu.
    FormToolButton* allStock = ui.Selector(ClientForm::AllStock);
    if (ModeFlags.ChinaMarket) {
        for (int i = ClientForm::EnergyPlue; i <= ClientForm::SelRealMinus; ++i)
            ui.Selector(i)->hide();
        allStock->setMenu(ui.PopupMenuAllStock);
        allStock->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The chart font follows the window's size.
    fontSize_ = ClientFontSize(width(), height());
    // No list shown and no request sent yet.
    CurrentListButton = -1;
    LastRequestText_.reset(new char[LAST_REQUEST_TEXT_SIZE]());
    LastRequestPage[0] = '\0';
    // The engines, day chart first.
    static constexpr ClientPage kCreationOrder[] = {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K,
                                                    ClientPage::Msg,  ClientPage::Tick,   ClientPage::Quote,
                                                    ClientPage::Trading};
    if (factory)
        for (ClientPage page : kCreationOrder)
            engines_[static_cast<std::size_t>(page)] = factory(page, ui, host_);
    for (const std::unique_ptr<StockPageEngine>& engine : engines_)
        if (engine)
            engine->SetFocusHelper([this](QWidget* control) { FocusControl(control); });
    // No stock yet; the keys go to the pages.
    std::memset(&CurrentStock, 0, sizeof CurrentStock);
    FocusOnPages = 1;
    NameCount = 0;

    // The handlers of the form's components; child keys pass the window's filter.
    ui.PageControlFunc->OnChanging = [this](bool& allow) { PageControlFuncChanging(allow); };
    ui.PageControlFunc->OnChange = [this] { PageControlFuncChange(); };
    ui.PageControlFunc->OnResize = [this] { PageControlFuncResize(); };
    // The page control's own key-downs are its usual handling on the quote page only.
    ui.PageControlFunc->OwnKeysAllowed = [this] { return OnQuotePage(); };
    for (int i = 0; i < ClientForm::kSelectorCount; ++i) {
        FormToolButton* b = ui.Selector(i);
        connect(b, &QToolButton::clicked, this, [this, b] {
            // A grouped button stays down when clicked again.
            b->SetDown(true);
            ToolButtonUserStockClick(b);
        });
    }
    for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
        FormToolButton* b = ui.OverlayButton(i);
        connect(b, &QToolButton::clicked, this, [this, b] { ToolButtonPriceLineClick(b); });
    }
    connect(ui.ToolButtonNameList, &QToolButton::clicked, this, [this] { ToolButtonNameListClick(); });
    connect(ui.ToolButtonAddUserStock, &QToolButton::clicked, this, [this] { ToolButtonAddUserStockClick(); });
    for (QAction* action : ui.ClassActions)
        connect(action, &QAction::triggered, this, [this, action] { MenuStockIndex_SHClick(action); });

    StringGrid* names = ui.StringGridStockName;
    names->OnDblClick = [this] { StringGridStockNameDblClick(); };
    names->OnClick = [this] { StringGridStockNameClick(); };
    names->OnKeyDown = [this](QKeyEvent* event, bool&) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            StringGridStockNameKeyDown(VK_RETURN);
    };
    StringGrid* quote = ui.StringGridQuote;
    quote->OnDrawCell = [this](int c, int r, const Rect& rect, const GridDrawState& s) {
        StringGridQuoteDrawCell(c, r, rect, s);
    };
    quote->OnTopLeftChanged = [this] { StringGridQuoteTopLeftChanged(); };
    quote->OnSelectCell = [this](int c, int r, bool& can) { StringGridQuoteSelectCell(c, r, can); };
    quote->OnDblClick = [this] { StringGridQuoteDblClick(); };
    quote->OnKeyDown = [this](QKeyEvent* event, bool&) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            StringGridQuoteKeyDown(VK_RETURN);
    };
    for (ImageWidget* image : {ui.ImageTick, ui.ImageDayK, ui.Image20MinK, ui.Image10MinK, ui.ImageMsg}) {
        image->setMouseTracking(true);
        image->OnMouseMove = [this, image](int x, int y, Qt::MouseButtons) { ImageDayKMouseMove(image, x, y); };
        image->OnClick = [this, image] { ImageDayKClick(image); };
        // Keys on an image go on to the page control, as they do in the page.
        image->OnKeyDown = [](QKeyEvent* event) { event->ignore(); };
    }
    qApp->installEventFilter(this);

    // The animation pacer, suspended until the first page is handed to it.
    circleShow_ = new C_CIRCLE_SHOW(true, Engine(ClientPage::DayK), Engine(ClientPage::Min10K),
                                    Engine(ClientPage::Min20K), this);
    circleShow_->SetFreeOnTerminate(true);
}

TFormClient::~TFormClient() { FormDestroy(); }

// ---- messages ----

void TFormClient::PostSelf(UINT msg, WPARAM wParam, LPARAM lParam) { PostMessageTo(this, msg, wParam, lParam); }

void TFormClient::PostWindowSize() { PostSelf(WM_SIZE); }

void TFormClient::PostPageControlSize()
{
    // A size message to the page control runs its resize handler from the
    // queue, also when its size stays as it is.
    QMetaObject::invokeMethod(this, [this] { PageControlFuncResize(); }, Qt::QueuedConnection);
}

LRESULT TFormClient::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroyed_)
        return 0;
    switch (msg) {
    case UM_REDRAW_PAGE:
        RedrawActivePage();
        return 0;
    case UM_NAME_LIST:
        // Filled from the list shown now: a list built again after this
        // message was posted has replaced the one it was posted for.
        FillNameList();
        return 0;
    case UM_PAGE_DATA:
        ReceivePageData(reinterpret_cast<const char*>(wParam), lParam);
        return 0;
    case UM_PROFIT:
    case UM_FLOW:
    case UM_MIN10_FLOW:
    case UM_MIN20_FLOW:
        RouteRecord(msg, reinterpret_cast<const char*>(wParam), lParam);
        return 0;
    case UM_SELECT_LIST_BUTTON:
        SelectListButton(static_cast<int>(static_cast<std::intptr_t>(wParam)));
        return 0;
    case UM_USER_STOCKS_CHANGED:
        if (ui.Selector(ClientForm::UserStock)->Down())
            ToolButtonUserStockClick(ui.Selector(ClientForm::UserStock));
        return 0;
    case UM_UPDATE_HINTS:
        UpdateButtonHints();
        return 0;
    case UM_REPEAT_REQUEST:
        RepeatLastRequest();
        return 0;
    case UM_FOCUS_PAGE:
        FocusStep();
        return 0;
    case UM_STOCK_PICKED:
        if (wParam != 0) {
            STOCK_ENTRY entry;
            std::memcpy(&entry, reinterpret_cast<const void*>(wParam), sizeof entry);
            StockPicked(entry);
        }
        return 0;
    case WM_SIZE:
        FormResize();
        if (redrawAfterLayout_) {
            // The overlay buttons came or went; a layout that changed no size
            // of the page control still ends in the page's redraw.
            redrawAfterLayout_ = false;
            PostSelf(UM_REDRAW_PAGE);
        }
        return 0;
    default:
        return 0;
    }
}

// ---- routing ----

namespace {

// A copy of a payload, NUL after it, which the engine may keep pointers into
// only while it runs; null when it cannot be had.
std::unique_ptr<char[]> CopyPayload(const char* buffer, std::size_t length)
{
    if (buffer == nullptr && length != 0)
        return nullptr;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (!copy)
        return nullptr;
    if (length != 0)
        std::memcpy(copy.get(), buffer, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

void TFormClient::ReceivePageData(const char* buffer, LPARAM lParam)
{
    const int kind = static_cast<int>(HiWord(lParam));
    const std::size_t length = LoWord(lParam);
    const std::unique_ptr<char[]> copy = CopyPayload(buffer, length);
    if (!copy)
        return;
    const ClientPageInfo& info = PageInfo(ActivePage());
    StockPageEngine* engine = Engine(info.page);
    if (engine == nullptr)
        return;
    if (kind == info.dataKind) {
        engine->OnPageData(copy.get(), length, CurrentStock.code);
        // The minute charts store their full data without drawing; the
        // window redraws them (their flow message may never come).
        if (info.page == ClientPage::Min10K || info.page == ClientPage::Min20K)
            engine->Refresh();
    } else if (kind == info.updateKind)
        engine->OnUpdateData(copy.get(), length, CurrentStock.code);
}

void TFormClient::RouteRecord(UINT msg, const char* buffer, LPARAM lParam)
{
    StockPageEngine* engine = nullptr;
    if (msg == UM_MIN10_FLOW)
        engine = Engine(ClientPage::Min10K);
    else if (msg == UM_MIN20_FLOW)
        engine = Engine(ClientPage::Min20K);
    else if (PageInfo(ActivePage()).takesProfitFlow)
        engine = Engine(ActivePage());
    if (engine == nullptr)
        return;
    // The main window's buffer holds at most one payload of 60000 bytes.
    const std::size_t length = static_cast<std::size_t>(lParam & 0xFFFFu);
    const std::unique_ptr<char[]> copy = CopyPayload(buffer, length);
    if (!copy)
        return;
    if (msg == UM_PROFIT)
        engine->OnProfitMessage(copy.get(), length);
    else
        engine->OnFlowMessage(copy.get(), length);
}

// ---- requests ----

void TFormClient::RequestPageData(const char* text)
{
    if (text == nullptr || !LastRequestText_)
        return;
    const ClientPageInfo& info = PageInfo(ActivePage());
    host_.RequestStockData(text, info.requestKind, Tag, info.minutes);
    if (info.prepares)
        if (StockPageEngine* engine = Engine(info.page))
            engine->PrepareForRequest();
    std::snprintf(LastRequestPage, sizeof LastRequestPage, "%s", info.name);
    if (text != LastRequestText_.get())
        std::snprintf(LastRequestText_.get(), LAST_REQUEST_TEXT_SIZE, "%s", text);
}

void TFormClient::RepeatLastRequest()
{
    if (std::strcmp(ActivePageName(), LastRequestPage) == 0)
        RequestPageData(LastRequestText_.get());
}

QString TFormClient::RowText(const STOCK_ENTRY& entry) const
{
    const LegacyEncoding encoding = LegacyEncodingFor(ModeFlags.ChinaMarket != 0);
    const QString name = DecodeLegacyField(entry.name, sizeof entry.name, encoding);
    const std::size_t codeLength = CodeLength(entry);
    if (ModeFlags.ChinaMarket) {
        const QString label = QString::fromUtf8(MarketLabel(entry.code[0], false));
        const QString code =
            codeLength > 0 ? QString::fromLatin1(entry.code + 1, static_cast<int>(codeLength - 1)) : QString();
        return label + QLatin1Char(' ') + code + QLatin1Char(' ') + name;
    }
    return QString::fromLatin1(entry.code, static_cast<int>(codeLength)) + QLatin1Char(' ') + name;
}

void TFormClient::OpenStock(const char* code)
{
    RequestPageData(code);
    // The caption describes CurrentStock.
    const LegacyEncoding encoding = LegacyEncodingFor(ModeFlags.ChinaMarket != 0);
    const QString name = DecodeLegacyField(CurrentStock.name, sizeof CurrentStock.name, encoding);
    const std::size_t codeLength = CodeLength(CurrentStock);
    if (ModeFlags.ChinaMarket) {
        const QString label = QString::fromUtf8(MarketLabel(CurrentStock.code[0], true));
        const QString rest =
            codeLength > 0 ? QString::fromLatin1(CurrentStock.code + 1, static_cast<int>(codeLength - 1)) : QString();
        const QString warning = QString::fromUtf8(Pick(TextRule::G, ClientTexts::ChinaCaptionWarning));
        setWindowTitle(QStringLiteral("(%1)%2 %3 (%4)").arg(label, rest, name, warning));
    } else {
        setWindowTitle(QString::fromLatin1(CurrentStock.code, static_cast<int>(codeLength)) + QLatin1Char(' ') + name);
    }
    // The keys go to the page control, on the trading page to its grid.
    FocusControl(ui.PageControlFunc);
    if (ActivePage() == ClientPage::Trading)
        FocusControl(ui.StringGridTrading);
}

void TFormClient::RedrawActivePage()
{
    // The pages' canvas fonts follow the window font.
    for (ImageWidget* image : {ui.ImageDayK, ui.Image10MinK, ui.Image20MinK, ui.ImageMsg, ui.ImageTick})
        image->GetCanvas().Font.Size = fontSize_;
    ui.StringGridQuote->Font().Size = fontSize_;
    // Online the page asks the server again; offline it reloads its cache.
    const ClientPage page = ActivePage();
    StockPageEngine* engine = Engine(page);
    if (engine != nullptr) {
        if (!ModeFlags.Offline) {
            engine->Refresh();
        } else {
            engine->Clear();
            // The quote page loads the window's own file, named by its number.
            engine->LoadCache(page == ClientPage::Quote ? nullptr : CurrentStock.code);
        }
    }
    // The quote page sends its quote request when one is due.
    if (page == ClientPage::Quote && engine != nullptr && engine->IsRequestNeeded()) {
        const std::string list = engine->GetRequestList();
        if (list.size() > 4) {
            RequestPageData(list.c_str());
            engine->ClearRequestNeeded();
        }
    }
}

// ---- pages ----

ClientPage TFormClient::ActivePage() const
{
    const int index = ui.PageControlFunc->ActivePageIndex();
    return index >= 0 && index < CLIENT_PAGE_COUNT ? static_cast<ClientPage>(index) : ClientPage::Quote;
}

const char* TFormClient::ActivePageName() const { return PageInfo(ActivePage()).name; }

void TFormClient::ShowPage(ClientPage page)
{
    ui.PageControlFunc->SetActivePageIndex(static_cast<int>(page));
    PageControlFuncChange();
}

void TFormClient::PageControlFuncChanging(bool& allow)
{
    if (OnQuotePage())
        if (StockPageEngine* quote = Engine(ClientPage::Quote)) {
            STOCK_ENTRY selected;
            if (quote->GetSelected(&selected))
                CurrentStock = selected;
        }
    allow = true;
}

void TFormClient::PageControlFuncChange()
{
    FocusOnPages = 1;
    FocusControl(ui.PageControlFunc);
    // A page other than the quotes asks for the current stock, when there is one.
    const ClientPage page = ActivePage();
    StockPageEngine* engine = Engine(page);
    if (page == ClientPage::Quote) {
        if (engine != nullptr)
            engine->SetRequestNeeded();
    } else if (CodeLength(CurrentStock) > 3) {
        char code[sizeof CurrentStock.code];
        std::memcpy(code, CurrentStock.code, sizeof code);
        code[sizeof code - 1] = '\0';
        OpenStock(code);
    }
    // The new page's grid takes the keys, and the page starts empty.
    if (page == ClientPage::Trading)
        FocusControl(ui.StringGridTrading);
    else if (page == ClientPage::Quote)
        FocusControl(ui.StringGridQuote);
    if (engine != nullptr)
        engine->Clear();
    PostPageControlSize();
}

void TFormClient::StockPicked(const STOCK_ENTRY& entry)
{
    CurrentStock = entry;
    CurrentStock.code[sizeof CurrentStock.code - 1] = '\0';
    CurrentStock.name[sizeof CurrentStock.name - 1] = '\0';
    if (OnQuotePage()) {
        ShowPage(ClientPage::Tick);
        return;
    }
    char code[sizeof CurrentStock.code];
    std::memcpy(code, CurrentStock.code, sizeof code);
    OpenStock(code);
    // Offline the page shows the picked stock from its cache at once, as a
    // double click in the name list does.
    if (ModeFlags.Offline)
        RedrawActivePage();
}

// ---- closing ----

void TFormClient::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TFormClient::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    SaveWindowSettings();
    host_.SendClearContent(Tag);
    // A top-level window frees itself; an MDI child is freed with its frame.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void TFormClient::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    qApp->removeEventFilter(this);
    // Nothing of the form calls back into a window that is going.
    ui.PageControlFunc->OnChanging = nullptr;
    ui.PageControlFunc->OnChange = nullptr;
    ui.PageControlFunc->OnResize = nullptr;
    ui.PageControlFunc->OwnKeysAllowed = nullptr;
    for (StringGrid* grid : {ui.StringGridStockName, ui.StringGridQuote}) {
        grid->OnDblClick = nullptr;
        grid->OnClick = nullptr;
        grid->OnKeyDown = nullptr;
        grid->OnDrawCell = nullptr;
        grid->OnTopLeftChanged = nullptr;
        grid->OnSelectCell = nullptr;
    }
    for (ImageWidget* image : {ui.ImageTick, ui.ImageDayK, ui.Image20MinK, ui.Image10MinK, ui.ImageMsg}) {
        image->OnMouseMove = nullptr;
        image->OnClick = nullptr;
    }
    // The pacer stops before the charts it draws go away.
    if (circleShow_)
        circleShow_->Terminate();
    NameList_.reset();
    NameCount = 0;
    // The quote table, the minute charts and the day chart write their caches here.
    static constexpr ClientPage kDeletionOrder[] = {ClientPage::Trading, ClientPage::Quote,  ClientPage::Tick,
                                                    ClientPage::Msg,     ClientPage::Min20K, ClientPage::Min10K,
                                                    ClientPage::DayK};
    for (ClientPage page : kDeletionOrder)
        engines_[static_cast<std::size_t>(page)].reset();
    LastRequestText_.reset();
    host_.ClientClosed(this);
}
