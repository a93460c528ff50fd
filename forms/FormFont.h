#pragma once
// The user-interface font every form applies: the market's face at 9 points,
// fixed pitch, mapped to an installed CJK face where the named one is missing.
#include "store/Common.h"

#include <QFont>

QFont FormFont(const MODE_FLAGS& flags, int points = 9);
// Applies FormFont to a widget and everything under it.
class QWidget;
void ApplyFormFont(QWidget* form, const MODE_FLAGS& flags, int points = 9);
