#pragma once
// A page engine's view over the image widget of a window: the widget is
// watched, so once it is destroyed the view reads as absent.
#include "charts/PageView.h"

#include <QPointer>

class ImageWidget;
class ImageCanvas;

class ImageWidgetView final : public PageView {
public:
    explicit ImageWidgetView(ImageWidget& widget);
    ImageWidgetView(const ImageWidgetView&) = delete;
    ImageWidgetView& operator=(const ImageWidgetView&) = delete;

    Canvas& Image() override;
    bool Present() const override { return !widget_.isNull(); }
    int Width() const override;
    int Height() const override;
    bool Shown() const override;
    void SizeImage(int width, int height) override;
    int MinimumHeight() const override;
    void SetMinimumHeight(int height) override;
    void MovePointerTo(int x, int y) override;
    void SetOnResize(std::function<void(int width, int height)> onResize) override;

private:
    QPointer<ImageWidget> widget_;
    ImageCanvas& canvas_;
};
