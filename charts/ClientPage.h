#pragma once
// The pages of a stock window, in tab order.
enum class ClientPage { Quote, Tick, DayK, Min20K, Min10K, Msg, Trading };
inline constexpr int CLIENT_PAGE_COUNT = 7;
