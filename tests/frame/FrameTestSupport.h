#pragma once
// Shared helpers of the frame tests: a temporary settings folder, a clean
// mode record, and a scripted answerer for message boxes and modal dialogs.
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/UserLanguage.h"
#include "store/Common.h"
#include "store/Register.h"
#include "support/EventLoopWait.h"
#include "support/FixedPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers every modal dialog by a script, in order; a dialog without a
// script entry is cancelled. Message boxes are recorded and answered OK
// (or by their own script).
class ScriptedAnswerer : public ModalAnswerer {
public:
    using DialogStep = std::function<int(QDialog*)>;
    ScriptedAnswerer() { SetModalAnswerer(this); }
    ~ScriptedAnswerer() override { SetModalAnswerer(nullptr); }

    int AnswerMessage(const MessageBoxRequest& request) override
    {
        messages.push_back(request);
        if (!messageAnswers.empty()) {
            const int answer = messageAnswers.front();
            messageAnswers.pop_front();
            return answer;
        }
        return mrOk;
    }
    int AnswerModal(QDialog* dialog) override
    {
        dialogs.push_back(dialog->objectName().toStdString());
        if (steps.empty())
            return mrCancel;
        DialogStep step = std::move(steps.front());
        steps.pop_front();
        return step(dialog);
    }

    std::deque<DialogStep> steps;
    std::deque<int> messageAnswers;
    std::vector<MessageBoxRequest> messages;
    std::vector<std::string> dialogs; // object names of the dialogs shown, in order
};

// A fresh settings store and mode record for one test; the working folder
// is put back afterwards.
class FrameEnvironment {
public:
    FrameEnvironment()
    {
        oldCwd_ = QDir::currentPath();
        const QByteArray old = qgetenv("OSTRAND_CONFIG_DIR");
        hadConfig_ = !old.isNull();
        oldConfig_ = old;
        qputenv("OSTRAND_CONFIG_DIR", ConfigDir().toUtf8());
        ModeFlags = MODE_FLAGS{};
        SetUserLanguageForTests(LANG_ID_ZH_TW);
        SetMonitorsForTests({QRect(0, 0, 1280, 1024)});
    }
    ~FrameEnvironment()
    {
        QDir::setCurrent(oldCwd_);
        if (hadConfig_)
            qputenv("OSTRAND_CONFIG_DIR", oldConfig_);
        else
            qunsetenv("OSTRAND_CONFIG_DIR");
        ModeFlags = MODE_FLAGS{};
        SetUserLanguageForTests(0);
        SetMonitorsForTests({});
    }
    QString ConfigDir() const { return root_.path() + QStringLiteral("/config"); }
    QString DataDir() const { return root_.path() + QStringLiteral("/data"); }
    QString Root() const { return root_.path(); }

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
    // Stores a data folder so that the first-run wizard does not run.
    void SkipWizard()
    {
        QDir().mkpath(DataDir());
        Write(REG_KEY_PROGRAM, "WorkDir", DataDir().toUtf8().constData());
    }

private:
    QTemporaryDir root_;
    QString oldCwd_;
    QByteArray oldConfig_;
    bool hadConfig_ = false;
};

template <class T>
T* FindChildNamed(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Saves a widget's rendering for review (in the folder of the test program).
inline QString SaveWidgetPicture(QWidget* widget, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/frame-pictures");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().toImage().save(path, "PNG");
    return path;
}
