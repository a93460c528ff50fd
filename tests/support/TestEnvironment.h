#pragma once
// The environment of one test, all of it put back when the test ends: a
// settings folder and a data folder in a temporary folder of the test's own
// (the settings folder as OSTRAND_CONFIG_DIR; neither exists until the program
// or the test makes it), a cleared mode record, the working folder, and any
// environment variable the test sets or clears. It needs no window system;
// support/DesktopEnvironment.h adds a fixed desktop.
#include "store/Common.h"
#include "store/Register.h"
#include "support/EnvironmentVariables.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

class TestEnvironment {
public:
    TestEnvironment()
        : root_(QDir::tempPath() + QStringLiteral("/ost-test-XXXXXX")), savedCwd_(QDir::currentPath()),
          savedFlags_(ModeFlags)
    {
        variables_.Set("OSTRAND_CONFIG_DIR", QFile::encodeName(ConfigDir()));
        ModeFlags = MODE_FLAGS{};
    }
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;
    virtual ~TestEnvironment()
    {
        RestoreWorkingDir();
        ModeFlags = savedFlags_;
    }

    QString Root() const { return root_.path(); }
    QString ConfigDir() const { return root_.path() + QStringLiteral("/config"); }
    QString DataDir() const { return root_.path() + QStringLiteral("/data"); }
    // The data folder, made if it is missing, for code that takes a plain path.
    std::string MadeDataPath() const
    {
        QDir().mkpath(DataDir());
        return DataDir().toStdString();
    }
    // Makes the data folder and makes it the working folder, as the program does.
    bool EnterDataDir() const { return QDir().mkpath(DataDir()) && QDir::setCurrent(DataDir()); }
    // Back to the working folder the test started in.
    bool RestoreWorkingDir() const { return QDir::setCurrent(savedCwd_); }
    EnvironmentVariables& Variables() { return variables_; }

    // Values of the settings store.
    static void Write(const char* key, const char* name, const char* value)
    {
        C_REGISTER k(key);
        k.WriteString(name, value);
    }
    static std::optional<std::string> Read(const char* key, const char* name)
    {
        C_REGISTER k(key);
        return k.ReadText(name);
    }
    // Stores the data folder, so that the first-run wizard does not run.
    void SkipWizard()
    {
        QDir().mkpath(DataDir());
        Write(REG_KEY_PROGRAM, "WorkDir", DataDir().toUtf8().constData());
    }

private:
    QTemporaryDir root_;
    QString savedCwd_;
    MODE_FLAGS savedFlags_;
    EnvironmentVariables variables_;
};
