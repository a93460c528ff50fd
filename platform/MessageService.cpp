/*
 * Shows message boxes and runs dialogs modally, giving back ModalResult numbers. Both ways first
 * test the refusing flag, then look for an installed answerer, and only then run a real Qt event
 * loop. ModalScope counts what is open in one shared OpenModals, which CancelOpenModals walks to
 * reject dialogs and WhenNoModalOpen reads to hold callbacks back until the count is zero. A
 * message box given to the answerer is not counted, while a dialog given to it is.
 */
#include "platform/MessageService.h"

#include "platform/FormShowing.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

ModalAnswerer*& Answerer()
{
    static ModalAnswerer* answerer = nullptr;
    return answerer;
}

// The modal dialogs and message boxes open now, the outermost first.
struct OpenModals {
    // Each pointer turns null when its dialog is destroyed, so a cancel can skip it.
    std::vector<QPointer<QDialog>> dialogs;
    int depth = 0;
    bool refusing = false;
    std::vector<std::function<void()>> waiting;
};

OpenModals& Modals()
{
    static OpenModals modals;
    return modals;
}

// Tests depth again because another modal may have opened since the timer was set; the end of that
// one sets a new timer.
void RunWaiting()
{
    OpenModals& m = Modals();
    if (m.depth > 0)
        return;
    // The list is emptied before the calls, so a callback can add to m.waiting without disturbing
    // this loop.
    std::vector<std::function<void()>> waiting = std::move(m.waiting);
    m.waiting.clear();
    for (auto& done : waiting)
        done();
}

// Counts a modal dialog or message box for as long as it is open.
class ModalScope {
public:
    explicit ModalScope(QDialog* dialog)
    {
        ++Modals().depth;
        Modals().dialogs.emplace_back(dialog);
    }
    ~ModalScope()
    {
        OpenModals& m = Modals();
        // Scopes end in the reverse order of their start, so the last entry is this one.
        m.dialogs.pop_back();
        // The zero timer lets the outermost dialog's caller go on first; the callbacks run from
        // the event loop.
        if (--m.depth == 0 && !m.waiting.empty())
            QTimer::singleShot(0, qApp, RunWaiting);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

struct ButtonOf {
    QMessageBox::StandardButton button;
    int result;
};

const ButtonOf kButtons[] = {
    {QMessageBox::Ok, mrOk},         {QMessageBox::Cancel, mrCancel}, {QMessageBox::Abort, mrAbort},
    {QMessageBox::Retry, mrRetry},   {QMessageBox::Ignore, mrIgnore}, {QMessageBox::Yes, mrYes},
    {QMessageBox::No, mrNo},
};

QMessageBox::StandardButton ButtonForResult(int result)
{
    for (const ButtonOf& b : kButtons)
        if (b.result == result)
            return b.button;
    return QMessageBox::NoButton;
}

int ResultForButton(int button)
{
    for (const ButtonOf& b : kButtons)
        if (b.button == button)
            return b.result;
    return mrNone;
}

// The buttons in the order they stand; the first is the default one.
QVector<int> ResultsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {mrOk};
    case MsgButtons::OkCancel: return {mrOk, mrCancel};
    case MsgButtons::YesNo: return {mrYes, mrNo};
    case MsgButtons::YesNoCancel: return {mrYes, mrNo, mrCancel};
    case MsgButtons::RetryCancel: return {mrRetry, mrCancel};
    case MsgButtons::AbortRetryIgnore: return {mrAbort, mrRetry, mrIgnore};
    }
    return {mrOk};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// What closing the box without a button (Esc, the close box) answers: the
// Cancel or No button where there is one, else OK for a box with only OK.
int EscapeResult(const QVector<int>& results)
{
    // The order decides: Yes, No, Cancel gives Cancel, Yes, No gives No, and Abort, Retry, Ignore
    // gives Ignore.
    for (int r : {mrCancel, mrNo, mrIgnore})
        if (results.contains(r))
            return r;
    return results.size() == 1 ? results.front() : mrNone;
}

} // namespace

void SetModalAnswerer(ModalAnswerer* answerer) { Answerer() = answerer; }

int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                   MsgIcon icon)
{
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    return ShowMessageBox(parent, request);
}

int ShowMessageBox(QWidget* parent, const MessageBoxRequest& given)
{
    MessageBoxRequest request = given;
    request.owner = parent;
    const QVector<int> results = ResultsOf(request.buttons);
    if (Modals().refusing) {
        const int escape = EscapeResult(results);
        return escape != mrNone ? escape : mrCancel;
    }
    if (ModalAnswerer* answerer = Answerer())
        return answerer->AnswerMessage(request);

    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText); // server and user texts are never markup
    box.setText(request.text);
    box.setWindowTitle(request.caption);
    box.setIcon(IconOf(request.icon));
    QMessageBox::StandardButtons standard;
    for (int r : results)
        standard |= ButtonForResult(r);
    box.setStandardButtons(standard);
    // A default that is not among the buttons, mrNone included, falls back to the first: mrNo with
    // OkCancel gives mrOk.
    const int wanted = results.contains(request.defaultButton) ? request.defaultButton : results.front();
    box.setDefaultButton(ButtonForResult(wanted));
    const int escape = EscapeResult(results);
    if (escape != mrNone)
        box.setEscapeButton(ButtonForResult(escape));
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Declared after box, so it is destroyed first and the entry leaves the list while box still
    // exists.
    ModalScope scope(&box);
    const int pressed = box.exec();
    const int result = ResultForButton(pressed);
    // A return value with no entry in kButtons, such as 0, becomes the escape answer, so callers
    // do not get mrNone.
    return result != mrNone ? result : (escape != mrNone ? escape : mrCancel);
}

int RunModal(QDialog* dialog)
{
    if (dialog == nullptr)
        return mrNone;
    if (Modals().refusing)
        return mrCancel;
    ModalScope scope(dialog);
    if (ModalAnswerer* answerer = Answerer()) {
        // The answerer may destroy the dialog; alive is then null and nothing is hidden.
        QPointer<QDialog> alive(dialog);
        ShowForm(dialog);
        const int result = answerer->AnswerModal(dialog);
        if (alive && alive->isVisible())
            alive->hide();
        return result;
    }
    ActivateWhenShown(dialog);
    return dialog->exec();
}

void CancelOpenModals()
{
    OpenModals& m = Modals();
    // Set before the rejects, so a dialog that closing code tries to open meanwhile is refused.
    m.refusing = true;
    // The innermost first: each returns to the one that opened it.
    const std::vector<QPointer<QDialog>> open = m.dialogs;
    // Walks a copy, because rejecting can run code that changes m.dialogs.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (QDialog* dialog = it->data())
            dialog->reject();
}

void AllowModalsAgain() { Modals().refusing = false; }

void WhenNoModalOpen(std::function<void()> done)
{
    if (!done)
        return;
    // Runs in the caller's own stack, even ahead of callbacks whose timer has not fired yet.
    if (Modals().depth == 0) {
        done();
        return;
    }
    Modals().waiting.push_back(std::move(done));
}

void Beep(unsigned sound)
{
    if (ModalAnswerer* answerer = Answerer()) {
        answerer->OnBeepSound(sound);
        return;
    }
    QApplication::beep();
}
