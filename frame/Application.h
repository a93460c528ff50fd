#pragma once
// The program's start: one instance per market, the application title, the
// auto-created forms in their order and the message loop.
#include <memory>
#include <string>
#include <vector>

class SingleInstanceLock;
class TerminationSignals;
class TFormMainAP;
class TPasswordDlg;
class TOKBottomDlgContract;
class TOKBottomDlgShowMsg;
class TOKBottomDlgChoiceStock;
class TDlgUserSelectStock;
class TUserStockManager;
class TUserSetup;

inline constexpr const char* SECOND_INSTANCE_CAPTION = "!!! Warning !!!";
inline constexpr const char* SECOND_INSTANCE_TEXT =
    "The program has running,if can't find this please restart your windows.";

// The last resort for an exception that reached the event loop: the text on
// stderr and, unless one is already open or it cannot be made, in a message
// box. Never throws. True when the box was shown.
bool ReportUnhandledError(const char* text) noexcept;

// The forms that live until the program ends, in their order of creation,
// the main window first.
struct ClientForms {
    std::unique_ptr<TFormMainAP> FormMainAP;
    std::unique_ptr<TPasswordDlg> PasswordDlg;
    std::unique_ptr<TOKBottomDlgChoiceStock> OKBottomDlgChoiceStock;
    std::unique_ptr<TOKBottomDlgContract> OKBottomDlgContract;
    std::unique_ptr<TOKBottomDlgShowMsg> OKBottomDlgShowMsg;
    std::unique_ptr<TDlgUserSelectStock> DlgUserSelectStock;
    std::unique_ptr<TUserStockManager> UserStockManager;
    std::unique_ptr<TUserSetup> UserSetup;
    ~ClientForms();
};
std::unique_ptr<ClientForms> CreateClientForms(const std::vector<std::string>& arguments);

// The lock of this market's instance, or null after the warning was shown
// because another instance holds it.
std::unique_ptr<SingleInstanceLock> LockThisInstance(const std::vector<std::string>& arguments);

// The end of the desktop session closes the client as Main, Quit does: the
// termination signals and the session manager's request to save its data.
void CloseOnSessionEnd(TFormMainAP& main, TerminationSignals& termination);

// Everything main does; the exit code.
int RunClient(int argc, char** argv);
