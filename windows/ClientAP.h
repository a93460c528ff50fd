#pragma once
// TFormClient: the stock window. It shows one stock, CurrentStock, on seven
// pages driven by their page engines, asks the main window for the data of
// the active page and routes the replies to that page's engine; beside the
// pages it shows the name list with its list selector, and it keeps seven
// overlay switches per window number. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "forms/ClientForm.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "store/Common.h"
#include "windows/StockPageEngine.h"
#include "windows/StockWindowHost.h"

#include "charts/CircleShow.h"

// The layout message a window posts itself (size unchanged: lay out again).
inline constexpr unsigned WM_SIZE = 5;

// The virtual key code of a Qt key (0 for a key the window has no use for).
std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Stock window texts.
struct ClientTexts {
    static constexpr BiText NotLoaded{"抱歉,部份資料尚未載入,請稍後再試一次.", "抱歉,部份资料尚未载入,请稍後再试一次."};
    static constexpr BiText BuyEmpty{"抱歉,請先行點選 [參考買賣列表] 內的 [參考買進] ,完成後才能使用此功能",
                                     "抱歉,请先行点选 [参考买卖列表] 内的 [参考买进] ,完成后才能使用此功能"};
    static constexpr BiText SellEmpty{"抱歉,請先行點選 [參考買賣列表] 內的 [參考賣出] ,完成後才能使用此功能",
                                      "抱歉,请先行点选 [参考买卖列表] 内的 [参考卖出] ,完成后才能使用此功能"};
    static constexpr BiText GainMoneyEmpty{"抱歉,請先行點選 [獲利排名] 內的 [獲利金額] ,完成後才能使用此功能",
                                           "抱歉,请先行点选 [获利排名] 内的 [获利金额] ,完成后才能使用此功能"};
    static constexpr BiText GainPercentEmpty{"抱歉,請先行點選 [獲利排名] 內的 [獲利比率] ,完成後才能使用此功能",
                                             "抱歉,请先行点选 [获利排名] 内的 [获利比率] ,完成后才能使用此功能"};
    static constexpr BiText NoStockChosen{"您尚未選擇可用股名,請在股名表列內選擇",
                                          "您尚未选择可用股名,请在股名表列内选择"};
    static constexpr BiText ChinaCaptionWarning{"股市有風險,君子要自重", "股市有风险,君子要自重"};
    static constexpr BiText NameListDown{"關閉-股名表", "关闭-股名表"};
    static constexpr BiText NameListUp{"打開-股名表", "打开-股名表"};
    static constexpr BiText AddUserStock{"將目前查看的股名加到自選股內", "将目前查看的股名加到自选股内"};
    // Hints of the selector buttons; a null cn: none with GbTexts on.
    static const BiText SelectorHints[ClientForm::kSelectorCount];
    // Overlay hints when down and when up.
    static const BiText OverlayDownHints[ClientForm::kOverlayCount];
    static const BiText OverlayUpHints[ClientForm::kOverlayCount];
    // The overlays' registry values under the window's key.
    static const char* const OverlayValues[ClientForm::kOverlayCount];
};

// Size of the text of the last request and of the page name kept with it.
inline constexpr int LAST_REQUEST_TEXT_SIZE = 1000;
inline constexpr int LAST_REQUEST_PAGE_SIZE = 52;
// Font size of a window of this client area.
constexpr int ClientFontSize(int clientWidth, int clientHeight) { return (clientWidth + clientHeight) / 200 + 6; }

class TFormClient : public QWidget, public MessageHandler {
    Q_OBJECT
public:
    explicit TFormClient(StockWindowHost& host, QWidget* owner = nullptr,
                         StockPageEngineFactory factory = CreateDefaultPageEngine);
    ~TFormClient() override;

    // ClientWndProc.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The window number 0..4 (the form's Tag).
    int Tag = 0;

    // ---- pages, routing and requests ----
    void SetChartFontSize(int size);
    void ReceivePageData(const char* buffer, LPARAM lParam);
    void RedrawActivePage();
    void RequestPageData(const char* text);
    void RepeatLastRequest();
    void OpenStock(const char* code);
    void PageControlFuncChanging(bool& allow);
    void PageControlFuncChange();
    void FormClose();
    void FormDestroy();
    // UM_STOCK_PICKED with the picked entry.
    void StockPicked(const STOCK_ENTRY& entry);
    // Makes a page active by code and runs the change handler.
    void ShowPage(ClientPage page);

    // ---- name list and list selector ----
    void ToolButtonUserStockClick(FormToolButton* sender);
    void SelectListButton(int selector);
    void FillNameList();
    void MenuStockIndex_SHClick(QAction* sender);
    void ToolButtonNameListClick();
    void StringGridStockNameDblClick();
    void StringGridStockNameKeyDown(int key);
    void StringGridStockNameClick();

    // ---- keys, overlays, settings and layout ----
    void HandleChildKey(std::uint16_t key);
    void UpdateButtonHints();
    void ToolButtonPriceLineClick(FormToolButton* sender);
    void ToolButtonAddUserStockClick();
    void LoadWindowSettings();
    void SaveWindowSettings();
    void FormResize();
    void FormShow();
    void PageControlFuncResize();
    void ImageDayKMouseMove(QObject* sender, int x, int y);
    void ImageDayKClick(QObject* sender);
    void StringGridQuoteDrawCell(int col, int row, const Rect& rect, const GridDrawState& state);
    void StringGridQuoteTopLeftChanged();
    void StringGridQuoteSelectCell(int col, int row, bool& canSelect);
    void StringGridQuoteDblClick();
    void StringGridQuoteKeyDown(int key);

    // ---- state ----
    ClientPage ActivePage() const;
    const char* ActivePageName() const;
    StockPageEngine* Engine(ClientPage page) const { return engines_[static_cast<std::size_t>(page)].get(); }
    C_CIRCLE_SHOW* CircleShow() const { return circleShow_.data(); }
    int FontSize() const { return fontSize_; }
    const STOCK_ENTRY* NameList() const { return NameList_.get(); }
    const char* LastRequestText() const { return LastRequestText_.get(); }

    ClientForm ui;
    BYTE FocusOnPages = 1;
    char LastRequestPage[LAST_REQUEST_PAGE_SIZE] = {};
    std::int32_t NameCount = 0;
    int CurrentListButton = -1; // selector index, -1 none
    STOCK_ENTRY CurrentStock{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostSelf(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostWindowSize();
    void PostPageControlSize();
    void RouteRecord(UINT msg, const char* buffer, LPARAM length);
    void FocusStep();
    void FocusPageGrid();
    bool OnQuotePage() const { return ActivePage() == ClientPage::Quote; }
    bool ChartsPresent() const;
    QString RowText(const STOCK_ENTRY& entry) const;
    void ApplyOverlay(int overlay, bool down);
    int SelectorIndex(const QObject* button) const;

    StockWindowHost& host_;
    std::unique_ptr<char[]> LastRequestText_;
    std::unique_ptr<STOCK_ENTRY[]> NameList_;
    std::array<std::unique_ptr<StockPageEngine>, CLIENT_PAGE_COUNT> engines_;
    QPointer<C_CIRCLE_SHOW> circleShow_;
    int fontSize_ = 9;
    bool closed_ = false;
    bool destroyed_ = false;
    bool shown_ = false;
    bool redrawAfterLayout_ = false;
    // A new key press has been announced (its window or the shortcut check has
    // seen it) and no control has received it yet. The first control after the
    // announcement is where the key arrived; its parents only see it pass by.
    bool keyAnnounced_ = false;
    // The control that the window's focus step chose while another window was
    // active; it takes the focus when this window becomes the active one.
    QPointer<QWidget> pendingFocus_;
    void FocusControl(QWidget* control);
    bool IsActiveStockWindow() const;
    void TakePendingFocus();
};
