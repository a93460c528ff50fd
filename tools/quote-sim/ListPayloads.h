#pragma once
// list payload builders
//
// The inflated payloads of the simulator's list replies and the tail of its
// login answer, one function per list. The server calls only these, so a
// richer list format replaces a function here and nothing else.
// Texts are in the market's bytes; codes in the server's form.
#include "tools/quote-sim/SimMarket.h"

#include <string>
#include <vector>

// Reply 3 (answer to 27): "code name;" per stock, in the market's order.
std::string SimAllStockPayload(const SimMarket& market);

// The login answer after its first ";": "newestVersion;code;code;...;".
std::string SimLoginTail(const std::string& newestVersion, const std::vector<std::string>& userCodes);

// Reply 4 (pushed after the all-stock list) and reply 7 (answer to 31):
// records "code,name,rank,energy,retail,real,large,main;" - the strongest 30
// by energy first (energy 0 or more, best first), then the weakest 30
// (negative energy, weakest last). The day list starts with a sub-header
// record of eight cells (the day, then the words of the columns).
std::string SimDayEnergyPayload(const SimMarket& market);
std::string SimRealEnergyPayload(const SimMarket& market);

// Reply 8 (answer to 32): "side,code,name,open,high,low,close;" with prices as
// integer hundredths; sides 1 and 2 put the record into the buy list, 0 and
// -1 into the sell list.
std::string SimBuySellPayload(const SimMarket& market);

// Replies 10 and 11 (answers to 34 and 35): "code,name,amount,rate;" rows.
std::string SimGainMoneyPayload(const SimMarket& market);
std::string SimGainPercentPayload(const SimMarket& market);

// Reply 15 (answers to 36): a header record, then "code,class;" with the class
// 1 to 4. The realtime list carries "REAL" in its header; the after-close
// list carries it nowhere.
std::string SimPickPayload(const SimMarket& market, bool realtime);
