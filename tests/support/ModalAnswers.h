#pragma once
// How every test answers the program's modal dialogs and message boxes: the
// program shows them through the platform's message service, and while an
// object of this class lives it answers them instead of a user.
//
// A modal dialog is answered by the next step queued for it (a step acts on
// the dialog, e.g. fills it and clicks a button, and gives its result); a
// step may name the dialog it expects, by object name or class name. With no
// step queued, every dialog goes to onEveryDialog, or is answered
// dialogAnswer. A message box takes the next queued button answer, else
// onEveryMessage's, else OK. Everything shown is recorded, in order.
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ModalAnswers : public ModalAnswerer {
public:
    using DialogStep = std::function<int(QDialog*)>;

    ModalAnswers() { SetModalAnswerer(this); }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;
    ~ModalAnswers() override { SetModalAnswerer(nullptr); }

    // The next dialog shown must be `dialog` (object or class name); step answers it.
    void Expect(const char* dialog, DialogStep step)
    {
        const std::string name = dialog;
        steps.push_back([name, step = std::move(step)](QDialog* d) {
            const bool named = d->objectName().toStdString() == name ||
                               std::string(d->metaObject()->className()) == name;
            EXPECT_TRUE(named) << "expected the dialog " << name << ", shown was "
                               << d->objectName().toStdString() << " (" << d->metaObject()->className() << ")";
            return named ? step(d) : static_cast<int>(mrCancel);
        });
    }
    // A step that clicks the dialog's button of this object name and gives
    // mrOk when that closed the dialog accepted, else mrCancel.
    static DialogStep Click(const char* button)
    {
        const QString name = QString::fromLatin1(button);
        return [name](QDialog* d) {
            auto* b = d->findChild<QPushButton*>(name);
            EXPECT_NE(b, nullptr) << "no button " << name.toStdString() << " in " << d->objectName().toStdString();
            if (b != nullptr)
                b->click();
            return d->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        };
    }

    int AnswerMessage(const MessageBoxRequest& request) override
    {
        if (recording)
            messages.push_back(request);
        if (!messageAnswers.empty()) {
            const int answer = messageAnswers.front();
            messageAnswers.pop_front();
            return answer;
        }
        return onEveryMessage ? onEveryMessage(request) : static_cast<int>(mrOk);
    }
    int AnswerModal(QDialog* dialog) override
    {
        if (recording)
            dialogs.push_back(dialog->objectName().toStdString());
        if (!steps.empty()) {
            DialogStep step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        }
        return onEveryDialog ? onEveryDialog(dialog) : dialogAnswer;
    }
    void OnBeepSound(unsigned sound) override
    {
        if (recording)
            beeps.push_back(sound);
    }

    // The texts and the captions of the message boxes shown, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& m : messages)
            out.push_back(m.text.toStdString());
        return out;
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& m : messages)
            out.push_back(m.caption.toStdString());
        return out;
    }

    std::deque<DialogStep> steps;
    DialogStep onEveryDialog;
    int dialogAnswer = mrCancel;
    std::deque<int> messageAnswers;
    std::function<int(const MessageBoxRequest&)> onEveryMessage;
    // Off for a process that shows boxes without end (a fuzz target).
    bool recording = true;

    std::vector<MessageBoxRequest> messages;
    std::vector<std::string> dialogs; // object names of the dialogs shown, in order
    std::vector<unsigned> beeps;
};
