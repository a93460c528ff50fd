// The whole client run against the corrupting simulator: every page and list
// in both markets through replies that are mutated or made up. The client
// must stay alive and answer, and every day and minute cache file it wrote
// must read back: no file comes from a payload its page refused.
#include "frame/FrameTestSupport.h"
#include "support/ProgramRun.h"

#include "charts/DayCache.h"
#include "charts/MinCache.h"
#include "frame/Application.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/RegistryKeys.h"
#include "frame/UserLogin.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "windows/ClientAP.h"

#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// ---- the whole client ----

// A key as the window system delivers it: to the top-level window.
void KeyToWindow(QWidget* top, int key)
{
    QWindow* w = top->windowHandle();
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// The main window still takes a queued call within the bound.
bool Responsive(TFormMainAP& main)
{
    bool ran = false;
    QMetaObject::invokeMethod(&main, [&ran] { ran = true; }, Qt::QueuedConnection);
    return WaitUntil([&] { return ran; });
}

// Every day and minute cache file under folder, by its folder name and code.
std::vector<std::pair<std::string, std::string>> PageCacheFiles(const QString& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* page : {"DAY", "MIN10", "MIN20"}) {
        QDirIterator it(folder + QLatin1Char('/') + QLatin1String(page), QDir::Files);
        while (it.hasNext()) {
            it.next();
            if (IsSafeCacheCode(it.fileName().toLatin1().constData()))
                files.emplace_back(page, it.fileName().toStdString());
        }
    }
    return files;
}

// The page's own reader takes the file back (the reader alone: what a page
// then draws from it is not this test's affair).
bool ReadsBack(const std::string& page, const std::string& code, const std::string& dataDir)
{
    if (page == "DAY") {
        DayCacheContents day;
        return ReadDayCache(dataDir, code.c_str(), day) && !day.bars.empty();
    }
    std::vector<K_MIN_BAR> bars;
    return ReadMinCache(dataDir, page == "MIN10" ? 10 : 20, code.c_str(), bars) && !bars.empty();
}

class CorruptSoak : public testing::TestWithParam<SimMarketKind> {};

TEST_P(CorruptSoak, ClientStaysAliveAndWritesNoCacheFromARefusedPayload)
{
    // Counted by the program's handlers, so they outlive the program.
    int logins = 0;
    int closed = 0;
    const ModalAnswers::DialogStep login = ProgramRun::FilledLogin("demo", "demo");
    ProgramRun run;
    run.ReturningUser();
    TestEnvironment::Write(REG_KEY_MAKER, CACHING_VALUE, "1");
    // Logs in with demo/demo whenever asked (a corrupted login reply may
    // refuse), and answers every other dialog and message at once.
    run.answers.onEveryDialog = [&](QDialog* d) {
        if (qobject_cast<TPasswordDlg*>(d) == nullptr)
            return static_cast<int>(mrCancel);
        ++logins;
        return login(d);
    };
    const bool china = GetParam() == SimMarketKind::China;

    QuoteSimConfig config;
    config.market = GetParam();
    config.seed = china ? 23 : 17;
    config.playIntervalMs = 200;
    ASSERT_TRUE(run.StartSimulator(config));
    QuoteSimServer& sim = *run.sim;
    const TestEnvironment& env = run.env;
    run.Launch(china ? std::vector<std::string>{"CHINA"} : std::vector<std::string>{});
    TFormMainAP& main = run.Main();
    QObject::connect(&main, &TFormMainAP::Closed, [&] { ++closed; });
    main.Link.Lookup = [](const char*, std::uint32_t*) { return false; };
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return main.IsStockListLoaded() && !main.ui.MdiArea->subWindowList().isEmpty(); }));

    // Corruption from here on: the run starts from a logged-in client with its
    // table, whatever the first replies would have been.
    sim.Faults().corruptRate = 0.15;
    auto* window = qobject_cast<TFormClient*>(main.ui.MdiArea->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(&main);
    // Keys F2..F8: quote, 10-minute, 20-minute, day, information, tick, record.
    const int pageKeys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    // A bounded run: so many replies, whatever they were.
    // Each round asks for every list and page, so the rounds end by the count
    // of replies; their bound only stops a client that no longer asks.
    const std::size_t replies = 600;
    for (int round = 0; round < 200 && sim.WritesMade() < replies; ++round) {
        main.MenuBuyListClick();
        main.MenuSellListClick();
        main.MenuMoneyListClick(main.ui.Item("MenuMoneyList"));
        main.MenuMoneyListClick(main.ui.Item("MenuPercentList"));
        main.MenuDayEnergyClick();
        main.MenuRealEnergyClick();
        main.MenuDayPickStockClick();
        main.MenuRealPickStockClick();
        for (int key : pageKeys) {
            if (window->NameCount > 0) {
                window->ui.StringGridStockName->SetRow(round % window->NameCount);
                window->StringGridStockNameDblClick();
            }
            window->ui.StringGridStockName->setFocus();
            KeyToWindow(&main, key);
            const std::size_t before = sim.WritesMade();
            EXPECT_TRUE(WaitUntil([&] { return sim.WritesMade() > before; }))
                << "no reply to a page request: logged in " << int(main.Link.LoggedIn()) << ", no reconnect "
                << int(main.Link.NoReconnect()) << ", open " << sim.OpenConnections() << ", logins asked "
                << logins << ", status " << main.StatusText(0).toStdString();
            ASSERT_EQ(closed, 0) << "the client closed in round " << round;
        }
    }
    EXPECT_GE(sim.WritesMade(), replies);
    // Every page and every list was asked for, so every reply kind was corrupted somewhere.
    std::set<std::string> asked;
    for (const QuoteSimRecord& r : sim.Requests())
        asked.insert(SimRequestName(r.request));
    for (const char* name : {"DAY", "MINUTE", "STOCK_MSG", "TICK", "QUOTE", "ALL_STOCK", "BUY_SELL", "GAIN_MONEY",
                             "GAIN_PERCENT", "REAL_ENERGY", "PICK"})
        EXPECT_EQ(asked.count(name), 1u) << name << " was never asked for";
    EXPECT_TRUE(Responsive(main));
    EXPECT_EQ(closed, 0);

    // Clean replies again, and a new link (a made-up all-stock list may have
    // replaced the table): the client logs in again and its day page writes its file.
    sim.Faults().corruptRate = 0;
    EXPECT_EQ(ModeFlags.SaveCaches, 1);
    const int granted = sim.LoginsGranted();
    main.MenuRelinkClick();
    ASSERT_TRUE(WaitUntil([&] {
        return sim.LoginsGranted() > granted && main.Link.LoggedIn() == 1 && main.IsStockListLoaded() &&
               window->NameCount > 0;
    })) << "granted " << sim.LoginsGranted() - granted << ", logged in " << int(main.Link.LoggedIn())
        << ", no reconnect " << int(main.Link.NoReconnect()) << ", list " << main.IsStockListLoaded() << ", names "
        << window->NameCount << ", logins asked " << logins << ", open " << sim.OpenConnections()
        << ", status " << main.StatusText(0).toStdString();
    window->ui.StringGridStockName->SetRow(0);
    window->StringGridStockNameDblClick();
    window->ui.StringGridStockName->setFocus();
    KeyToWindow(&main, Qt::Key_F5);
    const QString dayFile = env.DataDir() + QStringLiteral("/DAY/") + QString::fromLatin1(window->CurrentStock.code);
    const std::size_t requestsBefore = sim.Requests().size();
    const bool written = WaitUntil([&] { return QFile::exists(dayFile); });
    EXPECT_TRUE(written) << dayFile.toStdString();
    if (!written) {
        std::string names;
        for (std::size_t i = requestsBefore > 5 ? requestsBefore - 5 : 0; i < sim.Requests().size(); ++i)
            names += SimRequestName(sim.Requests()[i].request) + "(" + sim.Requests()[i].request.text.substr(0, 20) + ") ";
        ADD_FAILURE() << "requests: " << names << " parser " << main.Link.ParserState() << " logged " << int(main.Link.LoggedIn())
                      << " page " << int(window->ActivePage()) << " code " << window->CurrentStock.code
                      << " conns " << sim.ConnectionsAccepted() << " open " << sim.OpenConnections();
    }
    EXPECT_TRUE(Responsive(main));

    const std::string dataDir = env.DataDir().toStdString();
    for (const auto& [page, code] : PageCacheFiles(env.DataDir()))
        EXPECT_TRUE(ReadsBack(page, code, dataDir)) << page << "/" << code << " does not read back";

    run.Stop();
}

INSTANTIATE_TEST_SUITE_P(BothMarkets, CorruptSoak, testing::Values(SimMarketKind::Taiwan, SimMarketKind::China),
                         [](const testing::TestParamInfo<SimMarketKind>& info) {
                             return std::string(info.param == SimMarketKind::China ? "China" : "Taiwan");
                         });

} // namespace
