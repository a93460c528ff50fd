#pragma once
// The price label that follows the pointer on the K charts.
#include <QString>

#include "charts/KCharFrameInfo.h"
#include "platform/Canvas.h"

// Top-left of the label for the pointer at (px, py): 16 px right of it, or to
// its left when the label would pass the plot's right edge (plotLeft +
// plotWidth), and above it when it would reach the price area's bottom
// (plotTop + priceHeight).
Point PriceLabelPosition(int px, int py, Size label, int plotLeft, int plotWidth, int plotTop, int priceHeight);

// Taiwan: "%.2f" of the tick-truncated price, except for the index futures,
// whose names begin with 台指, 小指, 金融 or 電子 (first four bytes, Big5).
// China market and those futures: "%.3f" when threeDecimals, else "%.2f".
QString PriceLabelText(double price, bool china, const char* nameBytes, bool threeDecimals);

// The label text, opaque black on yellow, 1 px inside its box at `at` of
// frame.labelSize, and cut at the box: a text as wide as the label (a
// five-digit price) never reaches beyond what the box covers. With within,
// the label is cut at that box too, and the canvas is left clipped to it
// (a frame redrawn box by box); without, the canvas is left unclipped.
void DrawPriceLabel(Canvas& canvas, Point at, Size box, const QString& text, const Rect* within = nullptr);

// Moves the label on a canvas that is not drawn anew between moves: the
// background under the old label (kept in frame.saveCanvas) comes back
// unless priceLineAbsent, the background under the new box is kept, and the
// label is drawn there; labelRect is the new box.
void MovePriceLabel(Canvas& canvas, K_CHAR_FRAME_INFO& frame, Point at, const QString& text);
