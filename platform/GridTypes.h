#pragma once
// The plain values a text grid is drawn and set up with, for code that draws
// a grid's cells without the grid widget.

struct GridDrawState {
    bool selected = false; // in the selection: the current cell, or its whole row with RowSelect
    bool focused = false;  // the current cell while the grid has the keyboard focus
    bool fixed = false;    // a fixed row or column
};

struct GridOptions {
    bool FixedVertLine = true;
    bool FixedHorzLine = true;
    bool VertLine = true;
    bool HorzLine = true;
    bool RowSelect = false;         // the whole current row is selected
    bool DrawFocusSelected = false; // the focused cell is drawn highlighted too
    bool ColSizing = false;         // columns are resized by dragging their right edge in a fixed row
};
