// The program as a new user starts it, against the in-process quote
// simulator: wizard, agreement, login, the lists requested; a refused login
// brings the dialog back and a corrected one logs in on a new connection.
#include "FrameTestSupport.h"
#include "support/ProgramRun.h"

#include "frame/AP_Install.h"
#include "frame/Application.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/UserLogin.h"
#include "platform/LegacyText.h"
#include "tools/quote-sim/QuoteSimServer.h"

#include <gtest/gtest.h>

namespace {

// Gives the list requests of one connection in the order they arrived. KA, HELLO and LOGIN are
// dropped, so the result can be compared directly with kListsInOrder, and connections are numbered
// from 1.
std::vector<std::string> ListRequests(const QuoteSimServer& sim, int connection)
{
    std::vector<std::string> out;
    for (const QuoteSimRecord& r : sim.Requests()) {
        if (r.connection != connection)
            continue;
        const std::string name = SimRequestName(r.request);
        if (name == "KA" || name == "HELLO" || name == "LOGIN")
            continue;
        if (name == "PICK") {
            // The request holds Big5 bytes, so the word is encoded before the search; the UTF-8
            // literal would not be found. A PICK without it is counted as the 即時 one.
            const bool after = r.request.text.find(EncodeLegacy("盤後", LegacyEncoding::Big5).toStdString())
                               != std::string::npos;
            out.push_back(after ? "PICK 盤後" : "PICK 即時");
        } else {
            out.push_back(name);
        }
    }
    return out;
}

// Tests queue their dialog answers first and call Start afterwards, because dialogs can open as
// soon as the program is launched.
class WholeProgram : public testing::Test, protected ProgramRun {
protected:
    void Start(SimMarketKind market, std::vector<std::string> arguments = {})
    {
        QuoteSimConfig config;
        config.market = market;
        // The simulator has to be running before the launch, so that the program finds a server to
        // connect to.
        ASSERT_TRUE(StartSimulator(config));
        Launch(arguments);
    }
    // The China test also calls this by hand between its two runs, so there End runs once for each
    // run.
    void TearDown() override { End(); }

    // The folder is captured by value because the step runs long after this function has returned.
    // The first click leaves the mode page, then the folder is typed and three more clicks finish.
    static ModalAnswers::DialogStep Wizard(QString folder)
    {
        return [folder](QDialog* d) {
            auto* wizard = static_cast<TFormInstall*>(d);
            wizard->ui.ButtonNext->click();
            wizard->ui.EditDirectory->setText(folder);
            for (int i = 0; i < 3; ++i)
                wizard->ui.ButtonNext->click();
            return wizard->result() == QDialog::Accepted ? mrOk : mrCancel;
        };
    }
    static ModalAnswers::DialogStep Accept() { return ModalAnswers::Click("OKBtn"); }
    static ModalAnswers::DialogStep Login(const char* name, const char* password)
    {
        return FilledLogin(name, password);
    }
};

// Seven entries, the same number the new user's test waits for. The two PICK requests differ only
// in their text, which is why ListRequests labels them apart.
const std::vector<std::string> kListsInOrder = {"ALL_STOCK",   "BUY_SELL",  "GAIN_MONEY", "GAIN_PERCENT",
                                                "REAL_ENERGY", "PICK 盤後", "PICK 即時"};

TEST_F(WholeProgram, NewUserReachesTheLoggedInState)
{
    QDir().mkpath(env.DataDir());
    // Answers are used in the order they are queued: wizard, agreement, login.
    answers.steps.push_back(Wizard(env.DataDir() + QStringLiteral("/Z7Q3")));
    answers.steps.push_back(Accept());
    answers.steps.push_back(Login("demo", "demo"));
    Start(SimMarketKind::Taiwan);
    ASSERT_TRUE(Main().ConstructionCompleted());
    Main().show();
    // Both conditions are needed: the stock list may be loaded from the first reply while later
    // list requests have yet to reach the simulator.
    ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded() && ListRequests(*sim, 1).size() >= 7; }));
    EXPECT_EQ(answers.dialogs, (std::vector<std::string>{"FormInstall", "OKBottomDlgContract", "PasswordDlg"}));
    EXPECT_EQ(Main().Link.LoggedIn(), 1);
    // The list requests come first, in order; the first stock window's own
    // requests follow them.
    std::vector<std::string> lists = ListRequests(*sim, 1);
    // Guards the resize, which would pad a shorter list with empty names and blur the mismatch.
    ASSERT_GE(lists.size(), kListsInOrder.size());
    lists.resize(kListsInOrder.size());
    EXPECT_EQ(lists, kListsInOrder);
    EXPECT_GT(ModeFlags.StockCount, 0);
    EXPECT_EQ(Main().StatusText(0), QString::fromUtf8("權限檢查完成"));
    EXPECT_FALSE(Main().ui.PanelStartMsg->isVisible()) << "hidden once the all-stock list is in";
    // The accepted agreement is stored. The China run below presets this same value, so its only
    // queued answer is the login.
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "Contract"), std::optional<std::string>("1"));
    SaveWidgetPicture(&Main(), QStringLiteral("main-window-logged-in"));
    Main().close();
    EXPECT_FALSE(Main().Link.Socket().Active());
}

TEST_F(WholeProgram, GbWordInTaiwanIsRefusedAndGbWordInChinaGranted)
{
    ReturningUser();
    answers.steps.push_back(Login("demo", "demo"));
    // Answers the login dialog that comes back after the refusal. Name and password are right;
    // what fails is the reply's wording, GB bytes read by a program running for Taiwan.
    answers.steps.push_back([](QDialog*) { return mrCancel; });
    Start(SimMarketKind::China); // a China server answers in GB bytes
    ASSERT_TRUE(WaitUntil([&] { return answers.dialogs.size() == 2; }));
    EXPECT_EQ(Main().Link.LoggedIn(), 0);
    EXPECT_TRUE(ListRequests(*sim, 1).empty());
    // The first run ends before the second environment is set up, so the two do not overlap.
    TearDown();

    FixedDesktopEnvironment china;
    china.SkipWizard();
    TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    // The recorded dialogs and any steps left from the first run are dropped, so the second run's
    // login is the next answer.
    answers.steps.clear();
    answers.dialogs.clear();
    answers.steps.push_back(Login("demo", "demo"));
    Start(SimMarketKind::China, {"CHINA"});
    ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded(); }));
    EXPECT_EQ(Main().Link.LoggedIn(), 1);
    EXPECT_EQ(ListRequests(*sim, 1).front(), "ALL_STOCK");
    // The same sentence as in the Taiwan run, but in simplified characters: 权限 here, 權限 there.
    EXPECT_EQ(Main().StatusText(0), QString::fromUtf8("权限检查完成")) << "rule B in the China market";
}

// The parameter tells whether the server keeps the connection open after it refuses a login.
class RefusedLogin : public WholeProgram, public testing::WithParamInterface<bool> {};

// The server may close after a refusal or keep the connection open; the
// corrected login reaches it on a new connection either way.
TEST_P(RefusedLogin, RefusedLoginClosesTheConnectionSoTheCorrectedLoginIsSent)
{
    ReturningUser();
    answers.steps.push_back(Login("demo", "wrong"));
    answers.steps.push_back(Login("demo", "demo"));
    Start(SimMarketKind::Taiwan);
    // The simulator is created in Start, so the fault can only be set from here on, ahead of the
    // wait for the login exchange.
    sim->Faults().keepOpenAfterRefusal = GetParam();
    ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded(); }));
    EXPECT_EQ(answers.dialogs.size(), 2u) << "the refusal brought the dialog back";
    EXPECT_EQ(sim->LoginsRefused(), 1);
    EXPECT_EQ(sim->LoginsGranted(), 1);
    // A login sent again over the first connection would leave this at 1.
    EXPECT_EQ(sim->ConnectionsAccepted(), 2);
    EXPECT_EQ(ListRequests(*sim, 2), kListsInOrder);
}
INSTANTIATE_TEST_SUITE_P(ServerKeepsConnection, RefusedLogin, testing::Bool());

} // namespace
