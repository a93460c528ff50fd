/*
 * Set and Unset both go through Save before they touch the environment, and the destructor replays
 * what Save recorded.
 */
#pragma once
// Environment variables that a test sets or clears, each put back as it was
// when the object ends.
#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <string>
#include <utility>

class EnvironmentVariables {
public:
    EnvironmentVariables() = default;
    EnvironmentVariables(const EnvironmentVariables&) = delete;
    EnvironmentVariables& operator=(const EnvironmentVariables&) = delete;
    ~EnvironmentVariables()
    {
        // The flag tells a variable that was unset from one that was set but empty.
        for (const auto& [name, value] : saved_) {
            if (value.first)
                qputenv(name.c_str(), value.second);
            else
                qunsetenv(name.c_str());
        }
    }
    void Set(const char* name, const QByteArray& value)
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
        // Only the first change is recorded: after Set to "1" and then "2", the value from before
        // "1" is kept.
        if (saved_.count(name) == 0)
            saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    }
    std::map<std::string, std::pair<bool, QByteArray>> saved_;
};
