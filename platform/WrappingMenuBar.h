#pragma once
// The main window's menu bar as the platform draws it: when the menus do not
// fit in one row the bar wraps onto further rows instead of hiding the rest
// behind an overflow button. The menus live in Model(), a menu bar that is
// never shown; the rows show its actions in order, as many per row as fit.
// The bar is no QMenuBar itself, so a maximised MDI child keeps its own title
// bar instead of putting its buttons into the menu bar.
#include <QWidget>

#include <vector>

class QMenuBar;
class QVBoxLayout;

class WrappingMenuBar : public QWidget {
    Q_OBJECT
public:
    explicit WrappingMenuBar(QWidget* parent = nullptr);

    // The menu bar that holds the menus (add them there).
    QMenuBar* Model() const { return model_; }
    // The rows shown now, top first.
    std::vector<QMenuBar*> VisibleRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();
    QMenuBar* Row(std::size_t i);
    QMenuBar* model_;
    QVBoxLayout* rows_;
    std::vector<QMenuBar*> bars_;
    int laidOutWidth_ = -1;
    bool relayoutQueued_ = false;
};
