// The list dialogs as the user meets them: chosen from the menu, each comes to
// the front with the keyboard, stays above the main window, and comes back
// to the front when chosen again after the main window or another list was
// clicked.
#include "UserPathSupport.h"

#include "dialogs/BSinfo.h"
#include "dialogs/Energy.h"

namespace userpath {
namespace {

const MarketCase kMarkets[] = {
    {"Taiwan", SimMarketKind::Taiwan, {}},
    {"China", SimMarketKind::China, {"CHINA"}},
};

struct ListCommand {
    const char* name;
    Qt::Key menu;
    Qt::Key item;
    bool taiwanOnly;
    QDialog* (*dialog)(TFormMainAP&);
};

const ListCommand kCommands[] = {
    {"buy list", Qt::Key_L, Qt::Key_B, false, [](TFormMainAP& m) -> QDialog* { return m.ListDialogs[0].get(); }},
    {"sell list", Qt::Key_L, Qt::Key_S, false, [](TFormMainAP& m) -> QDialog* { return m.ListDialogs[1].get(); }},
    {"gain amount", Qt::Key_G, Qt::Key_M, false, [](TFormMainAP& m) -> QDialog* { return m.ListDialogs[2].get(); }},
    {"gain rate", Qt::Key_G, Qt::Key_P, false, [](TFormMainAP& m) -> QDialog* { return m.ListDialogs[3].get(); }},
    {"day energy", Qt::Key_E, Qt::Key_D, true, [](TFormMainAP& m) -> QDialog* { return m.EnergyDialogs[0].get(); }},
    {"realtime energy", Qt::Key_E, Qt::Key_R, true, [](TFormMainAP& m) -> QDialog* { return m.EnergyDialogs[1].get(); }},
    {"after-close picks", Qt::Key_P, Qt::Key_E, true, [](TFormMainAP& m) -> QDialog* { return m.EnergyDialogs[2].get(); }},
    {"realtime picks", Qt::Key_P, Qt::Key_R, true, [](TFormMainAP& m) -> QDialog* { return m.EnergyDialogs[3].get(); }},
};

class DialogShowing : public testing::TestWithParam<MarketCase>, public ProgramFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(GetParam())); }
    void TearDown() override { Stop(); }

    // The window the keyboard goes to now: the window system's focus window.
    static QWidget* KeyboardWindow()
    {
        QWindow* focus = QGuiApplication::focusWindow();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (focus != nullptr && top->windowHandle() == focus)
                return top;
        return nullptr;
    }
    static bool HasKeyboard(QDialog* d)
    {
        return WaitUntil([d] { return d->isVisible() && KeyboardWindow() == d; });
    }
};

TEST_P(DialogShowing, ListChosenAgainComesToTheFrontWithTheKeyboard_FaultShowOnlyOnAVisibleDialog)
{
    const bool china = GetParam().market == SimMarketKind::China;
    for (const ListCommand& c : kCommands) {
        if (c.taiwanOnly && china)
            continue;
        QDialog* dialog = c.dialog(Main());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(MenuByKeys(Top(), c.menu, c.item)) << c.name;
        EXPECT_TRUE(HasKeyboard(dialog)) << c.name << " opens without the keyboard";
        // Owned by the main window: the window system keeps it above it.
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), Main().windowHandle()) << c.name;
        // The user clicks the main window; the dialog falls behind it.
        ASSERT_TRUE(Activate(&Main())) << c.name;
        ASSERT_TRUE(MenuByKeys(Top(), c.menu, c.item)) << c.name;
        EXPECT_TRUE(HasKeyboard(dialog)) << c.name << " chosen again stays behind";
        // Esc reaches the dialog and closes it.
        KeyTo(KeyboardWindow(), Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([dialog] { return !dialog->isVisible(); })) << c.name << " kept open by Esc";
        EXPECT_EQ(Windows()[0]->ActivePage(), ClientPage::Quote);
        ASSERT_TRUE(Activate(&Main()));
    }
}

TEST_P(DialogShowing, BuyListChosenAfterTheSellListComesBackToTheFront)
{
    QDialog* buy = Main().ListDialogs[0].get();
    QDialog* sell = Main().ListDialogs[1].get();
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_L, Qt::Key_B));
    ASSERT_TRUE(HasKeyboard(buy));
    ASSERT_TRUE(Activate(&Main()));
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_L, Qt::Key_S));
    ASSERT_TRUE(HasKeyboard(sell));
    // The menu is the main window's: the user clicks it and chooses the buy list.
    ASSERT_TRUE(Activate(&Main()));
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_L, Qt::Key_B));
    EXPECT_TRUE(HasKeyboard(buy));
    EXPECT_TRUE(sell->isVisible()) << "the other list stays open";
}

INSTANTIATE_TEST_SUITE_P(Markets, DialogShowing, testing::ValuesIn(kMarkets), MarketName);

} // namespace
} // namespace userpath
