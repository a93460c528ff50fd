/*
 * Converts between the market's byte texts and the strings shown in list cells. The encoding is
 * looked up from ModeFlags on each call, so decoding and encoding agree as long as the market mode
 * stays the same.
 */
#include "dialogs/ListCells.h"

#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"
#include "store/Common.h"

namespace {
LegacyEncoding MarketEncoding() { return LegacyEncodingFor(ModeFlags.ChinaMarket != 0); }

// The reference lists' code width and price width.
constexpr std::size_t kCodeWidth = 9;
constexpr std::size_t kPriceWidth = 8;
} // namespace

QString ShowMarketText(const std::string& bytes)
{
    return DecodeLegacy(bytes.data(), FieldLength(bytes.data(), bytes.size()), MarketEncoding());
}


QString ListCodeText(const std::string& code)
{
    // The empty check guards code[0]; an empty code takes the padded form below.
    if (ModeFlags.ChinaMarket && !code.empty())
        return QString::fromUtf8(MarketLabel(code[0], false)) + QLatin1Char(' ') + ShowMarketText(code.substr(1));
    return ShowMarketText(PadLeft(code, kCodeWidth));
}

QString ListPriceText(const std::string& text, const std::string& code)
{
    // A text of 1234 becomes 12.34, or 1.234 for a China market code starting with 2.
    const bool thousandths = ModeFlags.ChinaMarket && !code.empty() && code[0] == '2';
    const double value = AtoF(text.c_str()) * (thousandths ? 0.001 : 0.01);
    return QString::fromStdString(PadLeft(FormatFixed(value, thousandths ? 3 : 2), kPriceWidth));
}

std::string CellBytes(const QString& text, std::size_t maxBytes)
{
    // Encoding comes before the cut because the limit counts bytes, not characters.
    const QByteArray bytes = EncodeLegacy(text, MarketEncoding());
    return std::string(bytes.constData(), CutLegacy(bytes.constData(), std::size_t(bytes.size()), maxBytes));
}
