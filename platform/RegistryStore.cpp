#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "platform/SettingsFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "Software\霽禾\Ostrand" -> "Software/霽禾/Ostrand", the settings' group form.
QString GroupOf(const QString& keyPath)
{
    QString g = keyPath;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g;
}

} // namespace

QString RegistryStore::FilePath()
{
    return SettingsFolder() + QLatin1Char('/') + QLatin1String(FILE_NAME);
}

RegistryStore::RegistryStore(const QString& keyPath) : group(GroupOf(keyPath)), path(FilePath())
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir dir;
    const bool existed = dir.exists(folder);
    if (!existed) {
        if (!dir.mkpath(folder))
            return;
        // A folder of our own making holds the saved login: owner only.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A change is written to a new file beside the old one and moved over it,
    // under a lock file of the folder: the folder itself must take changes.
    const bool folderWritable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    if (folderWritable && EnsureFile()) {
        open = true;
        return;
    }
    // Settings that can be read are still the user's settings, not a new install.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    open = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    readOnly = open;
    ::close(fd);
}

// Creates the file owner-only when it is missing, and keeps it owner-only;
// false when it can be neither created nor written.
bool RegistryStore::EnsureFile() const
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && (st.st_mode & 0777) != (S_IRUSR | S_IWUSR))
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
}

std::optional<QString> RegistryStore::Read(const QString& name) const
{
    if (!open)
        return std::nullopt;
    // A fresh settings object reads the file again when it changed since the
    // last access, so a value written by another store or process is seen.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    if (!settings.contains(name))
        return std::nullopt;
    const QVariant value = settings.value(name);
    // A hand-edited file may hold an unquoted list ("1,2,3"): read it back as
    // the one text it was meant to be.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool RegistryStore::Write(const QString& name, const QString& text)
{
    if (!open || readOnly || !EnsureFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(name, text);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool RegistryStore::Remove(const QString& name)
{
    if (!open || readOnly || !EnsureFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    if (!settings.contains(name))
        return true;
    settings.remove(name);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}
