/*
 * Joins the record page's controls to its engine. The constructor dresses the controls and sets
 * the callbacks; from then on the user's choice in the combo goes to the engine, and the engine
 * calls back to have the page laid out, the stock shown or the focus offered. The controls belong
 * to the form and may vanish first, so they are held through QPointers.
 */
#include "windows/TradingPageWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QWidget>

#include "platform/Canvas.h"
#include "platform/Palette.h"
#include "platform/StringGrid.h"

namespace {

constexpr TColor kStockLabelColor = kBlue;

// Items of the method combo at a fixed height.
class ItemHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // 0 keeps the style's own height; Layout sets the engine's value.
    int height = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (height > 0)
            s.setHeight(height);
        return s;
    }
};

// TColor carries red in its lowest byte and blue in its third, so 0xFF0000 becomes QColor(0, 0,
// 255).
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

} // namespace

TradingPageWidgets::TradingPageWidgets(StringGrid& grid, QComboBox& combo, QLabel& stock, QLabel& label, QWidget& p,
                                       TradingServices services)
    : table(grid), engine(table, std::move(services)), methodCombo(&combo), stockLabel(&stock), methodLabel(&label),
      page(&p)
{
    QFont uiFont(CanvasFontFamily(engine.FontFace()));
    uiFont.setFixedPitch(true);

    methodLabel->setBuddy(methodCombo);
    methodLabel->setText(engine.MethodLabelText());

    QFont bold = uiFont;
    bold.setBold(true);
    stockLabel->setFont(bold);
    QPalette pal = stockLabel->palette();
    pal.setColor(QPalette::WindowText, ToQColor(kStockLabelColor));
    stockLabel->setPalette(pal);

    methodCombo->setFont(uiFont);
    methodCombo->clear();
    for (const QString& text : engine.MethodTexts())
        methodCombo->addItem(text);
    // A combo that served an earlier page already has this delegate, so it is kept and no second
    // one is made.
    if (!dynamic_cast<ItemHeightDelegate*>(methodCombo->itemDelegate()))
        methodCombo->setItemDelegate(new ItemHeightDelegate(methodCombo));
    // activated, not currentIndexChanged: only the user's choice runs the
    // back-test, never the index set below from the stored value.
    comboChange = QObject::connect(methodCombo, &QComboBox::activated, methodCombo,
                                   [this](int) { engine.ChooseMethod(methodCombo->currentIndex()); });
    // Set after the items are filled in, because an index needs an existing item to select.
    methodCombo->setCurrentIndex(engine.Method());

    engine.OnLayout = [this] { Layout(); };
    engine.OnStockChanged = [this] { ShowStock(); };
    engine.OnTableFilled = [this] { OfferKeys(); };
}

TradingPageWidgets::~TradingPageWidgets()
{
    // The lambda holds this, and the combo can live on, so the connection must be cut here. The
    // engine's callbacks go too: the engine is destroyed after the pointers they use.
    QObject::disconnect(comboChange);
    engine.OnLayout = nullptr;
    engine.OnStockChanged = nullptr;
    engine.OnTableFilled = nullptr;
}

void TradingPageWidgets::Layout()
{
    StringGrid* grid = table.Grid();
    if (!grid || !methodCombo || !stockLabel || !methodLabel || !page)
        return;
    const int fontSize = engine.FontSize();
    QFont labelFont = methodLabel->font();
    // QFont accepts only point sizes above zero, so 9 stands in for anything else.
    labelFont.setPointSize(fontSize > 0 ? fontSize : 9);
    methodLabel->setFont(labelFont);
    QFont comboFont = methodCombo->font();
    comboFont.setPointSize(fontSize > 0 ? fontSize : 9);
    methodCombo->setFont(comboFont);
    QFont stockFont = stockLabel->font();
    stockFont.setPointSize(fontSize + 1 > 0 ? fontSize + 1 : 10);
    stockLabel->setFont(stockFont);

    if (auto* d = dynamic_cast<ItemHeightDelegate*>(methodCombo->itemDelegate()))
        d->height = engine.ComboItemHeight();

    stockLabel->setText(engine.StockLabelText());
    // Sizes must be settled with the new fonts and text before they are read for the placement
    // below.
    stockLabel->adjustSize();
    methodLabel->adjustSize();
    const int pageWidth = page->width();
    const int pageHeight = page->height();
    const int stockHeight = stockLabel->height();
    const int comboHeight = methodCombo->sizeHint().height();
    stockLabel->move(pageWidth - stockLabel->width(), 0);
    // Centres the label on the combo's row. With a stock label 20 high, a combo of 24 and a label
    // of 16, it lands at y = 24, and the grid starts at 20 + 24 + 2 = 46.
    methodLabel->move(0, (comboHeight - methodLabel->height()) / 2 + stockHeight);
    methodCombo->setGeometry(methodLabel->width(), stockHeight, pageWidth - methodLabel->width(), comboHeight);
    const int gridTop = stockHeight + comboHeight + 2;
    grid->setGeometry(0, gridTop, pageWidth, pageHeight - gridTop);
}

void TradingPageWidgets::ShowStock()
{
    if (stockLabel)
        stockLabel->setText(engine.StockLabelText());
}

// The table takes the keys through the stock window, which moves the focus
// only inside the window the user is looking at.
void TradingPageWidgets::OfferKeys()
{
    StringGrid* grid = table.Grid();
    // The helper is empty until the stock window sets it, and calling an empty std::function
    // throws. A hidden grid does not ask, so a page in the background leaves the focus alone.
    if (focusHelper && grid && grid->isVisible())
        focusHelper(grid);
}
