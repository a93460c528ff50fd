#pragma once
// A widget that shows the image of a canvas, as the chart pages and the trend panel do.
// It repaints the part of the image that a drawing changed (repaints are coalesced by
// the window system; many changes before a repaint repaint the whole image),
// reports pointer moves also without a button held, clicks and key presses, and tells
// when it was resized. It never resizes the canvas itself: the page engines size their
// images in their own layout step.
#include "platform/Canvas.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ImageWidget : public QWidget {
    Q_OBJECT
public:
    // Shows a canvas of its own.
    explicit ImageWidget(QWidget* parent = nullptr);
    // Shows a canvas owned elsewhere, which must outlive the widget. The widget takes
    // the canvas's OnChange hook for its repaints while it lives.
    explicit ImageWidget(ImageCanvas* canvas, QWidget* parent = nullptr);
    ~ImageWidget() override;

    ImageCanvas& GetCanvas() { return *canvas_; }
    // Makes the canvas the size of the widget (keeping the overlap).
    void FitCanvasToWidget();

    // Pointer moves inside the widget, in image pixels, with or without a button.
    std::function<void(int x, int y, Qt::MouseButtons buttons)> OnMouseMove;
    std::function<void(int x, int y, Qt::MouseButton button)> OnMouseDown;
    std::function<void(int x, int y, Qt::MouseButton button)> OnMouseUp;
    // A click: a button released over the widget after being pressed on it; the
    // second press of a double click gives OnDblClick and no second click.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // Key presses while the widget has the focus (it takes none by itself). The key counts as handled unless
    // the callback calls event->ignore(); without a callback it goes on to the parent.
    std::function<void(QKeyEvent* event)> OnKeyDown;
    std::function<void(int width, int height)> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Attach();
    // Asks for a repaint of the part of the image that a drawing changed.
    void MarkChanged(const Rect& box);
    static constexpr std::size_t kMarkedBoxes = 8;
    std::unique_ptr<ImageCanvas> own_;
    ImageCanvas* canvas_;
    bool pressed_ = false;
    // The boxes asked to be repainted since the last repaint, or the whole image.
    std::vector<Rect> marked_;
    bool wholeMarked_ = false;
};
