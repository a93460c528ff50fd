#pragma once
// ColorGrid: the 16-colour picker of the settings dialog. Its squares hold the
// first eight and the last eight of the twenty static colours of the default
// system palette, by index, in 8 columns by 2 rows (index 0 top-left, 8 the
// first of the second row). Only a foreground selection exists; the selected
// square carries a frame in a colour that stands out against it.
//
// OnClick runs for the user only: a mouse press on a square, or an arrow key
// that moves the selection. Setting the index from code is silent.
#include "platform/Canvas.h"
#include "platform/Palette.h"

#include <QWidget>
#include <functional>

inline constexpr int COLOR_GRID_COLORS = 16;
inline constexpr int COLOR_GRID_COLUMNS = 8;
inline constexpr int COLOR_GRID_ROWS = 2;

// Square k's colour (TColor, 0x00BBGGRR).
inline constexpr TColor COLOR_GRID_PALETTE[COLOR_GRID_COLORS] = {
    kBlack, kDarkRed, kDarkGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
    kGrey,  kRed,     kGreen,     kYellow, kBlue, kMagenta, kCyan, kWhite,
};

class ColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColorGrid(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foregroundIndex_; }
    // An index outside 0..15 is ignored.
    void SetForegroundIndex(int index);
    TColor ForegroundColor() const { return COLOR_GRID_PALETTE[foregroundIndex_]; }

    // The box of square index (0..15) in the widget's client area; empty outside.
    Rect SquareRect(int index) const;
    // The square under a client point, or -1.
    int SquareAt(int x, int y) const;

    // Draws the grid as it shows at the widget's current size.
    void Render(Canvas& canvas) const;
    // Width of the selection frame in pixels.
    static constexpr int kFrameWidth = 2;

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves the selection as the user did and runs OnClick.
    void UserSelect(int index);
    int foregroundIndex_ = 0;
};

// Black or white, whichever stands out more against the colour.
TColor ContrastingFrameColor(TColor color);
