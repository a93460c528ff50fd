#pragma once
// What the start of the process decides from the user's default language and
// the start arguments: the market, the simplified-texts flag and the name of
// the single-instance mutex. The two rules differ on purpose:
//   market:  the language first (2052: China), then every argument "CHINA" or
//            "TAIWAN" in order, compared without regard to case; the last wins.
//   mutex:   the language and the first argument alone.
#include <string>
#include <vector>

#include "store/Common.h"

inline constexpr const char* MUTEX_NAME_TAIWAN = "PELVAROUSER";
inline constexpr const char* MUTEX_NAME_CHINA = "CPELVAROUSER";
inline constexpr const char* ARG_CHINA = "CHINA";
inline constexpr const char* ARG_TAIWAN = "TAIWAN";

struct StartupChoice {
    bool chinaMarket = false;
    bool gbTexts = false;             // the language alone; no argument clears it
    const char* mutexName = MUTEX_NAME_TAIWAN;
};

// arguments: the start arguments after the program name, in order.
StartupChoice ChooseStartup(int language, const std::vector<std::string>& arguments);
// The market alone, by the rule above.
bool ChooseChinaMarket(int language, const std::vector<std::string>& arguments);
// The mutex name alone, by the rule above.
const char* ChooseMutexName(int language, const std::vector<std::string>& arguments);
// Writes ChinaMarket and GbTexts of the mode record. GbTexts is only ever set.
void ApplyStartupChoice(const StartupChoice& choice, MODE_FLAGS& flags);

// The user-interface font face of a market.
inline constexpr const char* FONT_NAME_CHINA = "宋体";
inline constexpr const char* FONT_NAME_TAIWAN = "細明體";
