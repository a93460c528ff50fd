#pragma once
// Every modal dialog, message box and beep of the client goes through here,
// so a test can answer them without a person. Message texts are plain text.
#include <QString>

#include <functional>

class QDialog;
class QWidget;

enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7
};

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Error, Question };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    bool topmost = false;           // stays above every other window
    int defaultButton = mrNone;     // ModalResult of the default button; mrNone: the first
    const QWidget* owner = nullptr; // the owner window (nullptr: none)
};

// Shows a message box and returns the ModalResult of the button pressed.
int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                   MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
// The same with every setting of the request; request.owner is taken from parent.
int ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);
// Runs a dialog modally (ShowModal) and returns its ModalResult.
int RunModal(QDialog* dialog);
// Ending the program while dialogs are open: every modal dialog and message
// box open now is cancelled (as Esc would), and until AllowModalsAgain every
// new one answers at once with that answer without being shown.
void CancelOpenModals();
void AllowModalsAgain();
// Runs done when no modal dialog or message box is open: at once, or from the
// event loop after the outermost one has returned.
void WhenNoModalOpen(std::function<void()> done);
// Plays a system sound: 0 the default beep, 64 the asterisk sound (may be silent).
void Beep(unsigned sound = 0);

// Test seam: while installed, answers every message box and modal dialog.
class ModalAnswerer {
public:
    virtual ~ModalAnswerer() = default;
    virtual int AnswerMessage(const MessageBoxRequest& request) = 0;
    // The dialog is shown (not modal) while this runs; the answer is its result.
    virtual int AnswerModal(QDialog* dialog) = 0;
    virtual void OnBeep() {}
    // Told which sound was asked for; by default forwards to OnBeep.
    virtual void OnBeepSound(unsigned sound)
    {
        (void)sound;
        OnBeep();
    }
};
void SetModalAnswerer(ModalAnswerer* answerer); // nullptr restores real dialogs
