/*
 * Builds the widgets of the stock window and supplies the three widget types it needs: a button
 * with down and marked states, a wrapping tool bar and a page control. setupUi creates everything
 * once and fills the pointers and arrays of ClientForm; ApplyTexts may then switch captions
 * between the two scripts. Tables, enums and arrays are tied together by index, so their orders
 * must change together. In the page control, user input goes through UserSelect, which asks
 * OnChanging, switches and then reports OnChange, while page changes by code skip both handlers.
 */
#include "forms/ClientForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The 23 images of ImageListIcon: a colour and a short sign each, drawn here
// since the icons are the form's own pictures.
struct IconSpec {
    QColor color;
    const char* sign;
};
// The position is the image number: 0 and 1 are the name list and add buttons, 2 to 7 and 15 to 22
// the selectors, 8 to 14 the overlays. Inserting an entry shifts the numbers used by
// kSelectorImages and kOverlayImage0.
const IconSpec kIcons[23] = {
    {QColor(0, 96, 160), "名"},   {QColor(0, 128, 0), "+"},     {QColor(160, 96, 0), "自"},  {QColor(200, 0, 0), "買"},
    {QColor(0, 128, 0), "賣"},    {QColor(160, 0, 160), "$"},   {QColor(160, 0, 160), "%"},  {QColor(64, 64, 64), "全"},
    {QColor(0, 0, 200), "價"},    {QColor(200, 0, 0), "B"},     {QColor(128, 128, 0), "決"}, {QColor(0, 128, 128), "導"},
    {QColor(96, 0, 160), "均"},   {QColor(200, 96, 0), "能"},   {QColor(0, 96, 0), "勢"},    {QColor(200, 0, 0), "E+"},
    {QColor(0, 128, 0), "E-"},    {QColor(200, 0, 0), "R+"},    {QColor(0, 128, 0), "R-"},   {QColor(200, 0, 0), "S+"},
    {QColor(0, 128, 0), "S-"},    {QColor(200, 0, 0), "P+"},    {QColor(0, 128, 0), "P-"},
};

// The index is not checked and must be 0 to 22. Painting on a pixmap needs the running GUI
// application, so icons are made during setupUi and not as static objects.
QIcon MakeIcon(int index)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const IconSpec& icon = kIcons[index];
    p.setPen(icon.color);
    p.drawRect(1, 1, 17, 17);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(1, 1, 18, 18), Qt::AlignCenter, QString::fromUtf8(icon.sign));
    return QIcon(pixmap);
}

// Image numbers of the selector buttons (in tool-bar order) and overlays.
constexpr int kSelectorImages[ClientForm::kSelectorCount] = {2, 3, 4, 5, 6, 15, 16, 17, 18, 19, 20, 21, 22, 7};
// Overlay i uses image 8 + i, so the last one, BarTrend with value 6, gets image 14.
constexpr int kOverlayImage0 = 8;

// The parent owns the button. It takes no focus, so a click on the tool bar leaves the keyboard
// with the widget that had it, such as the page control with its arrow keys.
FormToolButton* MakeButton(QWidget* parent, const char* name, int image, bool check)
{
    auto* b = new FormToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(MakeIcon(image));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCheckable(check);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(FlowToolBar::kButtonWidth, FlowToolBar::kButtonHeight);
    return b;
}

} // namespace

// ---- FormToolButton ----

FormToolButton::FormToolButton(QWidget* parent) : QToolButton(parent) {}

// A checkable button keeps its state in Qt's check state. Signals are blocked around the change so
// that toggled handlers stay quiet, and the earlier blocking state is put back in case a caller
// had already blocked them.
void FormToolButton::SetDown(bool down)
{
    if (isCheckable()) {
        const bool blocked = blockSignals(true);
        setChecked(down);
        blockSignals(blocked);
    } else {
        // Qt clears its own pressed state when the mouse is released, so a plain button's state is
        // also kept in down_, which Down() reads.
        down_ = down;
        setDown(down);
    }
}

void FormToolButton::SetMarked(bool marked)
{
    marked_ = marked;
    update();
}

void FormToolButton::SetHint(const QString& hint)
{
    // The text is kept unescaped, so Hint() returns exactly what was set.
    hint_ = hint;
    setToolTip(hint.toHtmlEscaped()); // a hint is never markup
}

void FormToolButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!marked_)
        return;
    // A marked button carries a thin frame under its picture.
    QPainter p(this);
    p.setPen(QColor(0, 0, 128));
    // The outline of a one-pixel pen reaches one pixel past the rectangle's width and height.
    // Taking one off each keeps the right and bottom edges inside the button.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- FlowToolBar ----

FlowToolBar::FlowToolBar(QWidget* parent) : QWidget(parent) {}

// The order of the calls is the order on the bar. Only plain pointers are kept, so a button must
// live as long as the bar goes on arranging it.
void FlowToolBar::AddButton(QWidget* button)
{
    button->setParent(this);
    items_.push_back(button);
}

void FlowToolBar::AddSeparator() { items_.push_back(nullptr); }

// Works through the items from left to right and recomputes everything, so it can be called after
// each change of width or visibility. With a width of 100, buttons stand at 0, 27 and 54; the
// fourth would end at 108, so it starts a second row and the height becomes 52.
int FlowToolBar::Arrange(int width)
{
    int x = 0;
    int y = 0;
    bool rowHasButton = false;
    for (QWidget* item : items_) {
        if (item == nullptr) {
            // A separator before the first visible button adds no gap. One at the end of a row
            // vanishes, because the wrap sets x back to 0.
            if (rowHasButton)
                x += kSeparatorWidth;
            continue;
        }
        // isHidden tells whether the button itself was hidden, not whether it is on screen, so the
        // bar can be arranged before its window is shown.
        if (item->isHidden())
            continue;
        // The first button is placed without this test, so a width below 27 gives one button per
        // row and no empty row on top.
        if (rowHasButton && x + kButtonWidth > width) {
            x = 0;
            y += kButtonHeight;
        }
        item->setGeometry(x, y, kButtonWidth, kButtonHeight);
        x += kButtonWidth;
        rowHasButton = true;
    }
    // The row in progress is counted even when no button is visible, so the height is at least 26.
    const int height = y + kButtonHeight;
    setGeometry(0, 0, width, height);
    return height;
}

// ---- PageControl ----

PageControl::PageControl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this))
{
    // Focus belongs to the control and not to its tab bar, so the arrow keys arrive in
    // keyPressEvent, where OwnKeysAllowed can refuse them.
    setFocusPolicy(Qt::StrongFocus);
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The filter sees the tab bar's input first. Without it a click would move the tab without
    // asking OnChanging and without switching the page.
    tabs_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
}

// Page and tab are appended together, so one index serves both. The stack takes over the page, and
// Qt makes the first one added current.
void PageControl::AddPage(QWidget* page, const QString& caption)
{
    silent_ = true;
    stack_->addWidget(page);
    tabs_->addTab(caption);
    silent_ = false;
}

void PageControl::SetPageCaption(int index, const QString& caption) { tabs_->setTabText(index, caption); }
QString PageControl::PageCaption(int index) const { return tabs_->tabText(index); }
int PageControl::PageCount() const { return stack_->count(); }
QWidget* PageControl::Page(int index) const { return stack_->widget(index); }
QWidget* PageControl::ActivePage() const { return stack_->currentWidget(); }
// This is -1 while there are no pages, and ActivePage is then null.
int PageControl::ActivePageIndex() const { return stack_->currentIndex(); }

void PageControl::SetActivePage(QWidget* page)
{
    const int index = stack_->indexOf(page);
    // A widget that is not a page of this control has index -1 and leaves the active page as it
    // is.
    if (index >= 0)
        SetActivePageIndex(index);
}

// No signal links tab bar and stack, so both are moved here. An index out of range changes
// nothing.
void PageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= stack_->count())
        return;
    silent_ = true;
    tabs_->setCurrentIndex(index);
    stack_->setCurrentIndex(index);
    silent_ = false;
}

void PageControl::UserSelect(int index)
{
    // The arrow keys rely on this test at the ends: Left on page 0 asks for -1 and Right on the
    // last of seven pages asks for 7, and both are ignored without wrapping round. Choosing the
    // active page again runs no handler.
    if (index < 0 || index >= stack_->count() || index == stack_->currentIndex())
        return;
    bool allow = true;
    // OnChanging runs while the old page is still active, so a handler can look at what is being
    // left. A refusal leaves tab and page untouched.
    if (OnChanging)
        OnChanging(allow);
    if (!allow)
        return;
    SetActivePageIndex(index);
    // By now ActivePageIndex already gives the new page.
    if (OnChange)
        OnChange();
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

// The event is accepted for every key, so none of them travels on to the parent window from here.
// Without an OwnKeysAllowed handler the arrow keys are allowed.
void PageControl::keyPressEvent(QKeyEvent* event)
{
    const bool own = OwnKeysAllowed ? OwnKeysAllowed() : true;
    if (own && event->key() == Qt::Key_Left) {
        UserSelect(ActivePageIndex() - 1);
    } else if (own && event->key() == Qt::Key_Right) {
        UserSelect(ActivePageIndex() + 1);
    }
    // Every other key of the control itself is dropped here.
    event->accept();
}

bool PageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabs_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // tabAt gives -1 beside the tabs, which UserSelect ignores. Returning true for every
            // button keeps the tab bar from acting on the press itself.
            if (mouse->button() == Qt::LeftButton)
                UserSelect(tabs_->tabAt(mouse->position().toPoint()));
            return true;
        }
        // The tab bar could change its current tab on some of these by itself, and the stack would
        // not follow, so they end here.
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- ClientForm ----

const char* const ClientForm::SelectorNames[kSelectorCount] = {
    "ToolButtonUserStock",       "ToolButtonBuyStock",       "ToolButtonSellStock",  "ToolButtonGainMoney",
    "ToolButtonGainPercent",     "ToolButtonEnergyPlue",     "ToolButtonEnergyMinus", "ToolButtonEnergyRealPlue",
    "ToolButtonEnergyRealMinus", "ToolButtonSelEndPlus",     "ToolButtonSelEndMinus", "ToolButtonSelRealPlus",
    "ToolButtonSelRealMinus",    "ToolButtonAllStock"};

// The order must match the Overlay enum, since setupUi pairs name i with overlay i.
const char* const ClientForm::OverlayNames[kOverlayCount] = {
    "ToolButtonPriceLine", "ToolButtonBuySellMark", "ToolButtonDecision", "ToolButtonTrend",
    "ToolButtonStorageMark", "ToolButtonEnergyMark", "ToolButtonBarTrend"};

// The entries run parallel to ClassActions, separator included. Each class character in the second
// group is 32 above its partner in the first: '1' is 49 and 'Q' is 81.
const ClientForm::ClassItem ClientForm::ClassItems[17] = {
    {"MenuStockIndex_SH", {"指數類-上証", "指数类-上证"}, '0'},
    {"MenuStockA_SH", {"A 股類-上証", "A 股类-上证"}, '1'},
    {"MenuStockB_SH", {"B 股類-上証", "B 股类-上证"}, '2'},
    {"MenuFund_SH", {"基金類-上証", "基金类-上证"}, '3'},
    {"MenuBond_SH", {"債券類-上証", "债券类-上证"}, '4'},
    {"MenuTransBond_SH", {"轉債類-上証", "转债类-上证"}, '5'},
    {"MenuBackBuy_SH", {"回購類-上証", "回购类-上证"}, '6'},
    {"MenuOther_SH", {"其他類-上証", "其他类-上证"}, '7'},
    {"N6", {"-", "-"}, '\0'},
    {"MenuStockIndex_SZ", {"指數類-深証", "指数类-深证"}, 'P'},
    {"MenuStockA_SZ", {"A 股類-深証", "A 股类-深证"}, 'Q'},
    {"MenuStockB_SZ", {"B 股類-深証", "B 股类-深证"}, 'R'},
    {"MenuFund_SZ", {"基金類-深証", "基金类-深证"}, 'S'},
    {"MenuBond_SZ", {"債券類-深証", "债券类-深证"}, 'T'},
    {"MenuTransBond_SZ", {"轉債類-深証", "转债类-深证"}, 'U'},
    {"MenuBackBuy_SZ", {"回購類-深証", "回购类-深证"}, 'V'},
    {"MenuOther_SZ", {"其他類-深証", "其他类-深证"}, 'W'},
};

// Must run before the other members are used, since the widget pointers are null until then. Qt
// parents own the widgets made here. The tool bar's buttons get their places only when Arrange is
// called.
void ClientForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("FormClient"));
    form->resize(600, 400);

    ToolBarFunc = new FlowToolBar(form);
    ToolBarFunc->setObjectName(QStringLiteral("ToolBarFunc"));
    ToolButtonNameList = MakeButton(ToolBarFunc, "ToolButtonNameList", 0, true);
    ToolButtonAddUserStock = MakeButton(ToolBarFunc, "ToolButtonAddUserStock", 1, false);
    ToolBarFunc->AddButton(ToolButtonNameList);
    ToolBarFunc->AddButton(ToolButtonAddUserStock);
    ToolBarFunc->AddSeparator();
    for (int i = 0; i < kSelectorCount; ++i) {
        // The two real-time energy buttons are plain buttons.
        const bool check = i != EnergyRealPlue && i != EnergyRealMinus;
        // The loop index is the Selector value, so names, images and buttons must follow the
        // enum's order.
        Selectors[static_cast<std::size_t>(i)] = MakeButton(ToolBarFunc, SelectorNames[i], kSelectorImages[i], check);
        ToolBarFunc->AddButton(Selectors[static_cast<std::size_t>(i)]);
    }
    ToolBarFunc->AddSeparator();
    for (int i = 0; i < kOverlayCount; ++i) {
        Overlays[static_cast<std::size_t>(i)] = MakeButton(ToolBarFunc, OverlayNames[i], kOverlayImage0 + i, true);
        ToolBarFunc->AddButton(Overlays[static_cast<std::size_t>(i)]);
    }
    // The window starts with the name list button down and marked; SetDown sets this without a
    // click being reported.
    ToolButtonNameList->SetDown(true);
    ToolButtonNameList->SetMarked(true);

    PopupMenuAllStock = new QMenu(form);
    PopupMenuAllStock->setObjectName(QStringLiteral("PopupMenuAllStock"));
    for (std::size_t i = 0; i < ClassActions.size(); ++i) {
        const ClassItem& item = ClassItems[i];
        // The separator's action is stored as well, so that action i and ClassItems[i] always
        // belong together.
        QAction* action = item.classChar == '\0' ? PopupMenuAllStock->addSeparator()
                                                 : PopupMenuAllStock->addAction(QString::fromUtf8(item.caption.tw));
        action->setObjectName(QString::fromLatin1(item.name));
        ClassActions[i] = action;
    }

    StringGridStockName = new StringGrid(form);
    StringGridStockName->setObjectName(QStringLiteral("StringGridStockName"));
    StringGridStockName->SetColCount(1);
    StringGridStockName->SetRowCount(1);
    // Without fixed rows or columns the first stock can stand in row 0 and be selected like the
    // others.
    StringGridStockName->SetFixedCols(0);
    StringGridStockName->SetFixedRows(0);
    GridOptions nameOptions;
    nameOptions.VertLine = false;
    nameOptions.FixedVertLine = false;
    nameOptions.RowSelect = true;
    StringGridStockName->SetOptions(nameOptions);
    StringGridStockName->SetScrollBars(false, true);
    StringGridStockName->SetColor(0xC8D0D4); // the button face colour
    StringGridStockName->SetHint(QString::fromUtf8(NameListHint.tw));

    PageControlFunc = new PageControl(form);
    PageControlFunc->setObjectName(QStringLiteral("PageControlFunc"));
    static const char* const pageNames[7] = {"TabSheetQuote", "TabSheetTick",   "TabSheetDayK",   "TabSheet20MinK",
                                             "TabSheet10MinK", "TabSheetMsg", "TabSheetTrading"};
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        // The pages start without a parent; the stack takes them over in the AddPage loop at the
        // end. Index i is the same page in pageNames, Pages and PageCaptions.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageNames[i]));
        Pages[i] = page;
    }
    // The layout without margins makes the content cover its page and follow its size.
    auto fill = [](QWidget* page, QWidget* content) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    };
    // Creates an image widget that fills its page and returns it, so the caller can keep the
    // pointer.
    auto image = [&](QWidget* page, const char* name) {
        auto* w = new ImageWidget(page);
        w->setObjectName(QString::fromLatin1(name));
        fill(page, w);
        return w;
    };
    StringGridQuote = new StringGrid(Pages[0]);
    StringGridQuote->setObjectName(QStringLiteral("StringGridQuote"));
    StringGridQuote->SetColor(0x000000);
    GridOptions quoteOptions;
    quoteOptions.ColSizing = true;
    StringGridQuote->SetOptions(quoteOptions);
    fill(Pages[0], StringGridQuote);
    ImageTick = image(Pages[1], "ImageTick");
    ImageDayK = image(Pages[2], "ImageDayK");
    Image20MinK = image(Pages[3], "Image20MinK");
    Image10MinK = image(Pages[4], "Image10MinK");
    // The information page grows taller than its sheet at small sizes: its image scrolls.
    auto* msgView = new QScrollArea(Pages[5]);
    msgView->setObjectName(QStringLiteral("ScrollBoxMsg"));
    msgView->setFrameShape(QFrame::NoFrame);
    msgView->setFocusPolicy(Qt::NoFocus);
    // The image is stretched to the view while it fits; once its minimum size is larger than the
    // view, scroll bars appear.
    msgView->setWidgetResizable(true);
    ImageMsg = new ImageWidget;
    ImageMsg->setObjectName(QStringLiteral("ImageMsg"));
    // The scroll area becomes the owner of the image, which was created without a parent.
    msgView->setWidget(ImageMsg);
    fill(Pages[5], msgView);

    // This page gets no layout, so its four widgets do not follow the page's size by themselves
    // and need their geometry set explicitly.
    QWidget* trading = Pages[6];
    LabelTradingMsg = new QLabel(QString::fromUtf8(TradingMsgText), trading);
    LabelTradingMsg->setObjectName(QStringLiteral("LabelTradingMsg"));
    ComboBoxTradingMethod = new QComboBox(trading);
    ComboBoxTradingMethod->setObjectName(QStringLiteral("ComboBoxTradingMethod"));
    LabelTradingStockName = new QLabel(trading);
    LabelTradingStockName->setObjectName(QStringLiteral("LabelTradingStockName"));
    StringGridTrading = new StringGrid(trading);
    StringGridTrading->setObjectName(QStringLiteral("StringGridTrading"));

    for (std::size_t i = 0; i < Pages.size(); ++i)
        PageControlFunc->AddPage(Pages[i], QString::fromUtf8(PageCaptions[i].tw));
    // Shows the quote page first. The handlers do not run, as for any page set by code.
    PageControlFunc->SetActivePageIndex(0);
}

// setupUi starts with the tw texts; this replaces them with the cn ones when gb is true, or puts
// them back. It can be repeated at any time after setupUi, as only texts change.
void ClientForm::ApplyTexts(bool gb)
{
    for (int i = 0; i < PageControlFunc->PageCount(); ++i)
        PageControlFunc->SetPageCaption(i, QString::fromUtf8(gb ? PageCaptions[i].cn : PageCaptions[i].tw));
    StringGridStockName->SetHint(QString::fromUtf8(gb ? NameListHint.cn : NameListHint.tw));
    for (std::size_t i = 0; i < ClassActions.size(); ++i)
        if (ClassItems[i].classChar != '\0')
            ClassActions[i]->setText(QString::fromUtf8(gb ? ClassItems[i].caption.cn : ClassItems[i].caption.tw));
}
