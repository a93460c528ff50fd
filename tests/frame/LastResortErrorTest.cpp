// The last resort for an exception that reached the event loop: it never
// throws itself, shows one box at a time, and says what happened on stderr.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "frame/Application.h"
#include "platform/MessageService.h"
#include "support/ModalAnswers.h"

namespace {

// Answers the last resort's box; throws or reports a second fault from
// inside it when told to.
struct ThrowingAnswerer {
    ThrowingAnswerer()
    {
        answers.dialogAnswer = 1;
        answers.onEveryMessage = [this](const MessageBoxRequest&) {
            if (reenter)
                inner = ReportUnhandledError("second fault while the box is open");
            if (throwBadAlloc)
                throw std::bad_alloc();
            return 1;
        };
    }
    ModalAnswers answers;
    bool throwBadAlloc = false;
    bool reenter = false;
    bool inner = true;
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
    EXPECT_EQ(answerer.answers.messages.size(), 1u);
    EXPECT_NE(err.find("std::bad_alloc"), std::string::npos);
}

TEST(LastResortError, FaultWhileTheBoxIsOpenShowsNoSecondBox)
{
    ThrowingAnswerer answerer;
    answerer.reenter = true;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ReportUnhandledError("first fault"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answerer.answers.Texts(), std::vector<std::string>{"first fault"});
    EXPECT_FALSE(answerer.inner);
    EXPECT_NE(err.find("second fault while the box is open"), std::string::npos);
    // Once it is closed, the next fault has its box again.
    answerer.reenter = false;
    EXPECT_TRUE(ReportUnhandledError("later fault"));
    EXPECT_EQ(answerer.answers.messages.size(), 2u);
}

} // namespace
