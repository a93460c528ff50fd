#pragma once
// C_REGISTER: the client's only access to its settings store. Each user makes
// a short-lived instance for one key path ("Software\\霽禾\\Ostrand"), reads or
// writes text values, and lets it go. All values are text; flags are "1"/"0",
// and a missing value means the caller's default.
//
// Every read and write goes through to the per-user settings file at once, so
// instances that overlap on the same key (the program key held open while the
// agreement dialog writes the maker key, two markets running at once) never
// lose each other's values.
//
// A key that cannot be opened is told once per instance (the client shows
// "Register 開啟錯誤"); every read then gives none and every write false.
// Settings that can be read but take no change (a read-only settings folder)
// are read as usual; every write gives false, and that is told once per
// settings file.
#include "store/Common.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class RegistryStore;

// What went wrong with the settings store.
enum class SettingsProblem {
    CannotOpen, // the key cannot be opened: nothing is read or written
    ReadOnly,   // the settings are read, but no change reaches the file
};
// Told from the constructor of the C_REGISTER that meets the problem, before
// it returns; folder is the settings folder. The client sets it once at its
// start; with none set nothing is told.
using SettingsProblemNotice = std::function<void(SettingsProblem problem, const QString& folder)>;
void SetSettingsProblemNotice(SettingsProblemNotice notice);

class C_REGISTER {
public:
    // subKey: UTF-8 key path with backslash separators.
    explicit C_REGISTER(const char* subKey);
    ~C_REGISTER();
    C_REGISTER(const C_REGISTER&) = delete;
    C_REGISTER& operator=(const C_REGISTER&) = delete;

    // Grows the value buffer to at least n bytes; its content is lost when it grows.
    void Reserve(std::uint32_t n);
    // Bytes of the stored value with its terminating NUL (UTF-8); 0 when
    // missing or when the key is not open.
    std::uint32_t ValueSize(const char* name);
    // The stored text, NUL-terminated, or nullptr when the value is missing or
    // the key is not open. The text lives in this instance's value buffer and
    // stays valid until the next read on this instance or its destruction.
    const char* ReadString(const char* name);
    // Same as ReadString, as an owned copy.
    std::optional<std::string> ReadText(const char* name);
    // Stores text (UTF-8); true when it reached the settings file.
    bool WriteString(const char* name, const char* text);
    // Removes a value; true when it is gone (also when it was never there).
    bool DeleteValue(const char* name);

    bool IsOpened() const { return opened != 0; }

    // The message shown when a key cannot be opened (never simplified).
    static constexpr const char* OPEN_ERROR_TEXT = "Register 開啟錯誤";
    static constexpr const char* OPEN_ERROR_CAPTION = "Error";
    static constexpr std::uint32_t INITIAL_BUFFER_BYTES = 1000;
    // The warning of settings that cannot be saved (rule G); %1 is the settings folder.
    static constexpr BiText READ_ONLY_TEXT{"設定資料夾無法寫入,設定已讀取,但本次的變更將無法儲存:\n%1",
                                           "设置文件夹无法写入,设置已读取,但本次的变更将无法保存:\n%1"};

private:
    std::unique_ptr<RegistryStore> key;
    std::uint8_t opened = 0;
    std::unique_ptr<char[]> buffer;
    std::uint32_t capacity = 0;
};
