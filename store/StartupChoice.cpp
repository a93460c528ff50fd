/*
 * Derives the market, the simplified-texts flag and the mutex name from a language number and the
 * start arguments. ChooseStartup gathers the three results without touching the mode record;
 * ApplyStartupChoice then writes the first two into it, and the mutex name stays in the choice for
 * the caller.
 */
#include "store/StartupChoice.h"

namespace {

// Start arguments are compared without regard to case (ASCII letters).
bool IsWord(const std::string& argument, const char* word)
{
    // Only the argument's letters are raised to capitals, so word itself must be given in
    // capitals.
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= argument.size())
            return false;
        char c = argument[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    // A longer argument such as "CHINA1" matches the whole word but fails here.
    return i == argument.size();
}

} // namespace

bool ChooseChinaMarket(int language, const std::vector<std::string>& arguments)
{
    bool china = language == LANGUAGE_SIMPLIFIED_CHINESE;
    for (const std::string& argument : arguments) {
        if (IsWord(argument, ARG_CHINA))
            china = true;
        else if (IsWord(argument, ARG_TAIWAN))
            china = false;
    }
    return china;
}

// With language 2052 and the arguments "x", "TAIWAN" this gives MUTEX_NAME_CHINA, although
// ChooseChinaMarket returns false for the same input.
const char* ChooseMutexName(int language, const std::vector<std::string>& arguments)
{
    const std::string none;
    const std::string& first = arguments.empty() ? none : arguments.front();
    if (language == LANGUAGE_SIMPLIFIED_CHINESE)
        return IsWord(first, ARG_TAIWAN) ? MUTEX_NAME_TAIWAN : MUTEX_NAME_CHINA;
    return IsWord(first, ARG_CHINA) ? MUTEX_NAME_CHINA : MUTEX_NAME_TAIWAN;
}

StartupChoice ChooseStartup(int language, const std::vector<std::string>& arguments)
{
    StartupChoice choice;
    choice.chinaMarket = ChooseChinaMarket(language, arguments);
    choice.gbTexts = language == LANGUAGE_SIMPLIFIED_CHINESE;
    choice.mutexName = ChooseMutexName(language, arguments);
    return choice;
}

void ApplyStartupChoice(const StartupChoice& choice, MODE_FLAGS& flags)
{
    flags.ChinaMarket = choice.chinaMarket ? 1 : 0;
    if (choice.gbTexts)
        flags.GbTexts = 1;
}
