/*
 * Exercises message boxes, modal dialogs and beeps by two routes. With a ModalAnswerer installed,
 * ShowMessageBox, RunModal and Beep hand their call to it and its return value becomes the result,
 * so no user is needed. With none installed, a real box or dialog opens and blocks in its own
 * event loop, so those tests queue a zero timer first, which then answers from inside that loop.
 * The answerer sits in one global slot, which AnswererScope fills and empties again.
 */
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Keeps what it was handed and gives the same `answer` to boxes and dialogs, so a test sets that
// field before each call it wants answered differently.
class RecordingAnswerer : public ModalAnswerer {
public:
    QVector<MessageBoxRequest> messages;
    QVector<unsigned> beeps;
    int plainBeeps = 0;
    int answer = mrOk;
    bool dialogWasVisible = false;
    int AnswerMessage(const MessageBoxRequest& request) override
    {
        messages.push_back(request);
        return answer;
    }
    int AnswerModal(QDialog* dialog) override
    {
        // Sampled during the call, because RunModal has hidden the dialog again by the time it
        // returns.
        dialogWasVisible = dialog->isVisible();
        return answer;
    }
    void OnBeepSound(unsigned sound) override { beeps.push_back(sound); }
    void OnBeep() override { ++plainBeeps; }
};

// Declare it after the answerer: locals are destroyed in reverse order, so the slot is cleared
// while the answerer still exists, also when an ASSERT leaves the test early.
struct AnswererScope {
    explicit AnswererScope(ModalAnswerer* a) { SetModalAnswerer(a); }
    ~AnswererScope() { SetModalAnswerer(nullptr); }
};

TEST(MessageService, AnswererSeesEveryMessageAndBeep)
{
    RecordingAnswerer answerer;
    AnswererScope scope(&answerer);
    QWidget owner;
    answerer.answer = mrNo;
    EXPECT_EQ(ShowMessageBox(&owner, QString::fromUtf8("注意"), QString::fromUtf8("詢問"), MsgButtons::YesNo,
                             MsgIcon::Question),
              mrNo);
    MessageBoxRequest request;
    request.text = "t";
    request.caption = "c";
    request.topmost = true;
    request.defaultButton = mrNo;
    answerer.answer = mrYes;
    EXPECT_EQ(ShowMessageBox(nullptr, request), mrYes);

    ASSERT_EQ(answerer.messages.size(), 2);
    const MessageBoxRequest& first = answerer.messages[0];
    EXPECT_EQ(first.text, QString::fromUtf8("注意"));
    EXPECT_EQ(first.caption, QString::fromUtf8("詢問"));
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.owner, &owner);
    EXPECT_FALSE(first.topmost);
    EXPECT_TRUE(answerer.messages[1].topmost);
    EXPECT_EQ(answerer.messages[1].defaultButton, mrNo);
    EXPECT_EQ(answerer.messages[1].owner, nullptr);

    Beep();
    Beep(64);
    EXPECT_EQ(answerer.beeps, (QVector<unsigned>{0, 64}));
}

// Plain leaves OnBeepSound alone, so the base class version must drop the sound number and call
// OnBeep.
TEST(MessageService, BeepForwardsToPlainHandlerByDefault)
{
    struct Plain : ModalAnswerer {
        int beeps = 0;
        int AnswerMessage(const MessageBoxRequest&) override { return mrOk; }
        int AnswerModal(QDialog*) override { return mrOk; }
        void OnBeep() override { ++beeps; }
    } plain;
    AnswererScope scope(&plain);
    Beep(64);
    EXPECT_EQ(plain.beeps, 1);
}

TEST(MessageService, AnsweredDialogIsShownWhileAnswered)
{
    RecordingAnswerer answerer;
    AnswererScope scope(&answerer);
    QDialog dialog;
    answerer.answer = mrCancel;
    EXPECT_EQ(RunModal(&dialog), mrCancel);
    EXPECT_TRUE(answerer.dialogWasVisible);
    EXPECT_FALSE(dialog.isVisible());
    // A null dialog gives mrNone, not the mrCancel the answerer is still set to.
    EXPECT_EQ(RunModal(nullptr), mrNone);
}

// Runs `act` on the message box once it is open.
void OnOpenBox(std::function<void(QMessageBox*)> act)
{
    // The timer holds its own copy of `act`, since this function returns before the box opens.
    // Call it ahead of the blocking ShowMessageBox.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

TEST(MessageService, RealBoxIsPlainTextWithItsButtons)
{
    const QString markup = "<b>1101</b> &amp; <i>x</i>";
    OnOpenBox([markup](QMessageBox* box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), markup);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("程式更新"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Clicks the button that is not the default, so the mrYes below comes from the click,
        // which also ends the box's loop.
        box->button(QMessageBox::Yes)->click();
    });
    MessageBoxRequest request;
    request.text = markup;
    request.caption = QString::fromUtf8("程式更新");
    request.buttons = MsgButtons::YesNo;
    request.icon = MsgIcon::Question;
    request.topmost = true;
    request.defaultButton = mrNo;
    EXPECT_EQ(ShowMessageBox(nullptr, request), mrYes);
}

TEST(MessageService, RealBoxEscapeAnswers)
{
    struct Case {
        MsgButtons buttons;
        // Escape gives the declining button, or the sole one when there is just OK.
        int expected;
    } cases[] = {{MsgButtons::Ok, mrOk}, {MsgButtons::YesNo, mrNo}, {MsgButtons::OkCancel, mrCancel}};
    for (const Case& c : cases) {
        OnOpenBox([](QMessageBox* box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        EXPECT_EQ(ShowMessageBox(nullptr, "text", "caption", c.buttons, MsgIcon::Information), c.expected);
    }
}

TEST(MessageService, RealModalReturnsTheDialogResult)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(mrOk); });
    EXPECT_EQ(RunModal(&dialog), mrOk);
}

} // namespace
