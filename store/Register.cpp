/*
 * Gives access to the text values under one settings key through RegistryStore, and reports
 * trouble through a single process-wide notice. The constructor opens the key and sets opened,
 * which every read, write and removal tests first, so an unopened key fails quietly from then on.
 * Since the constructors alone call the notice, it has to be set before the first instance is
 * made. Reads share one buffer per instance: ReadString overwrites the text it returned before,
 * while ReadText hands out a copy.
 */
#include "store/Register.h"

#include <QFileInfo>
#include <QSet>

#include <cstring>
#include <utility>

#include "platform/RegistryStore.h"

namespace {

SettingsProblemNotice& ProblemNotice()
{
    static SettingsProblemNotice notice;
    return notice;
}

void Tell(SettingsProblem problem, const QString& file)
{
    // Calling an empty std::function throws, so an unset notice is tested for first.
    if (ProblemNotice())
        ProblemNotice()(problem, QFileInfo(file).absolutePath());
}

} // namespace

void SetSettingsProblemNotice(SettingsProblemNotice notice)
{
    ProblemNotice() = std::move(notice);
}

C_REGISTER::C_REGISTER(const char* subKey)
    : key(std::make_unique<RegistryStore>(QString::fromUtf8(subKey != nullptr ? subKey : "")))
{
    Reserve(INITIAL_BUFFER_BYTES);
    if (key->IsOpen()) {
        opened = 1;
        if (key->IsReadOnly()) {
            // Every key of the session opens the same file: one warning for it.
            static QSet<QString> warned;
            const QString file = RegistryStore::FilePath();
            if (!warned.contains(file)) {
                warned.insert(file);
                Tell(SettingsProblem::ReadOnly, file);
            }
        }
        return;
    }
    // Told once per instance; reads then give none and writes false.
    Tell(SettingsProblem::CannotOpen, RegistryStore::FilePath());
}

// Every write already reached the file; nothing is left to flush.
C_REGISTER::~C_REGISTER() = default;

void C_REGISTER::Reserve(std::uint32_t n)
{
    // The buffer test matters after a failed allocation: capacity then still holds the old size
    // while buffer is already null.
    if (capacity >= n && buffer)
        return;
    buffer.reset();
    buffer = std::make_unique<char[]>(n);
    capacity = n;
}

std::uint32_t C_REGISTER::ValueSize(const char* name)
{
    if (opened == 0 || name == nullptr)
        return 0;
    const std::optional<QString> value = key->Read(QString::fromUtf8(name));
    if (!value)
        return 0;
    // The NUL makes a stored empty text count 1, so it differs from the 0 of a missing value.
    // Sizes are UTF-8 bytes, not characters: "宋体" gives 3 + 3 + 1 = 7.
    return static_cast<std::uint32_t>(value->toUtf8().size()) + 1;
}

const char* C_REGISTER::ReadString(const char* name)
{
    if (opened == 0 || name == nullptr)
        return nullptr;
    const std::optional<QString> value = key->Read(QString::fromUtf8(name));
    if (!value)
        return nullptr;
    const QByteArray bytes = value->toUtf8();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    Reserve(size + 1);
    std::memcpy(buffer.get(), bytes.constData(), size);
    buffer[size] = '\0';
    return buffer.get();
}

std::optional<std::string> C_REGISTER::ReadText(const char* name)
{
    const char* text = ReadString(name);
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

bool C_REGISTER::WriteString(const char* name, const char* text)
{
    if (opened == 0 || name == nullptr || text == nullptr)
        return false;
    return key->Write(QString::fromUtf8(name), QString::fromUtf8(text));
}

bool C_REGISTER::DeleteValue(const char* name)
{
    if (opened == 0 || name == nullptr)
        return false;
    return key->Remove(QString::fromUtf8(name));
}
