#pragma once
// A page view over a canvas of the test's own, in place of a window's image
// widget: the test sets its size, whether it is shown and whether its window
// is still there, resizes it as the window system would, and reads the
// pointer moves and the minimum height the engine asked for.
#include "charts/PageView.h"
#include "platform/Canvas.h"

#include <QPoint>

#include <functional>
#include <utility>
#include <vector>

class TestPageView final : public PageView {
public:
    // The view starts at the canvas's size.
    explicit TestPageView(Canvas& image) : image_(image), width(image.Width()), height(image.Height()) {}

    Canvas& Image() override { return image_; }
    bool Present() const override { return present; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    bool Shown() const override { return shown; }
    // An image canvas takes the size; any other canvas keeps its own.
    void SizeImage(int w, int h) override
    {
        if (auto* canvas = dynamic_cast<ImageCanvas*>(&image_))
            canvas->Resize(w, h);
    }
    int MinimumHeight() const override { return minimumHeight; }
    void SetMinimumHeight(int h) override { minimumHeight = h; }
    void MovePointerTo(int x, int y) override { moves.emplace_back(x, y); }
    void SetOnResize(std::function<void(int, int)> f) override { onResize = std::move(f); }

    // The view resized to w x h, told as the window system tells it.
    void Resize(int w, int h)
    {
        width = w;
        height = h;
        if (onResize)
            onResize(w, h);
    }

    bool present = true;
    bool shown = true;
    int width = 0;
    int height = 0;
    int minimumHeight = 0;
    // The image points the engine moved the pointer to, in order.
    std::vector<QPoint> moves;
    std::function<void(int, int)> onResize;

private:
    Canvas& image_;
};
