// The energy and pick list dialog.
#include "dialogs/Energy.h"
#include "dialogs/DialogTestSupport.h"

#include <QFontMetrics>

namespace {

// Builds a record of eight texts in column order. The sign of the energy text decides the grid:
// "500" goes to the plus grid and "-20" to the minus grid.
EnergyTexts Record(const std::string& code, const std::string& name, const std::string& energy)
{
    return {code, name, "1", energy, "a", "b", "c", "d"};
}

// The dialog splits one stream of records over a plus grid and a minus grid and keeps a stock list
// for each. ResetLists has to run before records are added, since it clears the grids and prepares
// the lists for the current stock count. AddEnergyRow chooses the side by the sign of the energy
// and derives the row from the record number, while AddStrengthRow chooses by class and appends.
// Double clicks on either grid go to the fake chooser.
class EnergyDialogTest : public DialogTest {
protected:
    EnergyDialogTest()
    {
        // The dialog member is already constructed when this body runs, so its texts and sizes
        // come from the flags the environment starts with. The stock count takes effect at the
        // next ResetLists.
        ModeFlags.StockCount = 100;
        dialog.Chooser = &chooser;
    }
    StringGrid* Plus() { return dialog.ui.StringGridEnergy; }
    StringGrid* Minus() { return dialog.ui.StringGridMinusEnergy; }
    // Declared before the dialog that points to it, so it is destroyed later.
    FakeChooser chooser;
    TOKBottomDlgEnergy dialog;
};

} // namespace

TEST_F(EnergyDialogTest, ConstructorSetsHeadersColoursAndSizes)
{
    for (StringGrid* grid : {Plus(), Minus()}) {
        EXPECT_EQ(grid->ColCount(), 8);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->FixedCols(), 0);
        EXPECT_EQ(grid->Cell(0, 0), QString::fromUtf8("股票代號"));
        EXPECT_EQ(grid->Cell(7, 0), QString::fromUtf8("  主力"));
        EXPECT_EQ(grid->DefaultRowHeight(), 15);
        EXPECT_EQ(grid->Hint(), QString::fromUtf8("雙擊反白列,加入自選股"));
    }
    EXPECT_EQ(Plus()->Color(), 0x5F5FFFu);
    EXPECT_EQ(Minus()->Color(), 0x00FF00u);
    // Measured with the dialog's own font, so the expected width follows whatever font the test
    // machine provides.
    const int column = QFontMetrics(dialog.font()).horizontalAdvance(QString::fromUtf8("股票代號")) + 2;
    EXPECT_EQ(dialog.ColumnWidth(), column);
    EXPECT_EQ(dialog.width(), 8 * column + 30);
    EXPECT_EQ(dialog.ui.SpeedButtonOK->text(), QString::fromUtf8("關閉/回主頁(&R)"));
    // The lists do not exist until the first ResetLists.
    EXPECT_EQ(dialog.GetList(true), nullptr);
}

TEST_F(EnergyDialogTest, DayListPlacesTheSubHeaderAboveBothGrids)
{
    dialog.ResetLists();
    // Record 0 of a day list is a second header line. It appears in row 1 of both grids and is not
    // counted as a stock.
    dialog.AddEnergyRow(Record("date", "-", "-"), 0, false);
    dialog.AddEnergyRow(Record("2330", "TSMC", "500"), 1, false);
    dialog.AddEnergyRow(Record("2317", "HonHai", "-20"), 2, false);
    // Called once the rows are in, to fix the sub-header along with the header.
    dialog.KeepSubHeaderRows();
    EXPECT_EQ(Plus()->Cell(0, 1), QStringLiteral("date"));
    EXPECT_EQ(Minus()->Cell(0, 1), QStringLiteral("date"));
    EXPECT_EQ(Plus()->Cell(0, 2), QStringLiteral("2330"));
    // In a day list a minus record goes to its number less LastPlusRow plus one: record 2 after
    // plus record 1 gives 2 - 1 + 1 = row 2, just below the sub-header.
    EXPECT_EQ(Minus()->Cell(0, 2), QStringLiteral("2317"));
    EXPECT_EQ(Minus()->Cell(3, 2), QStringLiteral("-20"));
    EXPECT_EQ(Plus()->FixedRows(), 2);
    EXPECT_EQ(Minus()->FixedRows(), 2);
    EXPECT_EQ(dialog.GetCount(true), 1);
    EXPECT_EQ(dialog.GetCount(false), 1);
    EXPECT_STREQ(dialog.GetList(true)[0].code, "2330");
    EXPECT_STREQ(dialog.GetList(false)[0].name, "HonHai");
    EXPECT_EQ(dialog.LastPlusRow, 1);
}

TEST_F(EnergyDialogTest, DayListOfOneRecordKeepsThreeRowsAndTwoFixed)
{
    dialog.ResetLists();
    dialog.AddEnergyRow(Record("date", "-", "-"), 0, false);
    dialog.KeepSubHeaderRows();
    for (StringGrid* grid : {Plus(), Minus()}) {
        // Two fixed rows need at least one ordinary row beneath them, so a blank third row is kept
        // although there is no stock to show.
        EXPECT_EQ(grid->RowCount(), 3);
        EXPECT_EQ(grid->FixedRows(), 2);
    }
    // The next reset brings both grids back to one fixed row.
    dialog.ResetLists();
    EXPECT_EQ(Plus()->RowCount(), 2);
    EXPECT_EQ(Plus()->FixedRows(), 1);
}

TEST_F(EnergyDialogTest, RealtimeListOfMinusRecordsOnlyStartsInRowOne)
{
    dialog.ResetLists();
    // With no plus record before it, record 0 must land in row 1 right under the header, not in
    // the header itself.
    dialog.AddEnergyRow(Record("2330", "a", "-1"), 0, true);
    dialog.AddEnergyRow(Record("2317", "b", "-2"), 1, true);
    dialog.AddEnergyRow(Record("1101", "c", "-3"), 2, true);
    // The plus grid got nothing and keeps its header and one blank row.
    EXPECT_EQ(Plus()->RowCount(), 2);
    EXPECT_TRUE(Plus()->Cell(0, 1).isEmpty());
    EXPECT_EQ(Minus()->RowCount(), 4);
    EXPECT_EQ(Minus()->Cell(0, 1), QStringLiteral("2330"));
    EXPECT_EQ(Minus()->Cell(0, 3), QStringLiteral("1101"));
    EXPECT_EQ(dialog.MinusCount, 3);
    EXPECT_EQ(dialog.PlusCount, 0);
}

TEST_F(EnergyDialogTest, RealtimeListPlusThenMinus)
{
    dialog.ResetLists();
    dialog.AddEnergyRow(Record("2330", "a", "9"), 0, true);
    dialog.AddEnergyRow(Record("2317", "b", "8"), 1, true);
    dialog.AddEnergyRow(Record("1101", "c", "-3"), 2, true);
    EXPECT_EQ(Plus()->Cell(0, 2), QStringLiteral("2317"));
    // A realtime list has no sub-header, so the minus row is the record number less that of the
    // last plus record: 2 - 1 = row 1.
    EXPECT_EQ(Minus()->Cell(0, 1), QStringLiteral("1101"));
    EXPECT_EQ(Minus()->RowCount(), 2);
}

// The rows count from the last plus record, as the lists come plus first. A
// minus record after a later plus record takes the row its number gives: the
// minus grid is cut back to it, while the stock list keeps every record.
TEST_F(EnergyDialogTest, MinusRecordsOutOfOrderTakeTheRowsTheirNumbersGive)
{
    // In the realtime case the plus record is number 2, so minus record 3 goes to row 3 - 2 = 1
    // and the grid shrinks to two rows. In the day case the date shifts each number by one and the
    // sub-header adds a row: 4 - 3 + 1 = 2, which leaves three rows.
    struct Case {
        bool realtime;
        int minusRows;   // the minus grid's row count at the end
        int lastRow;     // where the last record is shown
        int plusRow;     // where the plus record is shown
    } cases[] = {
        {true, 2, 1, 3},
        {false, 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realtime ? "realtime" : "day");
        dialog.ResetLists();
        int i = 0;
        if (!c.realtime)
            dialog.AddEnergyRow(Record("date", "-", "-"), i++, false);
        dialog.AddEnergyRow(Record("2330", "a", "-1"), i++, c.realtime);
        dialog.AddEnergyRow(Record("2317", "b", "-2"), i++, c.realtime);
        dialog.AddEnergyRow(Record("1101", "c", "7"), i++, c.realtime);
        dialog.AddEnergyRow(Record("2303", "d", "-3"), i++, c.realtime);
        EXPECT_EQ(Minus()->RowCount(), c.minusRows);
        EXPECT_EQ(Minus()->Cell(0, c.lastRow), QStringLiteral("2303"));
        EXPECT_EQ(Plus()->Cell(0, c.plusRow), QStringLiteral("1101"));
        ASSERT_EQ(dialog.MinusCount, 3);
        // The first minus record is still stored, although the last one has taken over the rows of
        // the grid.
        EXPECT_STREQ(dialog.MinusList[0].code, "2330");
        EXPECT_STREQ(dialog.MinusList[2].code, "2303");
        EXPECT_EQ(dialog.PlusCount, 1);
    }
}

TEST_F(EnergyDialogTest, PickClassesTable)
{
    // Classes 3 and above go to the plus grid and lower ones to the minus grid. Only 1 to 4 have a
    // label: 5 is a plus row with a blank state, while 0, -1 and the unreadable "x" are minus rows
    // with a blank state.
    struct Case {
        std::vector<std::string> classes;
        std::vector<QString> plus;  // column 2 of rows 1..
        std::vector<QString> minus;
    } cases[] = {
        {{"4", "1", "3"}, {QString::fromUtf8("強勢股"), QString::fromUtf8("可能強勢股")}, {QString::fromUtf8("可能弱勢股")}},
        {{"0", "-1", "x"}, {}, {QString(), QString(), QString()}},
        {{"5", "2"}, {QString()}, {QString::fromUtf8("弱勢股")}},
    };
    for (const Case& c : cases) {
        // The same dialog serves every case, so the rows of the previous one must go first.
        dialog.ResetLists();
        int n = 0;
        for (const std::string& cls : c.classes)
            dialog.AddStrengthRow(std::to_string(2330 + n++), "name", cls);
        EXPECT_EQ(dialog.GetCount(true), static_cast<int>(c.plus.size()));
        EXPECT_EQ(dialog.GetCount(false), static_cast<int>(c.minus.size()));
        // A side without records still has two rows, the header and a blank one.
        EXPECT_EQ(Plus()->RowCount(), std::max<int>(2, int(c.plus.size()) + 1));
        EXPECT_EQ(Minus()->RowCount(), std::max<int>(2, int(c.minus.size()) + 1));
        for (std::size_t i = 0; i < c.plus.size(); ++i)
            EXPECT_EQ(Plus()->Cell(2, int(i) + 1), c.plus[i]) << i;
        for (std::size_t i = 0; i < c.minus.size(); ++i) {
            EXPECT_EQ(Minus()->Cell(2, int(i) + 1), c.minus[i]) << i;
            EXPECT_EQ(Minus()->Cell(1, int(i) + 1), QStringLiteral("name"));
        }
    }
}

TEST_F(EnergyDialogTest, WithoutAStockTableRowsAreShownButNotKept)
{
    // Unlike the price list dialog, this one shows rows even when it has no room to store them.
    ModeFlags.StockCount = 0;
    dialog.ResetLists();
    dialog.AddEnergyRow(Record("2330", "a", "9"), 0, true);
    dialog.AddStrengthRow("2317", "b", "1");
    EXPECT_EQ(Plus()->Cell(0, 1), QStringLiteral("2330"));
    EXPECT_EQ(Minus()->Cell(0, 1), QStringLiteral("2317"));
    EXPECT_EQ(dialog.GetCount(true), 0);
    EXPECT_EQ(dialog.GetCount(false), 0);
    EXPECT_EQ(dialog.GetList(true), nullptr);
}

TEST_F(EnergyDialogTest, ListBiggerThanItsArrayStopsAtTheCapacity)
{
    // Must be set before ResetLists, which makes room for three entries on each side.
    ModeFlags.StockCount = 3;
    dialog.ResetLists();
    for (int i = 0; i < 40; ++i)
        dialog.AddEnergyRow(Record(std::to_string(1000 + i), "n", "5"), i, true);
    for (int i = 0; i < 40; ++i)
        dialog.AddStrengthRow(std::to_string(2000 + i), "n", "1");
    EXPECT_EQ(dialog.GetCount(true), 3);
    EXPECT_EQ(dialog.GetCount(false), 3);
    // The limit applies to the stored list only; the grid shows all forty records below its
    // header.
    EXPECT_EQ(Plus()->RowCount(), 41);
    EXPECT_EQ(Minus()->RowCount(), 41);
    // Entries are kept in order of arrival, so the third and last one is record 2, code 1002.
    EXPECT_STREQ(dialog.GetList(true)[2].code, "1002");
}

TEST_F(EnergyDialogTest, StoredTextsAreCutAtFifteenBytes)
{
    dialog.ResetLists();
    // Forty characters are cut to fifteen, and the stored name still ends properly, as it is read
    // back here as a C string.
    dialog.AddStrengthRow("2330", std::string(40, 'n'), "4");
    EXPECT_EQ(std::string(dialog.GetList(true)[0].name), std::string(15, 'n'));
}

TEST_F(EnergyDialogTest, NarrowWindowIsWidenedAndGridsFollowTheFormulas)
{
    dialog.resize(10, 300);
    dialog.FormResize();
    const int min = 2 * dialog.ColumnWidth() + 20;
    EXPECT_EQ(dialog.width(), min);
    const int buttonTop = 300 - 22 - 2;
    EXPECT_EQ(dialog.ui.SpeedButtonOK->geometry(), QRect((min - 89) / 2, buttonTop, 89, 22));
    // The space above the button is shared by the grids. With a height of 300 the button starts at
    // 276, so h is 137: the plus grid covers 0 to 136 and the minus grid 138 to 274, with a gap of
    // two pixels after each.
    const int h = (buttonTop - 2) / 2;
    EXPECT_EQ(Plus()->geometry(), QRect(0, 0, min, h - 1));
    EXPECT_EQ(Minus()->geometry(), QRect(0, h + 1, min, h - 1));
}

TEST_F(EnergyDialogTest, MenuPreparationForThePickLists)
{
    dialog.SetColumnCount(3);
    dialog.FitWidthToColumns(3);
    // One call writes the header into both grids, so the two sides cannot show different titles
    // for a column.
    dialog.SetHeaderCell(2, "狀態");
    EXPECT_EQ(Plus()->ColCount(), 3);
    EXPECT_EQ(Minus()->ColCount(), 3);
    EXPECT_EQ(Minus()->Cell(2, 0), QString::fromUtf8("狀態"));
    EXPECT_EQ(dialog.width(), 3 * dialog.ColumnWidth() + 30);
}

TEST_F(EnergyDialogTest, DoubleClickOffersColumnZeroCutToFifteen)
{
    dialog.ResetLists();
    dialog.AddEnergyRow(Record("2330", "a", "9"), 0, true);
    // Stored as record 1 after plus record 0, so it lands in row 1 of the minus grid.
    dialog.AddEnergyRow(Record(std::string(20, '7'), "b", "-1"), 1, true);
    dialog.show();
    Plus()->SetRow(1);
    dialog.StringGridEnergyDblClick();
    ASSERT_EQ(chooser.offered.size(), 1u);
    EXPECT_EQ(chooser.offered[0], "2330");
    EXPECT_FALSE(dialog.isVisible()); // accepted and OK: hidden

    dialog.show();
    chooser.accept = false;
    Minus()->SetRow(1);
    dialog.StringGridMinusEnergyDblClick();
    // The twenty digits in the cell reach the chooser cut to fifteen.
    EXPECT_EQ(chooser.offered.back(), std::string(15, '7'));
    EXPECT_TRUE(dialog.isVisible()); // refused: stays
    // Still one: the refused code ended the double click before the chooser was opened.
    EXPECT_EQ(chooser.shown, 1);

    // The dialog hides only if the code is accepted and the chooser also ends with OK; here just
    // the first holds.
    chooser.accept = true;
    chooser.result = mrCancel;
    dialog.StringGridMinusEnergyDblClick();
    EXPECT_TRUE(dialog.isVisible()); // cancelled in the chooser: stays
}
