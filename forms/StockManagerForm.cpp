/*
 * Builds the stock manager dialog and implements the pair of arrow buttons it uses to ask for a
 * new position. A click on either arrow goes to Press, which works out the wanted position, lets
 * OnChangingEx refuse it, and only then writes Position. The form's setupUi creates the widgets
 * with the Traditional texts and has to run before ApplyTexts, which replaces the texts according
 * to the mode flags.
 */
#include "forms/StockManagerForm.h"

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("UpArrow"));
    down_->setObjectName(QStringLiteral("DownArrow"));
    // A click on an arrow leaves the keyboard focus where it was.
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow down repeats its clicked signal, and each repeat is a full Press with its
    // own question to the handler.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, [this] { Press(Direction::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { Press(Direction::Down); });
}

// With Min 0, Max 4, Increment -1 and Position 2, Up asks for 1 and Down for 3. At Position 0, Up
// asks for -1: without Wrap the handler is given that -1, with Wrap it is given 4.
void UpDownControl::Press(Direction direction)
{
    int next = direction == Direction::Up ? Position + Increment : Position - Increment;
    // Min and Max may be given in either order.
    const int lo = Min < Max ? Min : Max;
    const int hi = Min < Max ? Max : Min;
    if (!Wrap && (next < lo || next > hi)) {
        // Without wrapping the control asks for the position beyond the end;
        // the handler refuses it.
    } else if (Wrap && next < lo) {
        // Wrapping goes to the opposite end itself, however far the step overshoots: in 0..4, a
        // step of 3 from 3 gives 6 and lands on 0.
        next = hi;
    } else if (Wrap && next > hi) {
        next = lo;
    }
    bool allow = true;
    // The handler runs before Position is written, so it still finds the old value there and gets
    // the new one as an argument. With no handler set, the move stays allowed.
    if (OnChangingEx)
        OnChangingEx(allow, next, direction);
    // The range is tested again because next may still lie beyond an end when Wrap is off;
    // Position then stays put even if the handler left allow true.
    if (allow && next >= lo && next <= hi)
        Position = next;
}

void UpDownControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With an odd height the lower arrow takes the extra pixel: 33 gives 16 and 17.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

void StockManagerForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("UserStockManager"));
    form->setWindowTitle(QString::fromUtf8(Caption.tw));
    form->setFixedSize(243, 242);

    // Made before the list, so that it lies beneath it in the stacking order and only frames it.
    Bevel1 = new QFrame(form);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 0, 153, 209);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    ListBoxStock = new QListWidget(form);
    ListBoxStock->setObjectName(QStringLiteral("ListBoxStock"));
    ListBoxStock->setGeometry(8, 8, 137, 193);
    ListBoxStock->setUniformItemSizes(true);
    ListBoxStock->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxStock->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));

    Label1 = new QLabel(QString::fromUtf8(Label1Text.tw), form);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(160, 5, 73, 16);

    UpDownStockList = new UpDownControl(form);
    UpDownStockList->setObjectName(QStringLiteral("UpDownStockList"));
    UpDownStockList->setGeometry(160, 24, 25, 33);
    UpDownStockList->Min = 0;
    // With Min and Max both 0 a press cannot move Position; Max has to be raised to match the list
    // first.
    UpDownStockList->Max = 0;
    // The negative step makes the top arrow lower the position, towards 0, and the bottom one
    // raise it.
    UpDownStockList->Increment = -1;
    UpDownStockList->Position = 0;
    UpDownStockList->Wrap = false;

    SpeedButtonAdd = new QToolButton(form);
    SpeedButtonAdd->setObjectName(QStringLiteral("SpeedButtonAdd"));
    SpeedButtonAdd->setText(QString::fromUtf8(AddText.tw));
    SpeedButtonAdd->setGeometry(160, 80, 73, 22);

    SpeedButtonDelete = new QToolButton(form);
    SpeedButtonDelete->setObjectName(QStringLiteral("SpeedButtonDelete"));
    SpeedButtonDelete->setText(QString::fromUtf8(DeleteText.tw));
    SpeedButtonDelete->setGeometry(160, 120, 73, 22);

    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(23, 212, 75, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(143, 212, 75, 25);
}

void StockManagerForm::ApplyTexts(const MODE_FLAGS& flags)
{
    auto text = [&flags](TextRule rule, const BiText& t) { return QString::fromUtf8(Pick(rule, t, flags)); };
    // The struct keeps no pointer to the dialog, so it is reached as the parent setupUi gave
    // OKBtn.
    OKBtn->parentWidget()->setWindowTitle(text(TextRule::G, Caption));
    Label1->setText(text(TextRule::M, Label1Text));
    SpeedButtonAdd->setText(text(TextRule::M, AddText));
    SpeedButtonDelete->setText(text(TextRule::M, DeleteText));
    OKBtn->setText(text(TextRule::C, OkText));
    CancelBtn->setText(text(TextRule::C, CancelText));
}
