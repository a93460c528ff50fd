#pragma once
// The view that shows a page's image, as a page engine sees it: its size and
// whether it is shown, the least height it keeps, the system pointer over it
// and its resizes. The engine draws on Image() and gives the image the view's
// size in its own layout step. A view whose window is gone reads as absent
// (Present false); the engines then fall back to the image's own size.
#include <functional>

class Canvas;

class PageView {
public:
    virtual ~PageView() = default;

    // The image the page draws on; it outlives the view's window only as far as the view says.
    virtual Canvas& Image() = 0;
    // False once the window that shows the image is gone.
    virtual bool Present() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Shown() const = 0;
    // Gives the image this size, keeping the pixels of the overlap.
    virtual void SizeImage(int width, int height) = 0;
    virtual int MinimumHeight() const = 0;
    virtual void SetMinimumHeight(int height) = 0;
    // Moves the system pointer to a point of the image, where the platform allows it.
    virtual void MovePointerTo(int x, int y) = 0;
    // Called with the new size after every resize of the view; an empty function stops the calls.
    virtual void SetOnResize(std::function<void(int width, int height)> onResize) = 0;
};
