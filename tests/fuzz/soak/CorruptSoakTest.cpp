// The corrupting simulator, and the whole client run against it: every page
// and list in both markets through replies that are mutated or made up. The
// client must stay alive and answer, and every page cache file it wrote must
// read back: no file comes from a payload its page refused.
#include "frame/FrameTestSupport.h"

#include "charts/C_K_CHART.h"
#include "charts/C_K_CHART_MIN.h"
#include "charts/C_STOCK_MSG.h"
#include "charts/C_TICK_CHART.h"
#include "frame/Application.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/RegistryKeys.h"
#include "frame/UserLogin.h"
#include "platform/Canvas.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "tools/quote-sim/SimCorrupt.h"
#include "tools/quote-sim/SimOptions.h"
#include "tools/quote-sim/SimProbe.h"
#include "windows/ClientAP.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <set>

namespace {

bool RunUntil(const std::function<bool()>& done, int boundMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > boundMs)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// ---- the corruptor ----

TEST(SimCorruptor, MutationsStayWithinBoundsAndNeverEmpty)
{
    SimCorruptor c(7);
    for (int i = 0; i < 2000; ++i) {
        std::string s = i % 3 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 97), 'a');
        c.Mutate(s, 64);
        EXPECT_FALSE(s.empty());
        EXPECT_LE(s.size(), 64u);
    }
}

TEST(SimCorruptor, InjectedFramesAreNeverKeepAliveAnswers)
{
    SimCorruptor c(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(c.InjectedType());
    EXPECT_EQ(seen.count(kReplyKeepAlive), 0u);
    EXPECT_GT(seen.size(), 20u) << "random types, not one";
}

TEST(SimCorruptor, SameSeedSameCorruption)
{
    SimCorruptor a(11), b(11), other(12);
    std::string x = "2330;1,2,3;", y = x, z = x;
    a.Mutate(x, 100);
    b.Mutate(y, 100);
    other.Mutate(z, 100);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

TEST(SimCorruptor, CorruptOptionTakesARateFromZeroToOne)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        double rate;
    };
    const std::vector<Case> cases = {
        {{"--corrupt", "0.25", "--seed", "9"}, true, 0.25},
        {{"--corrupt", "1"}, true, 1.0},
        {{"--corrupt", "0"}, true, 0.0},
        {{"--corrupt", "1.5"}, false, 0},
        {{"--corrupt", "-0.1"}, false, 0},
        {{"--corrupt", "0,5"}, false, 0},
        {{"--corrupt", "nan"}, false, 0},
        {{"--corrupt"}, false, 0},
    };
    for (const Case& c : cases) {
        SimOptions o;
        std::string error;
        EXPECT_EQ(ParseSimOptions(c.args, &o, &error), c.ok) << c.args.back();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(o.config.faults.corruptRate, c.rate);
        }
    }
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--corrupt", "0.25", "--seed", "9"}, &o, &error));
    EXPECT_EQ(o.config.seed, 9u);
}

// At the highest rate every reply is hit, and still each keep-alive gets
// its answer, unchanged.
TEST(SimCorruptor, KeepAliveAnswerSurvivesFullCorruption)
{
    QuoteSimConfig config;
    config.faults.corruptRate = 1.0;
    QuoteSimServer sim(config);
    ASSERT_TRUE(sim.Listen(0));
    SimProbe probe;
    ASSERT_TRUE(probe.Connect(sim.Port()));
    probe.SendConnectSequence("demo,demo");
    for (int i = 0; i < 20; ++i)
        probe.Send(kCmdKeepAlive, "");
    ASSERT_TRUE(SimSpinUntil(
        [&] {
            int answers = 0;
            for (const SimReply& r : probe.Replies())
                answers += r.type == kReplyKeepAlive ? 1 : 0;
            return answers >= 22;
        },
        30000));
    for (const SimReply& r : probe.Replies())
        if (r.type == kReplyKeepAlive) {
            EXPECT_EQ(r.payload, "OK");
        }
    EXPECT_GT(probe.Replies().size(), 22u) << "frames were injected";
}

// ---- the whole client ----

// Logs in with demo/demo whenever asked (a corrupted login reply may refuse),
// and answers every other dialog and message at once.
class LoginAlways : public ModalAnswerer {
public:
    LoginAlways() { SetModalAnswerer(this); }
    ~LoginAlways() override { SetModalAnswerer(nullptr); }
    int AnswerMessage(const MessageBoxRequest&) override { return mrOk; }
    int AnswerModal(QDialog* d) override
    {
        if (auto* login = qobject_cast<TPasswordDlg*>(d)) {
            ++logins;
            login->ui.EditName->setText(QStringLiteral("demo"));
            login->ui.Password->setText(QStringLiteral("demo"));
            login->ui.OKBtn->click();
            return login->result() == QDialog::Accepted ? mrOk : mrCancel;
        }
        return mrCancel;
    }
    int logins = 0;
};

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
    return RunUntil([&] { return ran; }, 30000);
}

// Every page cache file under folder, by its folder name and code.
std::vector<std::pair<std::string, std::string>> PageCacheFiles(const QString& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* page : {"DAY", "MIN10", "MIN20", "TICK", "STOCK_MSG"}) {
        QDirIterator it(folder + QLatin1Char('/') + QLatin1String(page), QDir::Files);
        while (it.hasNext()) {
            it.next();
            if (!it.fileName().contains(QLatin1Char('.')) && !it.fileName().startsWith(QLatin1Char('~')))
                files.emplace_back(page, it.fileName().toStdString());
        }
    }
    return files;
}

// The page's own reader takes the file back.
bool ReadsBack(const std::string& page, const std::string& code, const std::string& dataDir)
{
    ChartServices services;
    services.dataDir = dataDir;
    services.findStockName = [](const char*, char name[16]) {
        std::memset(name, 0, 16);
        return true;
    };
    ImageCanvas canvas(640, 400);
    const MODE_FLAGS saved = ModeFlags;
    ModeFlags.Offline = 1;
    bool ok = false;
    if (page == "DAY") {
        C_K_CHART chart(canvas, nullptr, services);
        chart.LoadCache(code.c_str());
        ok = chart.BarCount() > 0;
    } else if (page == "MIN10" || page == "MIN20") {
        C_K_CHART_MIN chart(canvas, page == "MIN10" ? 10 : 20, nullptr, services);
        chart.LoadCache(code.c_str());
        ok = chart.BarCount() > 0;
    } else if (page == "TICK") {
        C_TICK_CHART chart(canvas, nullptr, services);
        chart.LoadCache(code.c_str());
        ok = chart.Code()[0] != '\0';
    } else {
        C_STOCK_MSG msg(canvas, services);
        msg.LoadCache(code.c_str());
        ok = msg.Code()[0] != '\0';
    }
    ModeFlags = saved;
    return ok;
}

struct Tour {
    SimMarketKind market;
    const char* name;
};

class CorruptSoak : public testing::TestWithParam<Tour> {};

TEST_P(CorruptSoak, ClientStaysAliveAndWritesNoCacheFromARefusedPayload)
{
    FrameEnvironment env;
    env.SkipWizard();
    FrameEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    FrameEnvironment::Write(REG_KEY_MAKER, CACHING_VALUE, "1");
    LoginAlways answers;
    const bool china = GetParam().market == SimMarketKind::China;

    QuoteSimConfig config;
    config.market = GetParam().market;
    config.seed = china ? 23 : 17;
    config.playIntervalMs = 200;
    QuoteSimServer sim(config);
    ASSERT_TRUE(sim.Listen(0));
    qputenv(SERVER_HOSTS_VARIABLE, ("127.0.0.1:" + std::to_string(sim.Port())).c_str());
    std::unique_ptr<ClientForms> forms = CreateClientForms(china ? std::vector<std::string>{"CHINA"}
                                                                 : std::vector<std::string>{});
    TFormMainAP& main = *forms->FormMainAP;
    int closed = 0;
    QObject::connect(&main, &TFormMainAP::Closed, [&] { ++closed; });
    main.Link.Lookup = [](const char*, std::uint32_t*) { return false; };
    main.show();
    ASSERT_TRUE(RunUntil([&] { return main.IsStockListLoaded() && !main.ui.MdiArea->subWindowList().isEmpty(); }));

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
    const std::size_t replies = 300;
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
            EXPECT_TRUE(RunUntil([&] { return sim.WritesMade() > before; })) << "no reply to a page request";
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
    ASSERT_TRUE(RunUntil([&] {
        return sim.LoginsGranted() > granted && main.Link.LoggedIn == 1 && main.IsStockListLoaded() &&
               window->NameCount > 0;
    }));
    window->ui.StringGridStockName->SetRow(0);
    window->StringGridStockNameDblClick();
    window->ui.StringGridStockName->setFocus();
    KeyToWindow(&main, Qt::Key_F5);
    const QString dayFile = env.DataDir() + QStringLiteral("/DAY/") + QString::fromLatin1(window->CurrentStock.code);
    const std::size_t requestsBefore = sim.Requests().size();
    const bool written = RunUntil([&] { return QFile::exists(dayFile); });
    EXPECT_TRUE(written) << dayFile.toStdString();
    if (!written) {
        std::string names;
        for (std::size_t i = requestsBefore > 5 ? requestsBefore - 5 : 0; i < sim.Requests().size(); ++i)
            names += SimRequestName(sim.Requests()[i].request) + "(" + sim.Requests()[i].request.text.substr(0, 20) + ") ";
        ADD_FAILURE() << "requests: " << names << " parser " << main.Link.ParserState << " logged " << int(main.Link.LoggedIn)
                      << " page " << int(window->ActivePage()) << " code " << window->CurrentStock.code
                      << " conns " << sim.ConnectionsAccepted() << " open " << sim.OpenConnections();
    }
    EXPECT_TRUE(Responsive(main));

    const std::string dataDir = env.DataDir().toStdString();
    for (const auto& [page, code] : PageCacheFiles(env.DataDir()))
        EXPECT_TRUE(ReadsBack(page, code, dataDir)) << page << "/" << code << " does not read back";

    main.close();
    forms.reset();
    qunsetenv(SERVER_HOSTS_VARIABLE);
}

INSTANTIATE_TEST_SUITE_P(BothMarkets, CorruptSoak,
                         testing::Values(Tour{SimMarketKind::Taiwan, "Taiwan"}, Tour{SimMarketKind::China, "China"}),
                         [](const testing::TestParamInfo<Tour>& info) { return std::string(info.param.name); });

} // namespace
