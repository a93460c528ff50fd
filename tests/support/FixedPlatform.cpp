/*
 * Installs sources that hold their own copy of the answer, so the caller's arguments may go away;
 * an empty function removes the override.
 */
#include "support/FixedPlatform.h"

#include "platform/Monitors.h"
#include "platform/UserLanguage.h"

void SetUserLanguageForTests(unsigned languageId)
{
    if (languageId == 0)
        SetUserLanguageSource({});
    else
        SetUserLanguageSource([languageId] { return languageId; });
}

void SetMonitorsForTests(const QVector<QRect>& monitors)
{
    if (monitors.isEmpty())
        SetMonitorSource({});
    else
        SetMonitorSource([monitors] { return monitors; });
}
