// The main window's menus at its default size with a maximised stock window
// (as after every login): every menu is shown in the menu bar's rows, none
// behind an overflow button, and each opens with its Alt key.
#include "UserPathSupport.h"

#include <QMenuBar>
#include <QToolButton>

namespace userpath {
namespace {

const MarketCase kMarkets[] = {
    {"Taiwan", SimMarketKind::Taiwan, {}},
    {"China", SimMarketKind::China, {"CHINA"}},
};

class MenuRows : public testing::TestWithParam<MarketCase>, public ProgramFixture {
protected:
    void SetUp() override
    {
        // Start reports a fatal failure by returning early; this wrapper makes SetUp return as
        // well, so the resize never runs on a program that did not start.
        ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
        Main().resize(640, 476);
        Settle();
        ASSERT_TRUE(Main().ui.MdiArea->activeSubWindow() != nullptr && Main().ui.MdiArea->activeSubWindow()->isMaximized());
    }
    void TearDown() override { Stop(); }

    // The row that shows a menu, with its place in the main window.
    const QMenuBar* RowShowing(QAction* menu, QRect& place)
    {
        for (QMenuBar* row : Main().findChildren<QMenuBar*>()) {
            // A hidden row can still hold the action, so it is passed over and the search goes on.
            if (!row->isVisible() || !row->actions().contains(menu))
                continue;
            const QRect r = row->actionGeometry(menu);
            // The first visible row holding the menu decides: an empty or clipped rectangle there
            // means not shown, and `place` stays as the caller set it.
            if (r.isEmpty() || !row->rect().contains(r))
                return nullptr;
            // Main window coordinates make rectangles of different rows comparable: a menu at (5,
            // 0) in a row starting at (0, 24) gives (5, 24).
            place = QRect(row->mapTo(&Main(), r.topLeft()), r.size());
            return row;
        }
        return nullptr;
    }
};

TEST_P(MenuRows, EveryMenuShowsAtTheDefaultSizeWithAMaximisedWindow_FaultMenusBehindOverflowButton)
{
    std::vector<QRect> places;
    int shown = 0;
    for (QAction* menu : Main().ui.MainMenuAP->actions()) {
        if (!menu->isVisible())
            continue;
        ++shown;
        QRect place;
        EXPECT_NE(RowShowing(menu, place), nullptr) << menu->objectName().toStdString() << " is not shown";
        // A menu without a row leaves `place` null, which intersects nothing, so it fails the
        // check above but not this one.
        for (const QRect& other : places)
            EXPECT_FALSE(place.intersects(other)) << menu->objectName().toStdString();
        places.push_back(place);
    }
    // Hidden menus are skipped in the loop, so the count catches one that is wrongly hidden.
    EXPECT_EQ(shown, GetParam().market == SimMarketKind::China ? 6 : 8);
    for (QToolButton* button : Main().findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        EXPECT_FALSE(button->isVisible()) << "an overflow button is shown";
}

TEST_P(MenuRows, TheMenusOfTheSecondRowOpenWithTheirAltKeys)
{
    const struct {
        Qt::Key key;
        const char* menu;
    } cases[] = {{Qt::Key_S, "MenuSetup"}, {Qt::Key_W, "MenuWindow"}, {Qt::Key_H, "MenuHelp"}, {Qt::Key_M, "MenuMain"}};
    for (const auto& c : cases) {
        QTest::keyClick(Top()->windowHandle(), c.key, Qt::AltModifier);
        QMenu* open = OpenMenu();
        ASSERT_NE(open, nullptr) << c.menu;
        EXPECT_EQ(open->objectName().toStdString(), c.menu);
        QTest::keyClick(open->windowHandle(), Qt::Key_Escape);
        Settle();
        // Escape may leave a popup open, and that popup would take the next Alt key instead of the
        // main window.
        if (QWidget* still = QApplication::activePopupWidget())
            still->close();
        ASSERT_TRUE(Activate(&Main()));
    }
}

INSTANTIATE_TEST_SUITE_P(Markets, MenuRows, testing::ValuesIn(kMarkets), MarketName);

} // namespace
} // namespace userpath
