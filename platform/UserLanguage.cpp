#include "platform/UserLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {
std::function<unsigned()>& LanguageSource()
{
    static std::function<unsigned()> source;
    return source;
}
} // namespace

unsigned LanguageOfLocaleName(const char* name)
{
    if (name == nullptr)
        return LANG_ID_EN_US;
    // "zh_CN", "zh_CN.UTF-8", "zh_CN.GB2312@...": language zh, territory CN.
    if (std::strncmp(name, "zh_CN", 5) == 0 && (name[5] == '\0' || name[5] == '.' || name[5] == '@'))
        return LANG_ID_ZH_CN;
    // zh_CN was matched above, so zh_TW.UTF-8 or bare zh lands here; checking the third character
    // keeps a code like zha out.
    if (std::strncmp(name, "zh", 2) == 0 && (name[2] == '\0' || name[2] == '_' || name[2] == '.' || name[2] == '@'))
        return LANG_ID_ZH_TW;
    return LANG_ID_EN_US;
}

unsigned UserDefaultLanguage()
{
    if (LanguageSource())
        return LanguageSource()();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return LanguageOfLocaleName(value);
    }
    return LANG_ID_EN_US;
}

void SetUserLanguageSource(std::function<unsigned()> source) { LanguageSource() = std::move(source); }
