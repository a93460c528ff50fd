// The user stock manager.
#include "dialogs/AP_SelStock.h"
#include "dialogs/AP_StockManager.h"
#include "platform/MessageService.h"
#include "support/EventLoopWait.h"
#include "support/ModalAnswers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Zero-fills the entry first, so bytes after the two strings stay 0. snprintf cuts a text that is
// too long to its field and still terminates it.
STOCK_ENTRY Entry(const char* code, const char* name = "N")
{
    STOCK_ENTRY e{};
    std::snprintf(e.code, sizeof e.code, "%s", code);
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}


struct ManagerFixture {
    ManagerFixture()
    {
        all = {Entry("1101"), Entry("2330"), Entry("2303"), Entry("6505")};
    }
    void Load(const std::vector<const char*>& codes)
    {
        STOCK_ENTRY stored[20] = {};
        for (std::size_t i = 0; i < codes.size(); ++i)
            stored[i] = Entry(codes[i]);
        dialog.LoadLists(all.data(), static_cast<std::int32_t>(all.size()), 20, stored);
    }
    // Item k shows UserList entry k, and the up-down maximum is the count - 1.
    std::vector<std::string> Checked()
    {
        std::vector<std::string> out;
        const int n = dialog.ui.ListBoxStock->count();
        EXPECT_EQ(dialog.ui.UpDownStockList->Max, n - 1);
        for (int k = 0; k < 20; ++k) {
            if (k < n) {
                EXPECT_EQ(dialog.ui.ListBoxStock->item(k)->text().section(' ', 0, 0).toStdString(),
                          dialog.UserList()[k].code);
                out.emplace_back(dialog.UserList()[k].code);
            } else {
                EXPECT_EQ(dialog.UserList()[k].code[0], '\0') << k;
            }
        }
        return out;
    }
    TestEnvironment env;
    ModalAnswers answers;
    std::vector<STOCK_ENTRY> all;
    TUserStockManager dialog;
};

using Codes = std::vector<std::string>;

} // namespace

TEST(StockManagerEdit, ArrowsMoveTheSelectedStockAndDeleteShiftsTheRest)
{
    ManagerFixture f;
    f.Load({"1101", "2330", "2303"});
    EXPECT_EQ(f.Checked(), (Codes{"1101", "2330", "2303"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), 0);
    // Select B (a click sets the position), top arrow: B moves up.
    f.dialog.ui.ListBoxStock->setCurrentRow(1);
    f.dialog.ListBoxStockClick();
    // Row 1 swaps with row 0 and the selection travels with the stock, so the Down press below
    // moves the same stock back.
    f.dialog.ui.UpDownStockList->Press(UpDownControl::Direction::Up);
    EXPECT_EQ(f.Checked(), (Codes{"2330", "1101", "2303"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), 0);
    f.dialog.ui.UpDownStockList->Press(UpDownControl::Direction::Down);
    EXPECT_EQ(f.Checked(), (Codes{"1101", "2330", "2303"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), 1);
    // Past the ends nothing moves.
    f.dialog.ui.ListBoxStock->setCurrentRow(0);
    f.dialog.ListBoxStockClick();
    f.dialog.ui.UpDownStockList->Press(UpDownControl::Direction::Up);
    EXPECT_EQ(f.Checked(), (Codes{"1101", "2330", "2303"}));
    // Delete B: A, C with C selected.
    f.dialog.ui.ListBoxStock->setCurrentRow(1);
    f.dialog.ListBoxStockClick();
    // The position stays at 1, where 2303 has moved up from slot 2.
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), (Codes{"1101", "2303"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), 1);
}

TEST(StockManagerEdit, DeletingTheLastItemSelectsNothingAndArrowsThenMoveNothing)
{
    ManagerFixture f;
    f.Load({"1101", "2330"});
    f.dialog.ui.ListBoxStock->setCurrentRow(1);
    f.dialog.ListBoxStockClick();
    // Row 1 was the last, so no stock takes its place and the selection becomes -1 instead of
    // falling back to row 0.
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), (Codes{"1101"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), -1);
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), (Codes{"1101"}));
    f.dialog.ui.UpDownStockList->Press(UpDownControl::Direction::Up);
    f.dialog.ui.UpDownStockList->Press(UpDownControl::Direction::Down);
    EXPECT_EQ(f.Checked(), (Codes{"1101"}));
    // Everything deleted: 20 zero-filled stored.
    f.dialog.ui.ListBoxStock->setCurrentRow(0);
    f.dialog.ListBoxStockClick();
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), Codes{});
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(std::memcmp(&f.dialog.UserList()[k], "\0\0\0\0", 4), 0);
}

TEST(StockManagerEdit, DuplicatesAndAFullListAreRefusedWithTheirMessages)
{
    ManagerFixture f;
    // Stored stored with a duplicate, an empty and a dashed slot.
    STOCK_ENTRY stored[20] = {};
    stored[0] = Entry("2330");
    stored[1] = Entry("------", "------");
    stored[2] = Entry("2330");
    stored[4] = Entry("1101");
    f.dialog.LoadLists(f.all.data(), 4, 20, stored);
    EXPECT_EQ(f.answers.Texts(), std::vector<std::string>{"您選的股票代號,目前已在自選股內,不需增加."});
    EXPECT_EQ(f.Checked(), (Codes{"2330", "1101"}));

    std::vector<std::string> codes;
    std::vector<const char*> ptrs;
    for (int i = 0; i < 20; ++i)
        codes.push_back(std::to_string(3000 + i));
    for (const std::string& c : codes)
        ptrs.push_back(c.c_str());
    f.Load(ptrs);
    f.answers.messages.clear();
    STOCK_ENTRY picked = Entry("9999");
    f.dialog.HandleMessage(UM_STOCK_PICKED, reinterpret_cast<WPARAM>(&picked), 0);
    EXPECT_EQ(f.answers.Texts(), std::vector<std::string>{"自選股已滿,請先行刪除不需要的股票,再運行新增功能."});
    EXPECT_EQ(f.Checked().size(), 20u);
}

TEST(StockManagerEdit, PickerStaysUsableWhileTheManagerRunsModally)
{
    TestEnvironment env;
    std::vector<STOCK_ENTRY> all = {Entry("1101"), Entry("2330"), Entry("2303")};
    TDlgUserSelectStock picker;
    TUserStockManager dialog;
    dialog.SetStockPicker(&picker);
    dialog.LoadLists(all.data(), 3, 20, nullptr);
    bool picked = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.SpeedButtonAddClick();
        PumpEvents();
        EXPECT_TRUE(picker.isVisible());
        picker.ui.EditUserStock->setText("2303");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(picker.ui.EditUserStock, &enter);
        PumpEvents();
        picked = dialog.ui.ListBoxStock->count() == 1;
        dialog.ui.OKBtn->click();
    });
    const int result = dialog.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(picked);
    EXPECT_STREQ(dialog.UserList()[0].code, "2303");
    // The picker is a window of its own again.
    EXPECT_EQ(picker.parentWidget(), nullptr);
}

TEST(StockManagerEdit, EscClicksCancel)
{
    TestEnvironment env;
    TUserStockManager dialog;
    bool cancelled = false;
    QObject::connect(dialog.ui.CancelBtn, &QPushButton::clicked, [&] { cancelled = true; });
    dialog.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &esc);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(StockManagerEdit, MessagesCarryTheApplicationTitle_FaultDisplayNameAsTitle)
{
    struct Case {
        BYTE gb;
        const char* title;
    };
    for (const Case& c : {Case{0, "澄峰決策系統"}, Case{1, "澄峰决策系统"}}) {
        ManagerFixture f;
        ModeFlags.GbTexts = c.gb;
        f.Load({"2330", "2330"});
        EXPECT_EQ(f.answers.Captions(), std::vector<std::string>{c.title}) << "GbTexts " << int(c.gb);
    }
}

// The position follows a selection made without the mouse, so the arrows
// and Delete act on the stock the user selected.
TEST(StockManagerEdit, SelectionByKeyboardMovesThePosition_FaultPositionFollowsTheMouseOnly)
{
    ManagerFixture f;
    f.Load({"1101", "2330", "2303"});
    // ListBoxStockClick is deliberately not called, so the position has to follow the row change
    // itself.
    f.dialog.ui.ListBoxStock->setCurrentRow(1);
    EXPECT_EQ(f.dialog.ui.UpDownStockList->Position, 1);
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), (Codes{"1101", "2303"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), 1) << "the next stock";
    // Position 1 now holds 2303, the last stock, so this delete leaves nothing there to select.
    f.dialog.SpeedButtonDeleteClick();
    EXPECT_EQ(f.Checked(), (Codes{"1101"}));
    EXPECT_EQ(f.dialog.SelectedIndex(), -1) << "none after the last one";
}
