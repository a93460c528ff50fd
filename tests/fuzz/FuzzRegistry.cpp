// The settings values the client parses, as a damaged or hand-edited store
// holds them, each followed through to what reads it. The input reaches the
// program the way such a store does: through the settings file itself, the
// value's bytes written raw into its line (not quoted or escaped as the store
// writes them), so that the file's parser sees every byte before the reader.
#include "FuzzSupport.h"

#include "charts/ChartColors.h"
#include "dialogs/AP_SetUp.h"
#include "dialogs/QuoteColumns.h"
#include "frame/LoginChecks.h"
#include "frame/RegistryKeys.h"
#include "link/LinkSettings.h"
#include "link/W_TCP_Client.h"
#include "platform/RegistryStore.h"
#include "store/Common.h"
#include "store/DataFolder.h"
#include "store/Register.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Registry strings end at their first NUL.
std::string Text(const std::string& field) { return field.substr(0, field.find('\0')); }

// A fresh settings file holding, under key, each value's raw bytes as the
// whole text after "name=" (an empty one: the value is missing). The store
// lays the file out itself around a mark, which the raw bytes then replace.
void WriteRawValues(const char* key, const std::vector<std::pair<const char*, std::string>>& values)
{
    const QString path = RegistryStore::FilePath();
    QFile::remove(path);
    std::vector<std::string> marks;
    {
        C_REGISTER k(key);
        for (std::size_t i = 0; i < values.size(); ++i) {
            marks.push_back("FuzzRawValueMark" + std::to_string(i));
            if (!values[i].second.empty())
                k.WriteString(values[i].first, marks.back().c_str());
        }
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return;
    std::string file = in.readAll().toStdString();
    in.close();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t at = file.find(marks[i]);
        if (at != std::string::npos)
            file.replace(at, marks[i].size(), values[i].second);
    }
    FuzzWriteFile(path.toStdString(), file);
}

// The folders a stored data folder names are made and entered in a root of
// this process's own: an absolute folder is cleaned (no ".." climbs out of
// the root) and hung below it; any other text stays as it is, and is refused
// before anything is touched. The root holds one plain file, "file", so that
// a folder through a file can be named.
QString WorkRoot()
{
    static const QString root = QFileInfo(QString::fromStdString(FuzzDataDir())).path() + QStringLiteral("/workroot");
    return root;
}

QString InsideWorkRoot(const QString& stored)
{
    if (!QDir::isAbsolutePath(stored))
        return stored;
    return WorkRoot() + QDir::cleanPath(stored);
}

void ResetWorkRoot()
{
    QDir(WorkRoot()).removeRecursively();
    QDir().mkpath(WorkRoot());
    FuzzWriteFile((WorkRoot() + QStringLiteral("/file")).toStdString(), "x");
}

// Every attempt of the rotation in both markets, resolved without a lookup.
void Rotate(const LinkSettings& settings)
{
    W_TCP_Client tcp([](const char*, std::uint32_t*) { return false; });
    for (bool china : {false, true})
        for (std::uint16_t attempt = 0; attempt < ROTATION_ATTEMPTS; ++attempt) {
            const std::string target = ServerTarget(attempt, china, settings);
            std::uint32_t address = 0;
            std::uint16_t port = 0;
            tcp.Resolve(target.c_str(), &address, &port);
        }
}

TUserSetup& Setup()
{
    // Never destroyed: widgets must not outlive the application at exit.
    static TUserSetup* setup = new TUserSetup(ChartColors);
    return *setup;
}

} // namespace

int FuzzRegistryValue(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    ModeFlags = MODE_FLAGS{};
    FuzzInput in(data, size);
    switch (which) {
    case 0: { // a chart colour, then the day page drawn with it
        const int k = in.Byte() % CHART_COLOR_COUNT;
        WriteRawValues(REG_KEY_SETUP, {{CHART_COLOR_NAMES[k], in.Rest()}});
        Setup().LoadSettings();
        Setup().FormShow();
        Setup().GetColors(ChartColors);
        FuzzDrawPage(2); // the day page
        break;
    }
    case 1: // the quote columns, then the quote table laid out by them
        WriteRawValues(REG_KEY_SETUP, {{QUOTE_ITEM_VALUE, in.Rest()}});
        Setup().LoadSettings();
        Setup().FormShow();
        FuzzDrawPage(0);
        break;
    case 2: // the record page's method
        WriteRawValues(REG_KEY_SETUP, {{"GainCalcMode", in.Rest()}});
        FuzzDrawPage(6);
        break;
    case 3: { // the data folder: shown by the settings dialog, checked and entered as the start does
        WriteRawValues(PROGRAM_KEY, {{WORK_DIR_VALUE, in.Rest()}});
        Setup().FormShow();
        ResetWorkRoot();
        if (const auto stored = C_REGISTER(PROGRAM_KEY).ReadText(WORK_DIR_VALUE)) {
            const QString folder = InsideWorkRoot(QString::fromUtf8(stored->c_str()));
            const FolderProblem problem = CheckDataFolder(folder);
            // A folder the check lets through is one that entering takes.
            if (!EnterDataFolder(folder) && problem == FolderProblem::None)
                __builtin_trap();
        }
        QDir::setCurrent(QString::fromStdString(FuzzDataDir()));
        break;
    }
    case 4: { // the four server values
        std::vector<std::pair<const char*, std::string>> values;
        for (const char* name : {"FirstServer", "SecondServer", "FirstPort", "SecondPort"})
            values.emplace_back(name, in.Field());
        WriteRawValues(LINK_SETTINGS_KEY, values);
        Rotate(LoadLinkSettings());
        break;
    }
    case 5: { // the host override of the environment
        LinkSettings settings;
        ApplyServerHostOverride(Text(in.Rest()).c_str(), settings);
        Rotate(settings);
        break;
    }
    default: break;
    }
    return 0;
}
