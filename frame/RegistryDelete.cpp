/*
 * Deletes one named value from the INI settings file, counting an absent value as success and
 * returning false when the file is missing or the write fails.
 */
#include "frame/RegistryDelete.h"

#include "platform/RegistryStore.h"

#include <QFileInfo>
#include <QSettings>

bool DeleteRegistryValue(const char* keyPath, const char* name)
{
    const QString path = RegistryStore::FilePath();
    if (!QFileInfo(path).isFile())
        return false;
    // The same file and group layout as RegistryStore, which also goes through QSettings.
    QString group = QString::fromUtf8(keyPath);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    const QString value = QString::fromUtf8(name);
    if (!settings.contains(value))
        return true;
    settings.remove(value);
    settings.endGroup();
    // Writes the change now, so that status() below reports its outcome.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
