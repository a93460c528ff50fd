#pragma once
// Cell texts of the list dialogs. Payload texts stay in the market's bytes
// until they are shown; padding is counted in bytes, as the lists' fixed-pitch
// columns expect.
#include "platform/Numbers.h"

#include <QString>
#include <string>

// The market's bytes as shown text.
QString ShowMarketText(const std::string& bytes);
// A code as the reference lists show it: "%9s", or in the China market the
// market word, a blank and the code from its second character.
QString ListCodeText(const std::string& code);
// A price sent in hundredths ("%8.2f"); in the China market a code whose
// first character is "2" is sent in thousandths ("%8.3f").
QString ListPriceText(const std::string& text, const std::string& code);
// The legacy bytes of a shown text, cut to maxBytes.
std::string CellBytes(const QString& text, std::size_t maxBytes);
