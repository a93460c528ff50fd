#pragma once
// The per-user settings folder: $OSTRAND_CONFIG_DIR when set and not empty,
// else $XDG_CONFIG_HOME/ostrand, else ~/.config/ostrand. The registry store
// and the data-protection key live here. The folder is not created here.
// A relative XDG_CONFIG_HOME is ignored; a relative OSTRAND_CONFIG_DIR is
// taken against the current folder when it is first used, and kept so.
#include <QString>

QString SettingsFolder();
