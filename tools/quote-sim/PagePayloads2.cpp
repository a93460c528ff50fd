// page payload builders, second set
#include "tools/quote-sim/PagePayloads2.h"

#include "tools/quote-sim/SimMarket.h"

namespace {

// The first ';'-ended token of a request text.
std::string FirstToken(const std::string& text) { return text.substr(0, text.find(';')); }

} // namespace

std::string SimStockMsgPayload(const SimMarket& market, const std::string& requestText)
{
    // A request without ';' is looked up whole, because FirstToken then returns the entire text.
    const SimStock* stock = market.Find(FirstToken(requestText));
    if (stock == nullptr)
        return {};
    return SimStockMsgText(stock->code, stock->name, stock->basePrice, market.Seed(), market.China());
}

std::string SimTickPayload(const SimMarket& market, const std::string& requestText)
{
    const SimStock* stock = market.Find(FirstToken(requestText));
    if (stock == nullptr)
        return {};
    return SimTickText(stock->code, stock->basePrice, market.Seed(), static_cast<std::int32_t>(SimMarket::kLastTradingDay));
}

std::string SimQuotePayload(const SimMarket& market, const std::string& requestText, int step)
{
    // The window number comes first; the codes follow, each ended by ';'.
    std::size_t pos = requestText.find(';');
    // Without a ';' there is a window number at most, and no code to answer.
    if (pos == std::string::npos)
        return {};
    ++pos;
    std::string out;
    while (pos < requestText.size()) {
        std::size_t end = requestText.find(';', pos);
        // The last code may lack its ';': in "1;A;B" the token B runs from 4 to the size 5, and
        // pos = 6 then ends the loop.
        if (end == std::string::npos)
            end = requestText.size();
        // An unknown code adds nothing, while a repeated one yields its record again.
        if (const SimStock* stock = market.Find(requestText.substr(pos, end - pos)))
            out += SimQuoteRecordText(stock->code, stock->basePrice, market.Seed(), step);
        pos = end + 1;
    }
    return out;
}

// n goes out as a signed 16-bit count, so it must stay within 0 to 32767; 32768 would be sent as a
// negative count.
std::string SimWeightPayload(const SimMarket& market, int n)
{
    return SimWeightPacketBytes(market.Seed(), n, static_cast<std::int32_t>(SimMarket::kLastTradingDay));
}
