#pragma once
// A view or table that an engine holds and whose window may be gone before
// the engine: it tests true only while the window is there (the view's
// Present()). A handle without a view tests false.
template <class View> class Watched {
public:
    Watched() = default;
    explicit Watched(View* view) : view_(view) {}
    explicit operator bool() const { return view_ != nullptr && view_->Present(); }
    View* operator->() const { return view_; }
    // The view whether or not its window is there (null without one).
    View* get() const { return view_; }

private:
    View* view_ = nullptr;
};
