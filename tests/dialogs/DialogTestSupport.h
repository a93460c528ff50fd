#pragma once
// Shared pieces of the dialog tests: the test environment of each test,
// an answerer that records message boxes and runs modal dialogs by a given
// action, and a fake slot chooser.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/SlotChooser.h"
#include "platform/MessageService.h"
#include "store/Common.h"
#include "support/TestEnvironment.h"

class RecordingAnswerer : public ModalAnswerer {
public:
    RecordingAnswerer() { SetModalAnswerer(this); }
    ~RecordingAnswerer() override { SetModalAnswerer(nullptr); }
    int AnswerMessage(const MessageBoxRequest& request) override
    {
        messages.push_back(request);
        return mrOk;
    }
    int AnswerModal(QDialog* dialog) override
    {
        ++modals;
        return onModal ? onModal(dialog) : mrCancel;
    }
    std::vector<MessageBoxRequest> messages;
    std::function<int(QDialog*)> onModal;
    int modals = 0;
};

class FakeChooser : public SlotChooser {
public:
    bool PrepareAdd(const char* code) override
    {
        offered.push_back(code);
        return accept;
    }
    int ShowChooser() override
    {
        ++shown;
        return result;
    }
    std::vector<std::string> offered;
    bool accept = true;
    int result = mrOk;
    int shown = 0;
};

class DialogTest : public ::testing::Test {
protected:
    TestEnvironment env;
};
