#pragma once
// The price label that follows the pointer on the K charts.
#include <QString>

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
