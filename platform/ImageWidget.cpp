#include "platform/ImageWidget.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

ImageWidget::ImageWidget(QWidget* parent)
    : QWidget(parent), own_(std::make_unique<ImageCanvas>()), canvas_(own_.get())
{
    Attach();
}

ImageWidget::ImageWidget(ImageCanvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas)
{
    if (!canvas_) {
        own_ = std::make_unique<ImageCanvas>();
        canvas_ = own_.get();
    }
    Attach();
}

ImageWidget::~ImageWidget()
{
    if (canvas_)
        canvas_->OnChange = nullptr;
}

void ImageWidget::Attach()
{
    // Pointer moves without a button drive the chart cursors.
    setMouseTracking(true);
    // An image takes no focus of its own, not even from a press: the keys stay
    // with the control that shows it (a press released elsewhere is no click,
    // and must not leave the keys stranded on the image).
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_->OnChange = [this](const Rect& box) { MarkChanged(box); };
}

void ImageWidget::MarkChanged(const Rect& box)
{
    if (wholeMarked_ || box.right <= box.left || box.bottom <= box.top)
        return;
    // A box inside one already marked since the last repaint adds nothing.
    for (const Rect& m : marked_)
        if (box.left >= m.left && box.right <= m.right && box.top >= m.top && box.bottom <= m.bottom)
            return;
    // A frame of the animation changes a few boxes; a drawing of the whole
    // page changes many, and repaints the whole image.
    if (marked_.size() == kMarkedBoxes) {
        marked_.clear();
        wholeMarked_ = true;
        update();
        return;
    }
    // A box that meets one already marked joins it: the window system copies
    // each box of the repaint on its own, and overlapping boxes split into
    // many.
    for (Rect& m : marked_) {
        if (box.left > m.right || m.left > box.right || box.top > m.bottom || m.top > box.bottom)
            continue;
        m = Rect{std::min(m.left, box.left), std::min(m.top, box.top), std::max(m.right, box.right),
                 std::max(m.bottom, box.bottom)};
        update(QRect(m.left, m.top, m.Width(), m.Height()));
        return;
    }
    marked_.push_back(box);
    update(QRect(box.left, box.top, box.Width(), box.Height()));
}

void ImageWidget::FitCanvasToWidget()
{
    canvas_->Resize(width(), height());
    wholeMarked_ = true;
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event)
{
    marked_.clear();
    wholeMarked_ = false;
    QPainter painter(this);
    const QImage& image = canvas_->Pixels();
    const QRect pixels = image.rect();
    for (const QRect& r : event->region()) {
        const QRect shown = r & pixels;
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft(), image, shown);
    }
    // The part the image does not cover shows the window background.
    for (const QRect& r : event->region() - QRegion(pixels))
        painter.fillRect(r, palette().window());
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint p = event->position().toPoint();
        OnMouseMove(p.x(), p.y(), event->buttons());
    }
}

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(p.x(), p.y(), event->button());
    }
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool click = pressed_ && rect().contains(p);
    pressed_ = false;
    if (OnMouseUp)
        OnMouseUp(p.x(), p.y(), event->button());
    if (click && OnClick)
        OnClick();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click makes no second click, with or
    // without a double-click handler: its release ends the double click (the
    // first press and release were the click). It is still a press.
    pressed_ = false;
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(p.x(), p.y(), event->button());
    }
    if (OnDblClick)
        OnDblClick();
}

void ImageWidget::keyPressEvent(QKeyEvent* event)
{
    if (!OnKeyDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    OnKeyDown(event);
}

void ImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(event->size().width(), event->size().height());
}
