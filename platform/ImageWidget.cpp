#include "platform/ImageWidget.h"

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
    canvas_->OnChange = [this] { update(); };
}

void ImageWidget::FitCanvasToWidget()
{
    canvas_->Resize(width(), height());
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& image = canvas_->Pixels();
    // The part the image does not cover shows the window background.
    painter.fillRect(event->rect(), palette().window());
    painter.drawImage(QPoint(0, 0), image);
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
