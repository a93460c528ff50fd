#pragma once
// A test environment on a fixed desktop: the user language is Traditional
// Chinese and there is one 1280 x 1024 monitor, whatever the machine has; the
// real ones are back when the environment ends.
#include "platform/UserLanguage.h"
#include "support/FixedPlatform.h"
#include "support/TestEnvironment.h"

#include <QRect>

class FixedDesktopEnvironment : public TestEnvironment {
public:
    FixedDesktopEnvironment()
    {
        SetUserLanguageForTests(LANG_ID_ZH_TW);
        SetMonitorsForTests({QRect(0, 0, 1280, 1024)});
    }
    ~FixedDesktopEnvironment() override
    {
        SetUserLanguageForTests(0);
        SetMonitorsForTests({});
    }
};
