#include "platform/WrappingMenuBar.h"

#include <QActionEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

WrappingMenuBar::WrappingMenuBar(QWidget* parent) : QWidget(parent)
{
    model_ = new QMenuBar(this);
    model_->setNativeMenuBar(false);
    model_->hide();
    model_->installEventFilter(this);
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    Row(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QMenuBar* WrappingMenuBar::Row(std::size_t i)
{
    while (bars_.size() <= i) {
        auto* bar = new QMenuBar(this);
        bar->setNativeMenuBar(false);
        bar->setObjectName(QStringLiteral("MenuRow%1").arg(bars_.size()));
        rows_->addWidget(bar);
        bars_.push_back(bar);
    }
    return bars_[i];
}

std::vector<QMenuBar*> WrappingMenuBar::VisibleRows() const
{
    std::vector<QMenuBar*> out;
    for (QMenuBar* bar : bars_)
        if (!bar->isHidden())
            out.push_back(bar);
    return out;
}

bool WrappingMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == model_) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            // A menu added, removed, renamed, shown or hidden: the rows again,
            // once the changes of this step are in.
            if (!relayoutQueued_) {
                relayoutQueued_ = true;
                QTimer::singleShot(0, this, [this] {
                    relayoutQueued_ = false;
                    laidOutWidth_ = -1;
                    Relayout();
                });
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WrappingMenuBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() != laidOutWidth_)
        Relayout();
}

void WrappingMenuBar::Relayout()
{
    laidOutWidth_ = width();
    const int available = width();
    for (QMenuBar* bar : bars_)
        for (QAction* action : bar->actions())
            bar->removeAction(action);
    std::size_t row = 0;
    int shownInRow = 0;
    for (QAction* action : model_->actions()) {
        QMenuBar* bar = Row(row);
        bar->addAction(action);
        if (!action->isVisible())
            continue;
        // A menu that makes the row too wide starts the next one (a row
        // always holds at least one).
        if (shownInRow > 0 && bar->sizeHint().width() > available) {
            bar->removeAction(action);
            ++row;
            shownInRow = 0;
            Row(row)->addAction(action);
        }
        ++shownInRow;
    }
    for (std::size_t i = 0; i < bars_.size(); ++i)
        bars_[i]->setVisible(i <= row);
    updateGeometry();
}
