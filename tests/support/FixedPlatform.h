#pragma once
// Fixed answers from the platform for tests, set through the platform's own
// replaceable sources.
#include <QRect>
#include <QVector>

// A fixed user language; 0 restores the environment.
void SetUserLanguageForTests(unsigned languageId);
// A fixed list of monitors; an empty list restores the real screens.
void SetMonitorsForTests(const QVector<QRect>& monitors);
