// The service's web pages from the menu: when no browser takes a page the
// user is told where it is and the client stays open; Update ends the client
// only after the download page went to a browser.
#include "UserPathSupport.h"

#include <QDesktopServices>

namespace userpath {
namespace {

// The label names the test instance, the market configures the simulator and the arguments go to
// the program's launch, so the last two have to agree.
const MarketCase kMarkets[] = {
    {"Taiwan", SimMarketKind::Taiwan, {}},
    {"China", SimMarketKind::China, {"CHINA"}},
};

// A browser that takes every https page.
class Browser : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, so Open must stay a slot with this spelling; while the object
    // lives, https pages are recorded here.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    // Unregistered before the object goes, or Qt would keep a handler pointing at a destroyed
    // object.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    std::vector<QUrl> pages;
public slots:
    void Open(const QUrl& url) { pages.push_back(url); }
};

struct PageCommand {
    const char* name;
    Qt::Key menu;
    Qt::Key item;
    // The command puts a question first: a test queues mrYes for it and counts that box among the
    // messages.
    bool asksFirst;
};

const PageCommand kCommands[] = {
    {"update", Qt::Key_M, Qt::Key_U, true},
    {"user help", Qt::Key_H, Qt::Key_U, false},
    {"about", Qt::Key_H, Qt::Key_A, false},
};

class WebPages : public testing::TestWithParam<MarketCase>, public ProgramFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
        // Connected after Start, because the main window exists only once the program is launched.
        QObject::connect(&Main(), &TFormMainAP::Closed, [this] { ++closes; });
    }
    void TearDown() override { Stop(); }
    int closes = 0;
};

TEST_P(WebPages, PageThatNoBrowserTakesIsReportedAndTheClientStaysOpen_FaultUpdateEndsWithoutABrowser)
{
    const bool gb = UsesGb(TextRule::G);
    for (const PageCommand& c : kCommands) {
        answers.messages.clear();
        if (c.asksFirst)
            answers.messageAnswers.push_back(mrYes);
        ASSERT_TRUE(MenuByKeys(Top(), c.menu, c.item)) << c.name;
        // Update gives its question and then the warning, 2 messages; the others give the warning
        // alone. An assertion, since back() needs a message.
        ASSERT_EQ(answers.messages.size(), c.asksFirst ? 2u : 1u) << c.name << " said nothing";
        const MessageBoxRequest& told = answers.messages.back();
        const QString expected = QString::fromUtf8(gb ? "无法打开网页，请以浏览器前往:\n" : "無法開啟網頁，請以瀏覽器前往:\n");
        EXPECT_TRUE(told.text.startsWith(expected)) << c.name << ": " << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("https://"))) << c.name;
        EXPECT_EQ(told.icon, MsgIcon::Warning);
        EXPECT_EQ(told.owner, &Main());
        EXPECT_EQ(closes, 0) << c.name << " ended the client";
        EXPECT_TRUE(Main().isVisible()) << c.name;
        // The next command's Alt key goes to the main window, so it has to be active again after
        // the message.
        ASSERT_TRUE(Activate(&Main()));
    }
}

TEST_P(WebPages, PageTakenByABrowserSaysNothingAndUpdateThenEndsTheClient)
{
    Browser browser;
    // Update comes last because it ends the client, and the other two need its menu.
    for (const PageCommand& c : {kCommands[1], kCommands[2], kCommands[0]}) {
        answers.messages.clear();
        if (c.asksFirst)
            answers.messageAnswers.push_back(mrYes);
        const std::size_t before = browser.pages.size();
        ASSERT_TRUE(MenuByKeys(Top(), c.menu, c.item)) << c.name;
        EXPECT_EQ(browser.pages.size(), before + 1) << c.name;
        EXPECT_EQ(answers.messages.size(), c.asksFirst ? 1u : 0u) << c.name;
    }
    // The close may arrive after the menu call returns, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return closes == 1; })) << "update kept the client open";
}

INSTANTIATE_TEST_SUITE_P(Markets, WebPages, testing::ValuesIn(kMarkets), MarketName);

} // namespace
} // namespace userpath

#include "WebPagesTest.moc"
