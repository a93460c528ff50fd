/*
 * Rounds a float price through text, so 12.3f becomes the double 12.3, not 12.30000019.
 */
#include "charts/TickSlot.h"

#include "platform/Numbers.h"

double TickPrice(float price)
{
    const std::string text = FormatFixed(static_cast<double>(price), 3);
    return AtoF(text.c_str(), text.size());
}
