#pragma once
#include <functional>

// The user's default language identifier, as the market choice reads it:
// 2052 (simplified Chinese, China) for a zh_CN locale, taken from LC_ALL,
// then LC_MESSAGES, then LANG (the first one set and non-empty); 1028
// (traditional Chinese) for any other zh locale and 1033 otherwise.
constexpr unsigned LANG_ID_ZH_CN = 2052;
constexpr unsigned LANG_ID_ZH_TW = 1028;
constexpr unsigned LANG_ID_EN_US = 1033;

unsigned UserDefaultLanguage();
// The rule on a locale name such as "zh_CN.UTF-8"; used by UserDefaultLanguage.
unsigned LanguageOfLocaleName(const char* name);

// Replaces where UserDefaultLanguage comes from (a render of the forms in
// one language, a test); an empty function restores the environment.
void SetUserLanguageSource(std::function<unsigned()> source);
