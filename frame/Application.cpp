#include "frame/Application.h"

#include "charts/ChartColors.h"
#include "dialogs/AP_SelStock.h"
#include "dialogs/AP_SetUp.h"
#include "dialogs/AP_StockManager.h"
#include "dialogs/ChoiceStock.h"
#include "frame/Contract.h"
#include "frame/MainAP.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UserLanguage.h"
#include "store/StartupChoice.h"

#include <QApplication>
#include <QSessionManager>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

bool ReportUnhandledError(const char* text) noexcept
{
    // One box at a time: while it waits for the user, its own event loop may
    // meet the same fault again and again.
    static bool showing = false;
    const char* what = text != nullptr ? text : "Unknown error";
    // Written first and without allocating: memory may be what ran out.
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    if (showing)
        return false;
    showing = true;
    bool shown = false;
    try {
        ShowMessageBox(nullptr, QString::fromUtf8(what), QString::fromUtf8(ApplicationTitleText()), MsgButtons::Ok, MsgIcon::Error);
        shown = true;
    } catch (...) {
        // The box itself failed (no memory for it): the line on stderr stays.
    }
    showing = false;
    return shown;
}

namespace {
// Exceptions may not cross an event handler: they end up here and are shown.
class ClientApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ReportUnhandledError(e.what());
        } catch (...) {
            ReportUnhandledError("Unknown error");
        }
        return false;
    }
};
} // namespace

ClientForms::~ClientForms()
{
    // The dialogs are owned by the main window only as windows (they stay
    // above it); they are freed here, after it.
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             PasswordDlg.get(), OKBottomDlgChoiceStock.get(), OKBottomDlgContract.get(), OKBottomDlgShowMsg.get(),
             DlgUserSelectStock.get(), UserStockManager.get(), UserSetup.get()})
        if (dialog != nullptr && FormMainAP && dialog->parentWidget() == FormMainAP.get())
            dialog->setParent(nullptr, dialog->windowFlags());
    // The main window goes first: its shutdown still reads the dialogs.
    FormMainAP.reset();
    UserSetup.reset();
    UserStockManager.reset();
    DlgUserSelectStock.reset();
}

std::unique_ptr<ClientForms> CreateClientForms(const std::vector<std::string>& arguments)
{
    auto forms = std::make_unique<ClientForms>();
    forms->FormMainAP = std::make_unique<TFormMainAP>(arguments);
    // Every dialog is owned by the main window: it stays above it while open.
    QWidget* main = forms->FormMainAP.get();
    forms->PasswordDlg = std::make_unique<TPasswordDlg>(main);
    forms->OKBottomDlgChoiceStock = std::make_unique<TOKBottomDlgChoiceStock>(main);
    forms->OKBottomDlgContract = std::make_unique<TOKBottomDlgContract>(main);
    forms->OKBottomDlgShowMsg = std::make_unique<TOKBottomDlgShowMsg>(main);
    forms->DlgUserSelectStock = std::make_unique<TDlgUserSelectStock>(main);
    forms->UserStockManager = std::make_unique<TUserStockManager>(main);
    forms->UserStockManager->SetStockPicker(forms->DlgUserSelectStock.get());
    // Last, so that the stored colours and columns are in force before any stock window.
    forms->UserSetup = std::make_unique<TUserSetup>(ChartColors, main);
    forms->FormMainAP->SetDialogs(forms->PasswordDlg.get(), forms->OKBottomDlgContract.get(),
                                  forms->OKBottomDlgShowMsg.get());
    forms->FormMainAP->SetSlotChooser(forms->OKBottomDlgChoiceStock.get());
    forms->FormMainAP->StockPickerDlg = forms->DlgUserSelectStock.get();
    forms->FormMainAP->StockManagerDlg = forms->UserStockManager.get();
    forms->FormMainAP->SetupDlg = forms->UserSetup.get();
    return forms;
}

std::unique_ptr<SingleInstanceLock> LockThisInstance(const std::vector<std::string>& arguments)
{
    const char* name = ChooseMutexName(static_cast<int>(UserDefaultLanguage()), arguments);
    auto lock = std::make_unique<SingleInstanceLock>(QString::fromLatin1(name));
    // Only a lock held by another instance stops the program; a lock file
    // that cannot be made at all must not keep the user out.
    if (lock->Acquired() || !lock->HeldElsewhere())
        return lock;
    ShowMessageBox(nullptr, QString::fromLatin1(SECOND_INSTANCE_TEXT), QString::fromLatin1(SECOND_INSTANCE_CAPTION),
                   MsgButtons::Ok, MsgIcon::Warning);
    return nullptr;
}

void CloseOnSessionEnd(TFormMainAP& main, TerminationSignals& termination)
{
    QObject::connect(&termination, &TerminationSignals::Received, &main, &TFormMainAP::CloseForSessionEnd);
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &main,
                     [&main](QSessionManager&) { main.CloseForSessionEnd(); }, Qt::DirectConnection);
#endif
}

int RunClient(int argc, char** argv)
{
    ClientApplication app(argc, argv);
    // Numbers are read and written with '.' whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::signal(SIGPIPE, SIG_IGN);
    // From here a logout or shutdown closes the client in order.
    TerminationSignals sessionSignals;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    const std::unique_ptr<SingleInstanceLock> lock = LockThisInstance(arguments);
    if (!lock)
        return 0;
    QApplication::setApplicationName(QStringLiteral("ostrand"));
    // The program ends when the main window closes, not with its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        std::unique_ptr<ClientForms> forms = CreateClientForms(arguments);
        QObject::connect(forms->FormMainAP.get(), &TFormMainAP::Closed, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        CloseOnSessionEnd(*forms->FormMainAP, sessionSignals);
        if (forms->FormMainAP->ConstructionCompleted()) {
            // Centred on the screen at start.
            CentreOnScreen(forms->FormMainAP.get());
            forms->FormMainAP->show();
        }
        app.exec();
    } catch (const std::exception& e) {
        ReportUnhandledError(e.what());
    } catch (...) {
        ReportUnhandledError("Unknown error");
    }
    return 0;
}
