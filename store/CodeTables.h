#pragma once
// Stock-code tables shared by everything that handles codes: the Taiwan
// index-futures code map between the server's and the client's form, the
// market class and category a China code carries in its first character,
// the three-decimal price rule, the blank remover of typed codes, the order
// of the all-stock table and the Taiwan exchange's tick truncation.
//
// Each function that depends on the market reads ChinaMarket of the flags it
// is given (the process record by default).
#include <cstddef>
#include <string>

#include "store/Common.h"

// Taiwan market: a server index-futures code ("7000".."7003B", also "7000 "
// with one trailing blank, letters in any case) becomes its internal code
// ("A000".."A011") in place; any other code stays. China market: nothing.
// size is the capacity of code in bytes; a code without a NUL inside it, or
// a buffer too small for the result, is left unchanged.
void ServerToInternalCode(char* code, std::size_t size, const MODE_FLAGS& flags);
// Taiwan market: an internal code ("A000".."A011", any case) becomes its
// server code (the plain rows without the blank) in place. The result can be
// one byte longer than the input ("A001" -> "7000A"): size must allow it.
void InternalToServerCode(char* code, std::size_t size, const MODE_FLAGS& flags);
inline void ServerToInternalCode(char* code, std::size_t size) { ServerToInternalCode(code, size, ModeFlags); }
inline void InternalToServerCode(char* code, std::size_t size) { InternalToServerCode(code, size, ModeFlags); }
template <std::size_t N> void ServerToInternalCode(char (&code)[N]) { ServerToInternalCode(code, N, ModeFlags); }
template <std::size_t N> void InternalToServerCode(char (&code)[N]) { InternalToServerCode(code, N, ModeFlags); }
void ServerToInternalCode(std::string& code, const MODE_FLAGS& flags = ModeFlags);
void InternalToServerCode(std::string& code, const MODE_FLAGS& flags = ModeFlags);

// Deletes every blank from the first n characters of text and drops the rest;
// n of REMOVE_BLANKS_LIMIT or more leaves the text as it is. Callers pass the
// text's length; a larger n stops at the text's NUL. Returns text.
constexpr int REMOVE_BLANKS_LIMIT = 200;
char* RemoveBlanks(char* text, int n);

// China-market class of a code's first character (taken as an unsigned byte):
// 0 Shanghai ('0'..'7'), 1 Shenzhen ('P'..'W'), 2 the third market ('p'..'w'),
// -1 for any other character or an empty/null code.
int MarketOfCode(const char* code);
// Category 0..7 of the first character within its market, -1 without a market.
int CategoryOfCode(const char* code);

// The market word of a class character ("沪", "深", "创"), followed by its
// category label ("指数".."其他") when withCategory is set, as UTF-8 text in
// ModeFlags.MarketLabelText; the empty text for a character of no class.
// The text is a source literal: build shown lines as QString from it and the
// decoded name, never by pasting it next to legacy (GB2312) bytes.
// Does not look at ChinaMarket.
const char* MarketLabel(char classChar, bool withCategory);

// Prices of this code are shown with three decimals: China market only, for
// Shanghai B shares and repos and for funds of every market.
bool HasThreeDecimals(const char* code, const MODE_FLAGS& flags);
inline bool HasThreeDecimals(const char* code) { return HasThreeDecimals(code, ModeFlags); }

// Order of two records by code: the first differing byte decides (unsigned),
// a text that is a prefix of the other comes first. Negative, 0 or positive.
int CompareStockEntries(const STOCK_ENTRY& a, const STOCK_ENTRY& b);
// The same order as a strict "less than", for std::sort.
inline bool StockEntryLess(const STOCK_ENTRY& a, const STOCK_ENTRY& b) { return CompareStockEntries(a, b) < 0; }

// Truncates a Taiwan price down to the exchange's tick: 1 from 150, 0.5 from
// 50, 0.1 from 15, 0.05 from 5, else 0.01 (zero and negative prices too).
// Never rounds up. Not for China prices or index futures: each caller decides.
double RoundToTick(double price);
