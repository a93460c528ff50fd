/*
 * Remembers the value a variable had before its first change and puts it back in the destructor,
 * so a guard must live as long as the test needs its settings.
 */
#pragma once
// Sets or clears environment variables for one test and restores them after.
#include <QByteArray>
#include <map>
#include <string>

#include <QtGlobal>

class EnvGuard {
public:
    ~EnvGuard()
    {
        for (const auto& [name, value] : saved_) {
            if (value.first)
                qputenv(name.c_str(), value.second);
            else
                qunsetenv(name.c_str());
        }
    }
    void Set(const char* name, const char* value)
    {
        Save(name);
        qputenv(name, value);
    }
    void Unset(const char* name)
    {
        Save(name);
        qunsetenv(name);
    }

private:
    void Save(const char* name)
    {
        // Only the first change is saved; a second Set would otherwise record the test's own
        // value. The flag tells unset from empty.
        if (saved_.count(name) == 0)
            saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    }
    std::map<std::string, std::pair<bool, QByteArray>> saved_;
};
