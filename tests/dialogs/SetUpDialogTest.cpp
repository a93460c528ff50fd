// The settings dialog: colours, quote columns and the data folder, their
// storage under the Setup and program keys, and the announcements to the
// main window.
#include "dialogs/AP_SetUp.h"

#include "platform/MessageService.h"
#include "store/Register.h"
#include "support/ModalAnswers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Receives the dialog's posted messages.
class MainWindowStandIn : public QObject, public MessageHandler {
public:
    struct Message {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    // Counts only announcements whose two parameters are zero. One sent with other values would
    // still be in received but not in this number.
    int Applied() const
    {
        int n = 0;
        for (const Message& m : received)
            n += m.msg == UM_SETUP_APPLIED && m.wParam == 0 && m.lParam == 0;
        return n;
    }
    std::vector<Message> received;
};


class SetUpDialogTest : public ::testing::Test {
protected:
    // Apart from the white background the colours start at zero, so any other default a test finds
    // in the record was put there by the dialog.
    SetUpDialogTest()
    {
        QuoteColumnMap = DefaultQuoteColumns();
        // The record as it is before the dialog exists.
        colors = CHART_COLORS{};
        colors.K_BackColor = 0xFFFFFF;
        // The data folder the first start chose: OK takes only a usable one.
        env.SkipWizard();
    }
    // The dialog goes first, while the colour record and window it refers to still exist. The
    // current folder and the column map belong to the whole process, so they are put back for the
    // next test.
    ~SetUpDialogTest() override
    {
        dialog.reset();
        env.RestoreWorkingDir();
        QuoteColumnMap = DefaultQuoteColumns();
    }

    // The constructor reads the registry, so stored values must be written before this call.
    // make_unique builds the new dialog before the assignment destroys an old one; tests that
    // build a second dialog therefore call dialog.reset() first, which keeps two from existing at
    // once.
    TUserSetup& Make()
    {
        dialog = std::make_unique<TUserSetup>(colors);
        dialog->SetMainHandle(&mainWindow);
        return *dialog;
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper; the test
    // itself goes on.
    static void Store(const char* key, const char* name, const char* text)
    {
        C_REGISTER reg(key);
        ASSERT_TRUE(reg.WriteString(name, text));
    }
    // An empty optional means the value does not exist, which keeps it apart from a stored empty
    // text.
    static std::optional<std::string> Stored(const char* key, const char* name)
    {
        C_REGISTER reg(key);
        return reg.ReadText(name);
    }
    // Shows the dialog on page as the main window does; script acts inside the showing.
    int Show(QWidget* page, std::function<void(TUserSetup&)> script)
    {
        // The script is captured by copy because the callback stays in the answerer after this
        // function returns. The result handed back is the one the script's own clicks have set.
        answerer.onEveryDialog = [this, script](QDialog*) {
            script(*dialog);
            return dialog->result();
        };
        // ShowPage returns when the showing has ended. The announcements are posted, so they are
        // delivered here before the caller counts them.
        const int result = dialog->ShowPage(page);
        QCoreApplication::sendPostedEvents();
        return result;
    }
    // The user's pick of colour item i, then of palette square index.
    void PickColour(int item, int index)
    {
        // The item is selected first because a click on the grid colours the item that is current.
        dialog->ui.ListBoxColorItem->setCurrentRow(item);
        const Rect r = dialog->CColorGrid->SquareRect(index);
        // The centre of the square keeps the click clear of its edges. A press without a release
        // is enough to choose the colour.
        const QPointF at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, dialog->CColorGrid->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog->CColorGrid, &press);
    }
    // The user's choice of quote item (1..21) for the cell of column k.
    void ChooseQuoteItem(int k, int item)
    {
        // Columns 1 to 10 lie in two rows of five, with the grid column given first. Column 8 is
        // cell (2, 1): 7 % 5 = 2 and 7 / 5 = 1.
        dialog->ui.StringGridQuoteItem->SetCurrentCell((k - 1) % 5, (k - 1) / 5);
        dialog->ui.ComboBoxQuoteItem->setCurrentIndex(item - 1);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is raised by hand.
        emit dialog->ui.ComboBoxQuoteItem->activated(item - 1);
    }
    // Turns the cell texts back into item numbers by their place in the combo box. A text that is
    // not in the box gives -1 + 1 = 0, which is no item and fails the comparison.
    std::vector<int> CellItems() const
    {
        std::vector<int> items;
        for (int k = 1; k <= 10; ++k)
            items.push_back(dialog->ui.ComboBoxQuoteItem->findText(dialog->QuoteCell(k)) + 1);
        return items;
    }
    // The chosen items stand in entries 1 to 10 of the map; entry 0 is not one of the user's
    // columns and is left out.
    std::vector<int> MapItems() const
    {
        return std::vector<int>(QuoteColumnMap.ColumnItem + 1, QuoteColumnMap.ColumnItem + 11);
    }
    // Compares colour by colour through SetupColorAt, so it covers the text background as well as
    // the nine colours in the list.
    static bool Same(const CHART_COLORS& a, const CHART_COLORS& b)
    {
        for (int k = 0; k < CHART_COLOR_COUNT; ++k)
            if (SetupColorAt(a, k) != SetupColorAt(b, k))
                return false;
        return true;
    }

    // Declared first, so it is set up before the other members and taken down after them.
    TestEnvironment env;
    CHART_COLORS colors{};
    ModalAnswers answerer;
    MainWindowStandIn mainWindow;
    std::unique_ptr<TUserSetup> dialog;
};

// By default column k shows item k.
const std::vector<int> kDefaultItems = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

} // namespace

TEST_F(SetUpDialogTest, FreshRegistryGivesTheDefaults)
{
    Make();
    EXPECT_EQ(UserSetup, dialog.get());
    EXPECT_TRUE(Same(colors, DefaultChartColors()));
    EXPECT_EQ(MapItems(), kDefaultItems);
    // Eleven columns are the ten chosen ones and entry 0.
    EXPECT_EQ(QuoteColumnMap.ColumnCount, 11);
    EXPECT_EQ(dialog->ui.StringGridQuoteItem->ColCount(), 5);
    EXPECT_EQ(dialog->ui.StringGridQuoteItem->RowCount(), 2);
    EXPECT_EQ(dialog->QuoteCell(1), QStringLiteral("  現價"));
    EXPECT_EQ(dialog->QuoteCell(4), QStringLiteral(" 成交量"));
    EXPECT_EQ(dialog->QuoteCell(10), QStringLiteral("  賣一"));
    // Column 10 seen from the grid: 9 % 5 = 4 and 9 / 5 = 1, so this is the same cell as
    // QuoteCell(10).
    EXPECT_EQ(dialog->ui.StringGridQuoteItem->Cell(4, 1), QStringLiteral("  賣一"));
    EXPECT_TRUE(answerer.messages.empty());
    dialog.reset();
    // The global pointer follows the dialog's life and is cleared when the dialog is destroyed.
    EXPECT_EQ(UserSetup, nullptr);
}

TEST_F(SetUpDialogTest, PaletteIsReadFromTheGridAndFoundByFirstMatch)
{
    Make();
    for (int i = 0; i < COLOR_GRID_COLORS; ++i) {
        EXPECT_EQ(dialog->Palette[i], COLOR_GRID_PALETTE[i]);
        // Finding each colour at its own index also shows that the palette holds no colour twice,
        // since a repeat would be found at its first place.
        EXPECT_EQ(dialog->FindPaletteIndex(COLOR_GRID_PALETTE[i]), i);
    }
    // A colour outside the palette gives 0 as well, so the result alone does not tell it from a
    // match with the first square.
    EXPECT_EQ(dialog->FindPaletteIndex(0x123456), 0);
}

TEST_F(SetUpDialogTest, StoredColourTextsAreReadByTheIntegerRule)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: missing
        TColor expected;
    };
    // Leading blanks and a plus sign are accepted and reading stops at the first character that is
    // no digit: "  65280xyz" gives 65280, or 0x00FF00. Text without a number, and empty text, give
    // 0, while a missing value gives the default. Numbers beyond 32 bits stop at the nearest
    // limit, and -1 fills all the bits.
    const Case cases[] = {
        {"K_BackColor", "128", 0x000080},          {"K_UpColor", nullptr, 0x0000FF},
        {"K_DownColor", "  65280xyz", 0x00FF00},  {"K_CenterColor", "red", 0x000000},
        {"BuyArrowColor", "-1", 0xFFFFFFFF},      {"SellArrowColor", "", 0x000000},
        {"DecisionColor", "+8421376", 0x808000},  {"TrendUpColor", "99999999999", 0x7FFFFFFF},
        {"TrendDownColor", "-99999999999", 0x80000000}, {"TextBackColor", "12632256", 0xC0C0C0},
    };
    for (const Case& c : cases)
        if (c.text != nullptr)
            Store(REG_KEY_SETUP, c.name, c.text);
    Make();
    for (int k = 0; k < CHART_COLOR_COUNT; ++k) {
        // The cases must stand in the order of CHART_COLOR_NAMES, because k selects both the case
        // and the colour.
        EXPECT_STREQ(CHART_COLOR_NAMES[k], cases[k].name);
        EXPECT_EQ(SetupColorAt(colors, k), cases[k].expected) << cases[k].name;
    }
}

TEST_F(SetUpDialogTest, ColoursChosenOnOkAreWrittenAndReadBackAtTheNextStart)
{
    Store(REG_KEY_SETUP, "TextBackColor", "255");
    Make();
    // The text background is stored as red beforehand. No list item edits it, so OK has to carry
    // it through unchanged.
    const int result = Show(dialog->ui.TabSheetColor, [this](TUserSetup& d) {
        PickColour(1, 12); // rising bars blue
        PickColour(8, 5);  // falling trend purple
        EXPECT_EQ(colors.K_UpColor, 0x0000FFu) << "edits are not in force before Apply or OK";
        d.ui.OKBtn->click();
    });
    EXPECT_EQ(result, mrOk);
    // Blue is in the high byte of a colour and red in the low one, so blue is 0xFF0000 and is
    // stored as 16711680.
    EXPECT_EQ(colors.K_UpColor, 0xFF0000u);
    EXPECT_EQ(colors.TrendDownColor, 0x800080u);
    EXPECT_EQ(colors.TextBackColor, 0x0000FFu);
    EXPECT_EQ(mainWindow.Applied(), 1) << "OK announces once; the close restores nothing";
    EXPECT_EQ(Stored(REG_KEY_SETUP, "K_UpColor"), "16711680");
    EXPECT_EQ(Stored(REG_KEY_SETUP, "TrendDownColor"), "8388736");
    EXPECT_EQ(Stored(REG_KEY_SETUP, "K_BackColor"), "16777215");
    EXPECT_EQ(Stored(REG_KEY_SETUP, "TextBackColor"), "255");

    const CHART_COLORS saved = colors;
    dialog.reset();
    // The record is emptied so that the colours compared below can only have come from the
    // registry.
    colors = CHART_COLORS{};
    Make();
    EXPECT_TRUE(Same(colors, saved));
}

// 0xFF000000 has its top bit set. Written unsigned it would be 4278190080, which the reading rule
// cuts to 0x7FFFFFFF; as -16777216 it comes back unchanged.
TEST_F(SetUpDialogTest, NegativeColourIsWrittenAsSignedDecimal)
{
    Store(REG_KEY_SETUP, "TextBackColor", "-16777216");
    Make();
    EXPECT_EQ(colors.TextBackColor, 0xFF000000u);
    Show(dialog->ui.TabSheetOther, [](TUserSetup& d) { d.ui.OKBtn->click(); });
    EXPECT_EQ(Stored(REG_KEY_SETUP, "TextBackColor"), "-16777216");
}

// Nothing was stored for the colours or columns before, and only the colour page is shown. OK
// still writes the values of all three pages, so the defaults become stored values.
TEST_F(SetUpDialogTest, OkWithNothingChangedWritesEveryValue)
{
    Make();
    Show(dialog->ui.TabSheetColor, [](TUserSetup& d) { d.ui.OKBtn->click(); });
    // In the order of CHART_COLOR_NAMES; 32768, for example, is 0x008000, the green of falling
    // bars.
    const char* expected[CHART_COLOR_COUNT] = {"16777215", "255", "32768", "0",        "16711935",
                                               "0",        "32896", "65535", "16776960", "16777215"};
    for (int k = 0; k < CHART_COLOR_COUNT; ++k)
        EXPECT_EQ(Stored(REG_KEY_SETUP, CHART_COLOR_NAMES[k]), expected[k]) << CHART_COLOR_NAMES[k];
    EXPECT_EQ(Stored(REG_KEY_SETUP, "QuoteItem"), "1,2,3,4,5,6,7,8,9,10,");
    EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), env.DataDir().toStdString());
}

TEST_F(SetUpDialogTest, ApplyThenCancelAnnouncesThreeTimesAndRestores)
{
    Make();
    // Records the colour inside the showing, because after Show returns only the restored value
    // can be seen.
    std::vector<TColor> seen;
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        PickColour(0, 4); // navy background
        d.ui.SpeedButtonApply->click();
        seen.push_back(colors.K_BackColor);
        EXPECT_TRUE(d.isVisible()) << "Apply keeps the dialog open";
        d.ui.CancelBtn->click();
        seen.push_back(colors.K_BackColor);
    });
    // The second value was read before the dialog had closed, so the Cancel button itself restores
    // the colour.
    EXPECT_EQ(seen, (std::vector<TColor>{kNavy, 0xFFFFFF}));
    EXPECT_EQ(colors.K_BackColor, 0xFFFFFFu);
    EXPECT_EQ(mainWindow.Applied(), 3) << "Apply, Cancel and the close";
    EXPECT_EQ(mainWindow.received.size(), 3u);
    EXPECT_FALSE(Stored(REG_KEY_SETUP, "K_BackColor")) << "Apply saves nothing";
}

TEST_F(SetUpDialogTest, ApplyTwiceThenOkKeepsTheLastEdit)
{
    Make();
    // Each Apply puts the current edits in force and announces them. OK then announces a third
    // time, and the close after it does not bring the first colours back.
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        PickColour(4, 9);
        d.ui.SpeedButtonApply->click();
        PickColour(4, 10);
        d.ui.SpeedButtonApply->click();
        d.ui.OKBtn->click();
    });
    EXPECT_EQ(colors.BuyArrowColor, 0x00FF00u);
    EXPECT_EQ(mainWindow.Applied(), 3);
    EXPECT_EQ(Stored(REG_KEY_SETUP, "BuyArrowColor"), "65280");
}

// Closing the window does not pass through the Cancel button, so there is one restoring
// announcement where Cancel gives two.
TEST_F(SetUpDialogTest, TitleBarCloseRestoresAndAnnouncesOnce)
{
    Make();
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        PickColour(2, 13);
        d.ui.SpeedButtonApply->click();
        EXPECT_EQ(colors.K_DownColor, kMagenta);
        d.close();
    });
    EXPECT_EQ(colors.K_DownColor, 0x008000u);
    EXPECT_EQ(mainWindow.Applied(), 2) << "Apply and the close";
}

TEST_F(SetUpDialogTest, EscapePressesCancelAndEnterPressesOk)
{
    Make();
    int result = Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(mainWindow.Applied(), 2) << "Cancel and the close";

    // Applied counts everything received so far, so the messages of the first showing are removed
    // before the second.
    mainWindow.received.clear();
    result = Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        PickColour(3, 11);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &enter);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(colors.K_CenterColor, 0x00FFFFu);
    EXPECT_EQ(mainWindow.Applied(), 1);
    EXPECT_EQ(Stored(REG_KEY_SETUP, "K_CenterColor"), "65535");
}

// The colour Default replaces the colours that Cancel goes back to. Cancel therefore leaves the
// defaults in force, while the registry keeps 8388608, the navy of 0x800000, for the next start.
TEST_F(SetUpDialogTest, ColourDefaultThenCancelKeepsTheDefaultsInForceButNotStored)
{
    Store(REG_KEY_SETUP, "K_UpColor", "8388608");
    Store(REG_KEY_SETUP, "TextBackColor", "0");
    Make();
    ASSERT_EQ(colors.K_UpColor, kNavy);
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        // Row 1 is selected so that the return to row 0 after Default can be seen.
        d.ui.ListBoxColorItem->setCurrentRow(1);
        d.ui.SpeedButtonDefault->click();
        EXPECT_EQ(colors.K_UpColor, 0x0000FFu) << "in force at once";
        EXPECT_EQ(d.ui.ListBoxColorItem->currentRow(), 0);
        EXPECT_EQ(d.CColorGrid->ForegroundIndex(), 15) << "the background's white square";
        d.ui.CancelBtn->click();
    });
    EXPECT_TRUE(Same(colors, DefaultChartColors()));
    EXPECT_EQ(Stored(REG_KEY_SETUP, "K_UpColor"), "8388608");
    dialog.reset();
    Make();
    EXPECT_EQ(colors.K_UpColor, kNavy) << "the next start shows the stored colours again";
}

// Default sets all ten colours to their defaults, the text background too,
// though no list item edits it.
TEST_F(SetUpDialogTest, ColourDefaultResetsTheTextBackgroundToo)
{
    Store(REG_KEY_SETUP, "TextBackColor", "4210752");
    Make();
    // 4210752 is 0x404040. It differs from the white default, so a reset that left this colour out
    // would show.
    ASSERT_EQ(colors.TextBackColor, 0x404040u);
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        d.ui.SpeedButtonDefault->click();
        d.ui.OKBtn->click();
    });
    EXPECT_EQ(colors.TextBackColor, 0xFFFFFFu);
    EXPECT_EQ(Stored(REG_KEY_SETUP, "TextBackColor"), "16777215");
}

TEST_F(SetUpDialogTest, TextBackColourSurvivesEveryShowing)
{
    Store(REG_KEY_SETUP, "TextBackColor", "4210752");
    Make();
    for (int i = 0; i < 3; ++i)
        Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
            // The loop repaints all nine list items with the square of the same number. The text
            // background is the tenth colour and must stay as stored, both when a showing is
            // cancelled and when it is saved.
            for (int item = 0; item < 9; ++item)
                PickColour(item, item);
            d.ui.SpeedButtonApply->click();
            (i == 2 ? d.ui.OKBtn : d.ui.CancelBtn)->click();
        });
    EXPECT_EQ(colors.TextBackColor, 0x404040u);
    EXPECT_EQ(Stored(REG_KEY_SETUP, "TextBackColor"), "4210752");
    // Item 5 was given square 5, purple, which shows that the last showing's edits did take
    // effect.
    EXPECT_EQ(colors.SellArrowColor, 0x800080u);
}

TEST_F(SetUpDialogTest, ColourOutsideThePaletteMarksSquareZeroUntilAClick)
{
    Store(REG_KEY_SETUP, "DecisionColor", "1193046"); // 0x123456
    Make();
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        // Selecting the item only moves the mark to square 0, because the colour has no square of
        // its own. The mark must not be written back, or viewing the item would turn it black.
        d.ui.ListBoxColorItem->setCurrentRow(6);
        EXPECT_EQ(d.CColorGrid->ForegroundIndex(), 0);
        EXPECT_EQ(d.EditedColors.DecisionColor, 0x123456u);
        d.ui.SpeedButtonApply->click();
        EXPECT_EQ(colors.DecisionColor, 0x123456u) << "unchanged without a click";
        // Square 0 is already marked, but a real click on it still counts as a choice and sets
        // black.
        PickColour(6, 0);
        EXPECT_EQ(d.EditedColors.DecisionColor, 0x000000u);
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(colors.DecisionColor, 0x123456u);
}

TEST_F(SetUpDialogTest, ListShowsTheEditedColourOfEachItem)
{
    Make();
    Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
        EXPECT_EQ(d.ui.ListBoxColorItem->currentRow(), 0);
        EXPECT_EQ(d.CColorGrid->ForegroundIndex(), 15);
        // Palette squares of the nine default colours in list order. White is square 15 and red
        // square 9; the two items that are black by default share square 0.
        const int expected[9] = {15, 9, 2, 0, 13, 0, 3, 11, 14};
        for (int item = 0; item < 9; ++item) {
            d.ui.ListBoxColorItem->setCurrentRow(item);
            EXPECT_EQ(d.CColorGrid->ForegroundIndex(), expected[item]) << item;
        }
        d.ui.CancelBtn->click();
    });
}

// Empty pieces between commas are skipped, so ",,5,,,6" fills columns 1 and 2. A piece that names
// no item still uses up its column: in "0,22,abc,-4,11," the 11 lands in column 5. Pieces after
// the tenth are dropped, and columns without a piece keep their items.
TEST_F(SetUpDialogTest, StoredQuoteItemsFillTheColumns)
{
    struct Case {
        const char* text;
        std::vector<int> items;
    };
    // Both strings are named variables because the cases keep only pointers to their characters.
    const std::string longText = std::string(97, ' ') + "3,";       // 99 characters: read
    const std::string tooLong = std::string(98, ' ') + "3,";        // 100 characters: ignored
    const Case cases[] = {
        {"3,1,2,", {3, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {",,5,,,6", {5, 6, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"21,20,19,18,17,16,15,14,13,12,11,1,", {21, 20, 19, 18, 17, 16, 15, 14, 13, 12}},
        // A number that names no item keeps that column's item.
        {"0,22,abc,-4,11,", {1, 2, 3, 4, 11, 6, 7, 8, 9, 10}},
        {"", kDefaultItems},
        {longText.c_str(), {3, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {tooLong.c_str(), kDefaultItems},
    };
    for (const Case& c : cases) {
        // Columns that the text does not set keep what the map holds, so without this the items of
        // the previous case would show through.
        QuoteColumnMap = DefaultQuoteColumns();
        Store(REG_KEY_SETUP, "QuoteItem", c.text);
        Make();
        EXPECT_EQ(MapItems(), c.items) << '"' << c.text << '"';
        EXPECT_EQ(CellItems(), c.items) << '"' << c.text << '"';
        // Entry 0 is outside the user's choice, so no stored text may change it.
        EXPECT_EQ(QuoteColumnMap.ColumnItem[0], 0);
        dialog.reset();
    }
}

TEST_F(SetUpDialogTest, QuoteColumnsChosenOnOkAreStored)
{
    Make();
    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        // Column 8 gets item 21, the last in the box, and column 1 gets item 11. The order of the
        // choices does not matter, since the stored list runs by column.
        ChooseQuoteItem(8, 21);
        ChooseQuoteItem(1, 11);
        EXPECT_EQ(d.QuoteCell(8), QStringLiteral(" 賣三量"));
        EXPECT_EQ(QuoteColumnMap.ColumnItem[8], 8) << "the map waits for OK";
        d.ui.OKBtn->click();
    });
    EXPECT_EQ(MapItems(), (std::vector<int>{11, 2, 3, 4, 5, 6, 7, 21, 9, 10}));
    EXPECT_EQ(Stored(REG_KEY_SETUP, "QuoteItem"), "11,2,3,4,5,6,7,21,9,10,");
    EXPECT_EQ(mainWindow.Applied(), 1);

    dialog.reset();
    // The map is set back to the defaults so that the items checked next must come from the stored
    // text.
    QuoteColumnMap = DefaultQuoteColumns();
    Make();
    EXPECT_EQ(MapItems(), (std::vector<int>{11, 2, 3, 4, 5, 6, 7, 21, 9, 10}));
}

// The cells are filled from the map at each showing. A cell edit that never reached the map
// through OK is therefore gone the next time.
TEST_F(SetUpDialogTest, UnsavedCellEditsAreDiscardedAtTheNextShowing)
{
    Make();
    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        ChooseQuoteItem(2, 14);
        d.ui.SpeedButtonApply->click(); // applies colours only
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(MapItems(), kDefaultItems);
    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        EXPECT_EQ(CellItems(), kDefaultItems);
        d.ui.CancelBtn->click();
    });
    EXPECT_FALSE(Stored(REG_KEY_SETUP, "QuoteItem"));
}

// Unlike the colour Default, this button changes only the cells. Cancel leaves the map at 3, 1, 2
// and the rest, and the next showing fills the cells from it again.
TEST_F(SetUpDialogTest, QuoteDefaultRefillsTheCellsAndTheMapOnlyOnOk)
{
    Store(REG_KEY_SETUP, "QuoteItem", "3,1,2,");
    Make();
    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        d.ui.SpeedButtonQuoteDefault->click();
        EXPECT_EQ(CellItems(), kDefaultItems);
        EXPECT_EQ(MapItems(), (std::vector<int>{3, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(MapItems(), (std::vector<int>{3, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(Same(colors, DefaultChartColors()));

    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        EXPECT_EQ(CellItems(), (std::vector<int>{3, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
        d.ui.SpeedButtonQuoteDefault->click();
        d.ui.OKBtn->click();
    });
    EXPECT_EQ(MapItems(), kDefaultItems);
    EXPECT_EQ(Stored(REG_KEY_SETUP, "QuoteItem"), "1,2,3,4,5,6,7,8,9,10,");
}

TEST_F(SetUpDialogTest, DefaultOnTheOtherPageDoesNothing)
{
    // Black and item 5 both differ from the defaults, red and item 1, so a reset of either page
    // would be noticed.
    Store(REG_KEY_SETUP, "K_UpColor", "0");
    Store(REG_KEY_SETUP, "QuoteItem", "5,");
    Make();
    Show(dialog->ui.TabSheetOther, [&](TUserSetup& d) {
        // The handler is called directly while the third page is current; it works by the current
        // page, and this one has no defaults to set.
        d.SpeedButtonDefaultClick(d.ui.SpeedButtonDefault);
        EXPECT_EQ(colors.K_UpColor, 0u);
        EXPECT_EQ(CellItems()[0], 5);
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(colors.K_UpColor, 0u);
}

TEST_F(SetUpDialogTest, AnnouncementsGoToTheWindowOfTheLatestSetMainHandle)
{
    Make();
    MainWindowStandIn other;
    dialog->SetMainHandle(&other);
    Show(dialog->ui.TabSheetColor, [](TUserSetup& d) { d.ui.SpeedButtonApply->click(); d.ui.OKBtn->click(); });
    // One announcement for Apply and one for OK, sent to the window set last. The first window
    // gets none.
    EXPECT_EQ(other.Applied(), 2);
    EXPECT_EQ(mainWindow.Applied(), 0);
    // The dialog outlives the local window, so its handle is taken away before that window is
    // destroyed.
    dialog->SetMainHandle(nullptr);
    Show(dialog->ui.TabSheetColor, [](TUserSetup& d) { d.ui.CancelBtn->click(); }); // nobody to tell: no crash
    EXPECT_EQ(other.Applied(), 2);
}

TEST_F(SetUpDialogTest, ShowPageSelectsThePage)
{
    Make();
    for (QWidget* page : {dialog->ui.TabSheetQuote, dialog->ui.TabSheetOther, dialog->ui.TabSheetColor}) {
        QWidget* shown = nullptr;
        Show(page, [&](TUserSetup& d) {
            // The current page is read inside the showing, before Cancel closes the dialog.
            shown = d.ui.PageControlSetup->currentWidget();
            d.ui.CancelBtn->click();
        });
        EXPECT_EQ(shown, page);
    }
}

// ---- the data folder ----

TEST_F(SetUpDialogTest, FolderIsShownFromTheRegistryAtEveryShowing)
{
    // The fixture has stored a data folder, so the value is removed to get the case with none.
    C_REGISTER(REG_KEY_PROGRAM).DeleteValue("WorkDir");
    Make();
    // Starts with a text the dialog would not show, so an empty result proves that the field was
    // read.
    QString shown = QStringLiteral("x");
    Show(dialog->ui.TabSheetOther, [&](TUserSetup& d) {
        shown = d.ui.EditSaveDir->text();
        d.ui.EditSaveDir->setText(QStringLiteral("/typed/but/cancelled"));
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(shown, QString());
    // Stored between two showings of the same dialog. The field must follow the registry, not the
    // text typed and cancelled before.
    Store(REG_KEY_PROGRAM, "WorkDir", "/資料/Z7Q3");
    Show(dialog->ui.TabSheetOther, [&](TUserSetup& d) {
        shown = d.ui.EditSaveDir->text();
        d.ui.CancelBtn->click();
    });
    EXPECT_EQ(shown, QStringLiteral("/資料/Z7Q3"));
    EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), "/資料/Z7Q3");
}

TEST_F(SetUpDialogTest, FolderOnOkIsStoredAndMadeCurrentCreatingOnlyItsLastLevel)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString existing = data.filePath(QStringLiteral("已有"));
    ASSERT_TRUE(QDir().mkdir(existing));
    Make();
    // The first folder exists and is only entered. The second is missing but its parent exists, so
    // OK creates that one level.
    for (const QString& typed : {existing, data.filePath(QStringLiteral("新資料夾"))}) { // parent exists: created
        Show(dialog->ui.TabSheetOther, [&](TUserSetup& d) {
            d.ui.EditSaveDir->setText(typed);
            d.ui.OKBtn->click();
        });
        EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), typed.toStdString());
        // The current path has its links resolved, and a temporary folder may be reached through
        // one, so the canonical form is compared. It is empty for a folder that does not exist, so
        // this also checks the creation.
        EXPECT_EQ(QDir::currentPath(), QDir(typed).canonicalPath()) << typed.toStdString();
    }
    EXPECT_TRUE(answerer.messages.empty());
    // The process must leave the temporary folder before QTemporaryDir removes it at the end of
    // the test.
    env.RestoreWorkingDir();
}

// The wizard refuses a folder the data cannot live in; the dialog stored an
// empty one or one it could not create, which no later start could enter.
TEST_F(SetUpDialogTest, UnusableFolderIsRefusedAsTheWizardRefusesIt_FaultEmptyOrUncreatableFolderIsStored)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QFile file(data.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString cases[] = {
        QString(),                                      // empty
        data.filePath(QStringLiteral("missing/nested")), // parent missing: cannot be created
        file.fileName(),                                // no folder
    };
    Make();
    // The test starts in the data folder, so a refused folder that was entered all the same would
    // show as a changed path.
    ASSERT_TRUE(QDir::setCurrent(env.DataDir()));
    for (const QString& typed : cases) {
        // Cleared for each case, so the count below means one message for each refusal.
        answerer.messages.clear();
        bool stayedOpen = false;
        Show(dialog->ui.TabSheetColor, [&](TUserSetup& d) {
            d.ui.EditSaveDir->setText(typed);
            d.ui.OKBtn->click();
            stayedOpen = d.isVisible();
            // A refused OK leaves the dialog open, so Cancel has to end the showing. It must not
            // store the refused text either.
            d.ui.CancelBtn->click();
        });
        EXPECT_TRUE(stayedOpen) << typed.toStdString();
        EXPECT_EQ(answerer.messages.size(), 1u) << typed.toStdString();
        EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), env.DataDir().toStdString()) << typed.toStdString();
        EXPECT_EQ(QDir::currentPath(), QDir(env.DataDir()).canonicalPath());
    }
    // The refusal must not leave the missing parent behind as a half-made path.
    EXPECT_FALSE(QDir(data.filePath(QStringLiteral("missing"))).exists());
    env.RestoreWorkingDir();
}

// ---- texts by the mode record ----

TEST_F(SetUpDialogTest, TextsFollowTheirRules)
{
    struct Case {
        BYTE gb, china, win9x;
        bool buttonsGb; // rule C
        bool captionGb; // rule G
        bool labelsGb;  // rule M
    };
    // The columns follow from the flags. Rule C is GbTexts, or ChinaMarket together with Win9x;
    // rule G is GbTexts alone; rule M is ChinaMarket alone. With china and win9x set and gb clear,
    // the buttons and labels are simplified and the caption is traditional.
    const Case cases[] = {
        {0, 0, 0, false, false, false}, {1, 0, 0, true, true, false}, {0, 1, 0, false, false, true},
        {0, 1, 1, true, false, true},   {1, 1, 0, true, true, true},  {0, 0, 1, false, false, false},
    };
    for (const Case& c : cases) {
        ModeFlags = MODE_FLAGS{};
        ModeFlags.GbTexts = c.gb;
        ModeFlags.ChinaMarket = c.china;
        ModeFlags.Win9x = c.win9x;
        // The texts are chosen while the dialog is built, so the flags must be set before this and
        // a new dialog is needed for each case.
        Make();
        const auto& ui = dialog->ui;
        const std::string where = "gb " + std::to_string(c.gb) + " china " + std::to_string(c.china) + " 9x " +
                                  std::to_string(c.win9x);
        EXPECT_EQ(ui.OKBtn->text(), c.buttonsGb ? QStringLiteral("确定更改 &Y") : QStringLiteral("確定更改 &Y")) << where;
        EXPECT_EQ(ui.CancelBtn->text(), c.buttonsGb ? QStringLiteral("放弃 &C") : QStringLiteral("放棄 &C")) << where;
        EXPECT_EQ(dialog->windowTitle(), c.captionGb ? QStringLiteral("设置") : QStringLiteral("設置")) << where;
        EXPECT_EQ(ui.PageControlSetup->tabText(1), c.captionGb ? QStringLiteral("报价栏位设置") : QStringLiteral("報價欄位設置"))
            << where;
        EXPECT_EQ(ui.SpeedButtonDefault->text(), c.labelsGb ? QStringLiteral("缺省配置 &Default") : QStringLiteral("預設值 &Default"))
            << where;
        EXPECT_EQ(ui.SpeedButtonApply->text(), c.labelsGb ? QStringLiteral("运用/测试 &Apply") : QStringLiteral("運用/測試 &Apply"))
            << where;
        EXPECT_EQ(ui.Label3->text(),
                  c.labelsGb ? QStringLiteral("资料储存位置(供盘後查询使用):") : QStringLiteral("資料儲存位置(供盤後查詢使用):"))
            << where;
        ASSERT_EQ(ui.ListBoxColorItem->count(), 9) << where;
        EXPECT_EQ(ui.ListBoxColorItem->item(8)->text(), c.labelsGb ? QStringLiteral("导航阴线") : QStringLiteral("導航陰線"))
            << where;
        ASSERT_EQ(ui.ComboBoxQuoteItem->count(), 21) << where;
        // Index 20 is item 21, the last one, so a list that is short or shifted would show here.
        EXPECT_EQ(ui.ComboBoxQuoteItem->itemText(20), c.labelsGb ? QStringLiteral(" 卖三量") : QStringLiteral(" 賣三量"))
            << where;
        EXPECT_EQ(dialog->QuoteCell(10), c.labelsGb ? QStringLiteral("  卖一") : QStringLiteral("  賣一")) << where;
        const QStringList memo = ui.MemoQuoteHelp->toPlainText().split(QLatin1Char('\n'));
        // Asserted before memo[7] is read, since a shorter text would put that index outside the
        // list.
        ASSERT_EQ(memo.size(), 8) << where;
        EXPECT_EQ(memo[7], c.labelsGb ? QStringLiteral("      '缺省配置'按钮,完成後再按下'确定更改'按钮")
                                      : QStringLiteral("      '預設值'按鈕,完成後再按下'確定更改'按鈕"))
            << where;
        dialog.reset();
    }
}

// The registry holds item numbers, not texts, so a stored 12 shows the market's own wording for
// that item.
TEST_F(SetUpDialogTest, StoredChoicesWorkInTheChinaMarketToo)
{
    ModeFlags.ChinaMarket = 1;
    Store(REG_KEY_SETUP, "QuoteItem", "12,");
    Make();
    EXPECT_EQ(dialog->QuoteCell(1), QStringLiteral(" 买一量"));
    Show(dialog->ui.TabSheetQuote, [&](TUserSetup& d) {
        ChooseQuoteItem(2, 7);
        d.ui.OKBtn->click();
    });
    // Column 2 now shows item 7, which column 7 shows too; the same item may stand in two columns.
    EXPECT_EQ(Stored(REG_KEY_SETUP, "QuoteItem"), "12,7,3,4,5,6,7,8,9,10,");
}

// A relative folder was entered against the current folder, which is the data
// folder itself: every OK went one level deeper (cache, cache/cache, ...).
TEST_F(SetUpDialogTest, RelativeFolderIsRefusedInsteadOfNestingAtEveryOk)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The process stands in the data folder, as it does after a successful OK, so a relative
    // "cache" would be resolved inside it.
    ASSERT_TRUE(QDir::setCurrent(data.path()));
    Store(REG_KEY_PROGRAM, "WorkDir", data.path().toUtf8().constData());
    Make();
    // OK checks the folder whichever page is shown. When it refuses, it must turn to the folder
    // page so that the user sees the field in question.
    for (QWidget* page : {dialog->ui.TabSheetColor, dialog->ui.TabSheetQuote, dialog->ui.TabSheetOther}) {
        answerer.messages.clear();
        bool stayedOpen = false;
        QWidget* shownPage = nullptr;
        Show(page, [&](TUserSetup& d) {
            d.ui.EditSaveDir->setText(QStringLiteral("cache"));
            d.ui.OKBtn->click();
            stayedOpen = d.isVisible();
            // Read after the refusal and before Cancel, while the dialog is still open.
            shownPage = d.ui.PageControlSetup->currentWidget();
            d.ui.CancelBtn->click();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shownPage, dialog->ui.TabSheetOther) << "the refused folder is shown";
        ASSERT_EQ(answerer.messages.size(), 1u);
        // The message names the folder as it was typed.
        EXPECT_NE(answerer.Texts()[0].find("cache"), std::string::npos);
        EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), data.path().toStdString());
        EXPECT_EQ(QDir::currentPath(), QDir(data.path()).canonicalPath());
        EXPECT_FALSE(QDir(data.filePath(QStringLiteral("cache"))).exists());
    }
    // An absolute folder, typed with a trailing "/", is taken.
    const QString typed = data.filePath(QStringLiteral("cache")) + QLatin1Char('/');
    Show(dialog->ui.TabSheetOther, [&](TUserSetup& d) {
        d.ui.EditSaveDir->setText(typed);
        d.ui.OKBtn->click();
    });
    // The text is stored as typed, with its trailing slash, while the current path is compared in
    // canonical form without it. The folder did not exist until this OK created it.
    EXPECT_EQ(Stored(REG_KEY_PROGRAM, "WorkDir"), typed.toStdString());
    EXPECT_EQ(QDir::currentPath(), QDir(data.filePath(QStringLiteral("cache"))).canonicalPath());
    // Leaves the temporary folder before it is removed at the end of the test.
    env.RestoreWorkingDir();
}
