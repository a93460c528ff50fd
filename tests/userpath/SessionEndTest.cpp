// The end of a desktop session: SIGTERM, SIGHUP or SIGINT close the client
// as Main, Quit does, once, writing the same cache files and window
// settings, also when a second signal comes during the close or a modal
// dialog is open.
#include "UserPathSupport.h"

#include "platform/TerminationSignals.h"

#include <QDirIterator>
#include <csignal>
#include <set>

namespace userpath {
namespace {

const MarketCase kMarkets[] = {
    {"Taiwan", SimMarketKind::Taiwan, {}},
    {"China", SimMarketKind::China, {"CHINA"}},
};

// What a closed session left: the data folder's files and the first stock
// window's settings.
struct Leftovers {
    std::set<std::string> files;
    std::set<std::string> settings;
};

class SessionEnd : public testing::TestWithParam<MarketCase> {
protected:
    // A day's use with caching on: the quote page, then the day page with its data.
    void Use(ProgramFixture& p)
    {
        TestEnvironment::Write(REG_KEY_MAKER, "SaveInfo", "1");
        // The trend packet comes with the stock list.
        QuoteSimConfig config;
        config.market = GetParam().market;
        config.pushTrend = true;
        p.sim = std::make_unique<QuoteSimServer>(config);
        ASSERT_TRUE(p.sim->Listen(0));
        ASSERT_NO_FATAL_FAILURE(p.Start(GetParam()));
        ASSERT_TRUE(p.Main().ui.Item("MenuSaveInfo")->isChecked());
        CloseOnSessionEnd(p.Main(), termination);
        QObject::connect(&p.Main(), &TFormMainAP::Closed, [this] { ++closes; });
        p.Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return !FilesIn(p, "DAY").empty(); }));
        ASSERT_TRUE(WaitUntil([&] { return p.Main().WeightChart && p.Main().WeightChart->Count() > 0; }));
    }
    static std::set<std::string> FilesIn(ProgramFixture& p, const char* folder)
    {
        std::set<std::string> out;
        QDirIterator it(p.env.DataDir() + QLatin1Char('/') + QLatin1String(folder), QDir::Files);
        while (it.hasNext())
            out.insert(it.next().toStdString());
        return out;
    }
    static Leftovers Left(ProgramFixture& p)
    {
        Leftovers l;
        const QString root = p.env.DataDir() + QLatin1Char('/');
        QDirIterator it(p.env.DataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).size() > 0)
                l.files.insert(path.mid(root.size()).toStdString());
        }
        char key[64];
        std::snprintf(key, sizeof key, REG_KEY_WINDOW_FORMAT, 0);
        for (const char* name : ClientTexts::OverlayValues)
            if (const auto value = TestEnvironment::Read(key, name))
                l.settings.insert(std::string(name) + "=" + *value);
        return l;
    }
    static void ExpectSame(const Leftovers& quit, const Leftovers& ended, const char* how)
    {
        EXPECT_EQ(ended.files, quit.files) << how;
        EXPECT_EQ(ended.settings, quit.settings) << how;
        EXPECT_EQ(quit.files.count(ModeFlags.ChinaMarket ? WEIGHT_FILE_NAME_CHINA : WEIGHT_FILE_NAME), 1u);
        EXPECT_EQ(quit.files.count("QUOTE/WIN0"), 1u);
        EXPECT_EQ(quit.settings.size(), std::size(ClientTexts::OverlayValues));
    }
    // The baseline: the same use ended by Main, Quit.
    Leftovers QuitBaseline()
    {
        ProgramFixture p;
        Use(p);
        if (HasFatalFailure())
            return {};
        EXPECT_TRUE(MenuByKeys(p.Top(), Qt::Key_M, Qt::Key_Q));
        EXPECT_TRUE(WaitUntil([&] { return closes == 1; }));
        Leftovers l = Left(p);
        p.Stop();
        closes = 0;
        return l;
    }

    TerminationSignals termination;
    int closes = 0;
};

TEST_P(SessionEnd, EachSignalClosesOnceWritingWhatQuitWrites_FaultSignalKillsWithoutClosing)
{
    ASSERT_TRUE(termination.Installed());
    const Leftovers quit = QuitBaseline();
    ASSERT_FALSE(HasFatalFailure());
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        ProgramFixture p;
        ASSERT_NO_FATAL_FAILURE(Use(p));
        // Two signals before the loop runs, and a third in the middle of the
        // close, while the stock windows write their files.
        QObject::connect(p.Windows()[0], &QObject::destroyed, [sig] { std::raise(sig); });
        std::raise(sig);
        std::raise(sig);
        ASSERT_TRUE(WaitUntil([&] { return closes >= 1; })) << "signal " << sig;
        Settle();
        std::raise(sig);
        Settle();
        EXPECT_EQ(closes, 1) << "signal " << sig;
        ExpectSame(quit, Left(p), sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT");
        p.forms.reset();
        p.Stop();
        closes = 0;
    }
}

TEST_P(SessionEnd, SignalWhileAModalDialogIsOpenCancelsItAndThenCloses_FaultCloseUnderTheDialog)
{
    const Leftovers quit = QuitBaseline();
    ASSERT_FALSE(HasFatalFailure());
    ProgramFixture p;
    ASSERT_NO_FATAL_FAILURE(Use(p));
    bool cancelled = false;
    bool closedUnderTheDialog = false;
    p.answers.steps.push_back([&](QDialog* d) {
        std::raise(SIGTERM);
        cancelled = WaitUntil([d] { return !d->isVisible(); });
        closedUnderTheDialog = closes > 0;
        return d->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    });
    // Setup, user stocks: the modal stock manager.
    ASSERT_TRUE(MenuByKeys(p.Top(), Qt::Key_S, Qt::Key_U));
    EXPECT_TRUE(cancelled) << "the dialog stayed open";
    EXPECT_FALSE(closedUnderTheDialog) << "the client closed while the dialog ran";
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_EQ(p.answers.dialogs, (std::vector<std::string>{"PasswordDlg", "UserStockManager"}));
    ExpectSame(quit, Left(p), "SIGTERM under the dialog");
    // Dialogs are shown again once the close is over.
    ModalAnswers later;
    EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("x"), QStringLiteral("y")), mrOk);
    EXPECT_EQ(later.messages.size(), 1u);
    p.Stop();
}

INSTANTIATE_TEST_SUITE_P(Markets, SessionEnd, testing::ValuesIn(kMarkets), MarketName);

} // namespace
} // namespace userpath
