#pragma once
// The operations through which a stock window drives each of its page
// engines. Every engine is constructed with its page's view (or table);
// engines that draw no chart keep the chart operations' empty defaults.
#include <cstddef>
#include <cstdint>

class PageEngine {
public:
    virtual ~PageEngine() = default;

    // The window's font size, on every resize; used from the next layout.
    virtual void SetFontSize(std::int32_t size) = 0;
    // Page data of the active page: a copy of the payload (length bytes; a NUL
    // follows it), and the window's current stock code (null when none). The
    // engine drops a payload for another stock or one not in the all-stock table.
    virtual void OnPageData(const char* payload, std::size_t length, const char* filterCode) = 0;
    // Online redraw.
    virtual void Refresh() = 0;
    // Page entered, and before an offline load; false when nothing can be drawn.
    virtual bool Clear() = 0;
    // Offline: the page of code from its cache file.
    virtual void LoadCache(const char* code) = 0;
    // After every request of the page's data.
    virtual void PrepareForRequest() = 0;

    // Chart operations.
    // A pointer move over the page image (fromMouse false when the engine's own
    // drawing re-selects); true when a bar is under x.
    virtual bool OnMouseMove(int /*x*/, int /*y*/, bool /*fromMouse*/) { return false; }
    // One animation frame.
    virtual void Present() {}
    // A cursor key (virtual key code) while the page has the focus.
    virtual void OnKey(std::uint16_t /*key*/) {}
    // A click on the page image.
    virtual void ToggleTracking() {}
};
