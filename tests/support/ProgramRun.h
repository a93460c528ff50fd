#pragma once
// The whole program against the in-process quote simulator, started the one
// way the tests start it: a test environment with a fixed desktop, the
// simulator on a free loopback port that the program is pointed at, the
// program's modal dialogs answered by ModalAnswers (the login among them),
// and the program's forms made as its main() makes them.
#include "frame/Application.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/UserLogin.h"
#include "store/Register.h"
#include "support/ModalAnswers.h"
#include "support/DesktopEnvironment.h"
#include "support/TestEnvironment.h"
#include "tools/quote-sim/QuoteSimServer.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class ProgramRun {
public:
    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    // Ends the program without closing its main window first (a test that
    // wants the close calls Stop): handlers that the test connected to the
    // window may outlive what they refer to.
    ~ProgramRun() { End(); }

    // The settings of a user who has started the program before: the data
    // folder stored (no first-run wizard) and the agreement accepted.
    void ReturningUser()
    {
        env.SkipWizard();
        TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    }
    // The simulator, made and listening once until Stop, and the program's
    // server list pointed at it; false when it cannot listen.
    bool StartSimulator(const QuoteSimConfig& config = {})
    {
        if (!sim) {
            sim = std::make_unique<QuoteSimServer>(config);
            if (!sim->Listen(0))
                return false;
        }
        env.Variables().Set(SERVER_HOSTS_VARIABLE, QByteArray("127.0.0.1:") + QByteArray::number(sim->Port()));
        return true;
    }
    // The program's forms; the dialogs it shows on its way (wizard,
    // agreement, login) are answered from here by the queued steps.
    void Launch(const std::vector<std::string>& arguments = {}) { forms = CreateClientForms(arguments); }
    // The main window closed as the user closes it, then the program ended.
    void Stop()
    {
        if (forms)
            Main().close();
        End();
    }
    // The forms and the simulator ended, the server list no longer set.
    void End()
    {
        forms.reset();
        sim.reset();
        env.Variables().Unset(SERVER_HOSTS_VARIABLE);
    }

    TFormMainAP& Main() { return *forms->FormMainAP; }

    // The login dialog answered by filling its edits and clicking OK.
    static ModalAnswers::DialogStep FilledLogin(const char* name, const char* password)
    {
        return [=](QDialog* d) {
            auto* dlg = static_cast<TPasswordDlg*>(d);
            dlg->ui.EditName->setText(QString::fromUtf8(name));
            dlg->ui.Password->setText(QString::fromUtf8(password));
            dlg->ui.OKBtn->click();
            return dlg->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        };
    }

    FixedDesktopEnvironment env;
    ModalAnswers answers;
    std::unique_ptr<QuoteSimServer> sim;
    std::unique_ptr<ClientForms> forms;
};
