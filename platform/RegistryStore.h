#pragma once
// The settings store that stands in for the registry: one per-user INI file,
// "registry.ini", readable and writable by its owner only (mode 0600). A key
// path such as "Software\\霽禾\\Ostrand" is a group, a value name is a key.
//
// The file lives in SettingsFolder() ($OSTRAND_CONFIG_DIR, else
// $XDG_CONFIG_HOME/ostrand, else ~/.config/ostrand). The store never lives in a machine-wide place: it
// holds the user's saved login.
//
// Nothing is kept between calls: every Read goes to the file and every Write
// reaches it before returning (merged per value under the file's lock), so two
// stores open on the same key, in one process or in two, never lose each
// other's values.
#include <QString>
#include <optional>

class RegistryStore {
public:
    // keyPath: backslash-separated key path. The store counts as open when its
    // folder exists or could be created and its file could be created or
    // written, or, read-only, when the file is there and readable but it or
    // its folder takes no change (a read-only folder or file system).
    explicit RegistryStore(const QString& keyPath);

    bool IsOpen() const { return open; }
    // Open for reading only: every Write and Remove gives false.
    bool IsReadOnly() const { return readOnly; }
    // The text of a value, or none when it is missing (an empty value is "").
    std::optional<QString> Read(const QString& name) const;
    // True when the value reached the file.
    bool Write(const QString& name, const QString& text);
    // True when the value is gone from the file (also when it was never there).
    bool Remove(const QString& name);

    // The store's file under the current environment.
    static QString FilePath();
    static constexpr const char* FILE_NAME = "registry.ini";
    static constexpr const char* FOLDER_VARIABLE = "OSTRAND_CONFIG_DIR";

private:
    bool EnsureFile() const;

    QString group;
    QString path;
    bool open = false;
    bool readOnly = false;
};
