/*
 * Builds one process-wide object on first use, holding the offscreen application, the settings and
 * data environment and the dialog answers. FuzzSetUp and FuzzDataDir both go through Process(), so
 * whichever is called first does the building. The other helpers replace files, empty the data
 * folder, run events and answer stock lookups.
 */
#include "FuzzSupport.h"

#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/UserLanguage.h"
#include "store/Common.h"
#include "support/EventLoopWait.h"
#include "support/FixedPlatform.h"
#include "support/ModalAnswers.h"
#include "support/DesktopEnvironment.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

struct FuzzProcess {
    FuzzProcess()
    {
        // Must be set before QApplication reads it; the final 0 keeps a platform the environment
        // already names.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        // On Unix QApplication takes over the environment's locale, so the number format is reset
        // after it.
        std::setlocale(LC_NUMERIC, "C");
        env = new FixedDesktopEnvironment;
        dataDir = env->MadeDataPath();
        env->EnterDataDir();
        // Dialogs are never modal here: a fuzz input must not wait for a user.
        answers = new ModalAnswers;
        answers->recording = false;
    }
    ~FuzzProcess()
    {
        delete answers;
        delete env;
    }

    QApplication* app = nullptr; // lives as long as the process
    TestEnvironment* env = nullptr;
    ModalAnswers* answers = nullptr;
    std::string dataDir;
};

FuzzProcess& Process()
{
    static FuzzProcess p;
    return p;
}

} // namespace

void FuzzSetUp() { Process(); }

const std::string& FuzzDataDir() { return Process().dataDir; }

void FuzzWriteFile(const std::string& path, const std::string& bytes)
{
    const QString p = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void FuzzClearDataDir()
{
    QDir dir(QString::fromStdString(FuzzDataDir()));
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link to a folder is removed as a link; the folder it points to keeps its contents.
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
    QDir::setCurrent(QString::fromStdString(FuzzDataDir()));
}

void FuzzPumpEvents() { PumpEvents(3); }

bool FuzzFindStock(const char* code, char name[16])
{
    if (code == nullptr || code[0] == '\0')
        return false;
    std::memset(name, 0, 16);
    std::memcpy(name, "FUZZ", 4);
    return true;
}
