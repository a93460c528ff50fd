// The reference and ranking list dialog.
#include "dialogs/BSinfo.h"
#include "dialogs/DialogTestSupport.h"

#include <QFontMetrics>

namespace {

// These tests set ModeFlags, call Make to build the price list dialog, fill it through AddPriceRow
// or SetTextCell, and then compare two results: the text in the grid and the entries from GetList.
// Row numbers passed to the dialog count from zero below the header, so row 0 is grid row 1. A
// double click hands the selected entry's code to the fake chooser, whose answer decides whether
// the dialog stays open.
class BSInfoDialogTest : public DialogTest {
protected:
    // The stock count limits how many entries a list keeps: 100 is ample for the short lists here,
    // 3 keeps three entries and 0 keeps none.
    BSInfoDialogTest() { ModeFlags.StockCount = 100; }
    // Built under the flags set so far.
    TOKBottomDlgBSInfo& Make()
    {
        // The new dialog is built before the assignment destroys the previous one, so a second
        // Make in a test briefly has two dialogs alive.
        dialog = std::make_unique<TOKBottomDlgBSInfo>();
        dialog->Chooser = &chooser;
        dialog->ResetList();
        return *dialog;
    }
    StringGrid* Grid() { return dialog->ui.StringGridBSInfo; }
    // Declared before the dialog, so it is destroyed after the dialog that holds a pointer to it.
    FakeChooser chooser;
    std::unique_ptr<TOKBottomDlgBSInfo> dialog;
};

} // namespace

TEST_F(BSInfoDialogTest, ConstructorMeasuresInTheTwelvePixelFont)
{
    Make();
    EXPECT_EQ(Grid()->ColCount(), 6);
    EXPECT_EQ(Grid()->FixedCols(), 0);
    EXPECT_EQ(Grid()->GridLineWidth(), 0);
    EXPECT_EQ(Grid()->DefaultRowHeight(), 15);
    EXPECT_EQ(Grid()->Cell(0, 0), QString::fromUtf8("  代號"));
    EXPECT_EQ(Grid()->Cell(5, 0), QString::fromUtf8("   收"));
    EXPECT_EQ(dialog->KeptRow, 1);
    EXPECT_EQ(dialog->width(), 6 * dialog->ColumnWidth() + 30);
    EXPECT_EQ(Grid()->Hint(), QString::fromUtf8("雙擊反白列,加入自選股"));
}

TEST_F(BSInfoDialogTest, ChinaTexts)
{
    ModeFlags.ChinaMarket = 1;
    Make();
    EXPECT_EQ(Grid()->Cell(2, 0), QString::fromUtf8("   开"));
    EXPECT_EQ(dialog->ui.SpeedButtonOK->text(), QString::fromUtf8("关闭/回主页(&R)"));
    // The market flag alone changes the header and the button, but the hint stays in traditional
    // characters until GbTexts is set as well.
    EXPECT_EQ(Grid()->Hint(), QString::fromUtf8("雙擊反白列,加入自選股"));
    ModeFlags.GbTexts = 1;
    Make();
    EXPECT_EQ(Grid()->Hint(), QString::fromUtf8("双击反白列,加入自选股"));
}

TEST_F(BSInfoDialogTest, PriceTable)
{
    // Prices arrive as whole numbers without a point. 12345 becomes 123.45, while code 2000001 in
    // the China market takes three decimals, so 1234 becomes 1.234. Text that is no number counts
    // as zero, and the result is padded on the left to eight characters.
    struct Case {
        BYTE china;
        const char* code;
        const char* price;
        const char* shown;
    } cases[] = {
        {0, "2330", "12345", "  123.45"}, {1, "2000001", "1234", "   1.234"}, {1, "1600000", "1234", "   12.34"},
        {0, "2330", "abc", "    0.00"},   {1, "2000001", "abc", "   0.000"},   {0, "2330", "-250", "   -2.50"},
    };
    for (const Case& c : cases) {
        ModeFlags.ChinaMarket = c.china;
        Make();
        dialog->AddPriceRow({c.code, "n", c.price, c.price, c.price, c.price}, 0);
        for (int col = 2; col < 6; ++col)
            EXPECT_EQ(Grid()->Cell(col, 1), QString::fromLatin1(c.shown)) << c.code << " " << c.price;
    }
}

TEST_F(BSInfoDialogTest, CodeColumnByMarket)
{
    Make();
    // The name is given as Big5 bytes and must reach the grid decoded, with three spaces in front.
    dialog->AddPriceRow({"2330", "\xA5\x78\xBF\x6E\xB9\x71", "1", "1", "1", "1"}, 0);
    EXPECT_EQ(Grid()->Cell(0, 1), QStringLiteral("     2330"));
    EXPECT_EQ(Grid()->Cell(1, 1), QString::fromUtf8("   台積電"));
    EXPECT_STREQ(dialog->GetList()[0].code, "2330");
    ModeFlags.ChinaMarket = 1;
    Make();
    dialog->AddPriceRow({"1600000", "n", "1", "1", "1", "1"}, 0);
    // List row 1 is grid row 2, and SetTextCell gives codes the same market mark as AddPriceRow
    // does.
    dialog->SetTextCell("Q000001", 0, 1);
    EXPECT_EQ(Grid()->Cell(0, 1), QString::fromUtf8("沪 600000"));
    EXPECT_EQ(Grid()->Cell(0, 2), QString::fromUtf8("深 000001"));
    // Only the cell swaps the leading digit for the market mark; the list keeps the full code,
    // which is what a double click offers.
    EXPECT_STREQ(dialog->GetList()[0].code, "1600000");
}

TEST_F(BSInfoDialogTest, SelectionReturnsToTheKeptRowOnceTheListIsLongEnough)
{
    Make();
    for (int i = 0; i < 8; ++i)
        dialog->AddPriceRow({std::to_string(1101 + i), "n", "1", "1", "1", "1"}, i);
    ASSERT_TRUE(Grid()->SetRow(5));
    // The reset saves the selected row in KeptRow before the rows go.
    dialog->ResetList();
    EXPECT_EQ(dialog->KeptRow, 5);
    // Four records fill grid rows 1 to 4, so row 5 does not exist yet and the selection cannot
    // return; the fifth record creates it.
    for (int i = 0; i < 4; ++i)
        dialog->AddPriceRow({std::to_string(1101 + i), "n", "1", "1", "1", "1"}, i);
    EXPECT_NE(Grid()->Row(), 5);
    dialog->AddPriceRow({"1105", "n", "1", "1", "1", "1"}, 4);
    EXPECT_EQ(Grid()->Row(), 5);
}

TEST_F(BSInfoDialogTest, ColumnsTitleAndGainCells)
{
    Make();
    // Counts below two are raised to two columns.
    dialog->SetColumnCount(0);
    EXPECT_EQ(Grid()->ColCount(), 2);
    dialog->SetColumnCount(1);
    EXPECT_EQ(Grid()->ColCount(), 2);
    dialog->SetColumnCount(4);
    dialog->FitWidthToColumns(4);
    EXPECT_EQ(dialog->width(), 4 * dialog->ColumnWidth() + 30);
    dialog->SetTitleCount("參考買進各股", 7);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("參考買進各股 [共有 7 ]"));

    dialog->SetTextCell("2330", 0, 0);
    dialog->SetTextCell("TSMC", 1, 0);
    dialog->SetTextCell("12000", 2, 0);
    dialog->SetTextCell("15", 3, 0);
    EXPECT_EQ(Grid()->Cell(2, 1), QStringLiteral("    12000"));
    EXPECT_EQ(Grid()->Cell(3, 1), QStringLiteral("       15"));
    EXPECT_STREQ(dialog->GetList()[0].name, "TSMC");
    // Four cells were set, but all in row 0, so the list counts one entry.
    EXPECT_EQ(dialog->GetCount(), 1);
}

TEST_F(BSInfoDialogTest, WithoutAStockTableNothingIsAdded)
{
    ModeFlags.StockCount = 0;
    Make();
    dialog->AddPriceRow({"2330", "n", "1", "1", "1", "1"}, 0);
    dialog->SetTextCell("2330", 0, 0);
    // The header and one blank row are what an empty grid keeps.
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_TRUE(Grid()->Cell(0, 1).isEmpty());
    EXPECT_EQ(dialog->GetCount(), 0);
    EXPECT_EQ(dialog->GetList(), nullptr);
    dialog->StringGridBSInfoDblClick();
    EXPECT_TRUE(chooser.offered.empty());
}

TEST_F(BSInfoDialogTest, ListBiggerThanItsArrayDropsTheRowsBeyond)
{
    ModeFlags.StockCount = 3;
    Make();
    for (int i = 0; i < 40; ++i) {
        dialog->AddPriceRow({std::to_string(1101 + i), "n", "1", "1", "1", "1"}, i);
        // Both ways of writing a row have to respect the limit of three entries; the grid then has
        // four rows with its header.
        dialog->SetTextCell("x", 1, i);
    }
    EXPECT_EQ(dialog->GetCount(), 3);
    EXPECT_EQ(Grid()->RowCount(), 4);
}

TEST_F(BSInfoDialogTest, DoubleClickBeyondTheEntriesOffersAnEmptyCode)
{
    Make();
    dialog->AddPriceRow({"2330", "n", "1", "1", "1", "1"}, 0);
    dialog->SetTextCell("", 2, 3); // row 4 shown, entries 1..3 empty
    dialog->show();
    ASSERT_TRUE(Grid()->SetRow(1));
    dialog->StringGridBSInfoDblClick();
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    // A refusal in PrepareAdd must leave the dialog open, whereas the accepted offer above hid it.
    chooser.accept = false;
    ASSERT_TRUE(Grid()->SetRow(4));
    dialog->StringGridBSInfoDblClick();
    EXPECT_EQ(chooser.offered, (std::vector<std::string>{"2330", ""}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BSInfoDialogTest, ResizeLaysOutGridAndButton)
{
    Make();
    dialog->resize(10, 200);
    dialog->FormResize();
    // A width of 10 is below the minimum of two columns plus 20, so FormResize widens the window.
    const int min = 2 * dialog->ColumnWidth() + 20;
    EXPECT_EQ(dialog->width(), min);
    // With a height of 200 the grid ends at 174 and the button starts at 176, two pixels below it.
    EXPECT_EQ(Grid()->geometry(), QRect(0, 0, min, 200 - 22 - 0 - 4));
    EXPECT_EQ(dialog->ui.SpeedButtonOK->geometry(), QRect((min - 97) / 2, 200 - 22 - 2, 97, 22));
}
