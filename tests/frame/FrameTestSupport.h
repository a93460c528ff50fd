#pragma once
// Shared helpers of the frame tests: a scripted answerer for message boxes
// and modal dialogs, and widget look-ups (the environment is TestEnvironment).
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/UserLanguage.h"
#include "store/Common.h"
#include "store/Register.h"
#include "support/EventLoopWait.h"
#include "support/FixedPlatform.h"
#include "support/TestEnvironment.h"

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
