#pragma once
// Shared pieces of the dialog tests: the test environment of each test and
// a fake slot chooser (modals are answered by ModalAnswers).
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/SlotChooser.h"
#include "platform/MessageService.h"
#include "support/ModalAnswers.h"
#include "store/Common.h"
#include "support/TestEnvironment.h"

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
