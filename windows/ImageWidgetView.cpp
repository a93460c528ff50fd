#include "windows/ImageWidgetView.h"

#include "platform/ImageWidget.h"
#include "platform/MousePointer.h"

ImageWidgetView::ImageWidgetView(ImageWidget& widget) : widget_(&widget), canvas_(widget.GetCanvas()) {}

Canvas& ImageWidgetView::Image() { return canvas_; }

int ImageWidgetView::Width() const { return widget_ ? widget_->width() : 0; }

int ImageWidgetView::Height() const { return widget_ ? widget_->height() : 0; }

bool ImageWidgetView::Shown() const { return widget_ && widget_->isVisible(); }

void ImageWidgetView::SizeImage(int width, int height)
{
    if (widget_)
        widget_->GetCanvas().Resize(width, height);
}

int ImageWidgetView::MinimumHeight() const { return widget_ ? widget_->minimumHeight() : 0; }

void ImageWidgetView::SetMinimumHeight(int height)
{
    if (widget_)
        widget_->setMinimumHeight(height);
}

// Without the widget the point is taken as a screen point, as ClientToScreen does.
void ImageWidgetView::MovePointerTo(int x, int y) { SetPointerPos(ClientToScreen(widget_.data(), QPoint(x, y))); }

void ImageWidgetView::SetOnResize(std::function<void(int width, int height)> onResize)
{
    if (widget_)
        widget_->OnResize = std::move(onResize);
}
