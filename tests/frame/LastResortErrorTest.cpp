// The last resort for an exception that reached the event loop: it never
// throws itself, shows one box at a time, and says what happened on stderr.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "frame/Application.h"
#include "platform/MessageService.h"

namespace {

class ThrowingAnswerer : public ModalAnswerer {
public:
    ThrowingAnswerer() { SetModalAnswerer(this); }
    ~ThrowingAnswerer() override { SetModalAnswerer(nullptr); }
    int AnswerMessage(const MessageBoxRequest& request) override
    {
        ++messages;
        texts.push_back(request.text.toStdString());
        if (reenter)
            inner = ReportUnhandledError("second fault while the box is open");
        if (throwBadAlloc)
            throw std::bad_alloc();
        return 1;
    }
    int AnswerModal(QDialog*) override { return 1; }
    int messages = 0;
    bool throwBadAlloc = false;
    bool reenter = false;
    bool inner = true;
    std::vector<std::string> texts;
};

TEST(LastResortError, BoxThatCannotBeMadeForLackOfMemoryDoesNotThrow)
{
    ThrowingAnswerer answerer;
    answerer.throwBadAlloc = true;
    ::testing::internal::CaptureStderr();
    bool shown = true;
    EXPECT_NO_THROW(shown = ReportUnhandledError("std::bad_alloc"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown);
    EXPECT_EQ(answerer.messages, 1);
    EXPECT_NE(err.find("std::bad_alloc"), std::string::npos);
}

TEST(LastResortError, FaultWhileTheBoxIsOpenShowsNoSecondBox)
{
    ThrowingAnswerer answerer;
    answerer.reenter = true;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ReportUnhandledError("first fault"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answerer.texts, std::vector<std::string>{"first fault"});
    EXPECT_FALSE(answerer.inner);
    EXPECT_NE(err.find("second fault while the box is open"), std::string::npos);
    // Once it is closed, the next fault has its box again.
    answerer.reenter = false;
    EXPECT_TRUE(ReportUnhandledError("later fault"));
    EXPECT_EQ(answerer.messages, 2);
}

} // namespace
