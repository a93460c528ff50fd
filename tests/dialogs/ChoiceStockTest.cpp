// The slot chooser.
#include "dialogs/ChoiceStock.h"
#include "dialogs/DialogTestSupport.h"

#include <cstring>

namespace {

// The chooser holds twenty slots and puts one pending code into the slot the user picks. The tests
// fill the slots with SetSlot, offer a code with PrepareAdd, choose with SetItemIndex and then run
// the dialog modally with a simulated click. A successful OK passes the whole slot list to
// SetUserStocks, which the fixture copies into received; an empty received therefore means that
// nothing was handed over.
class ChoiceStockTest : public DialogTest {
protected:
    // Builds the chooser under the flags set so far.
    TOKBottomDlgChoiceStock& Make()
    {
        chooser = std::make_unique<TOKBottomDlgChoiceStock>();
        // Copies the entries, so the tests can inspect them after the run; assign also drops what
        // an earlier run delivered.
        chooser->SetUserStocks = [this](const STOCK_ENTRY* entries, int count) {
            received.assign(entries, entries + count);
        };
        return *chooser;
    }
    void FillThreeSlots()
    {
        // Three real stocks and seventeen dashed placeholders, so a test can tell an untouched
        // slot from a replaced one.
        chooser->SetSlot("2330", "TSMC", 0);
        chooser->SetSlot("2317", "HonHai", 1);
        chooser->SetSlot("1101", "Cement", 2);
        for (int i = 3; i < CHOICE_SLOTS; ++i)
            chooser->SetSlot("------", "------", i);
    }
    // Runs the chooser as its opener does, pressing OK inside the modal run.
    int RunPressingOk()
    {
        // Runs in place of the user while ShowChooser is in its modal run. The cast is unchecked,
        // so the dialog being answered must be the chooser. The handler stays installed until
        // another one replaces it.
        answerer.onEveryDialog = [](QDialog* d) {
            auto* c = static_cast<TOKBottomDlgChoiceStock*>(d);
            c->ui.OKBtn->click();
            return c->result();
        };
        return chooser->ShowChooser();
    }
    ModalAnswers answerer;
    std::unique_ptr<TOKBottomDlgChoiceStock> chooser;
    std::vector<STOCK_ENTRY> received;
};

} // namespace

TEST_F(ChoiceStockTest, IsTheAutoCreatedChooserWhileItLives)
{
    Make();
    // The global pointer is set by building the chooser and is null again once the chooser is
    // destroyed.
    EXPECT_EQ(OKBottomDlgChoiceStock, chooser.get());
    chooser.reset();
    EXPECT_EQ(OKBottomDlgChoiceStock, nullptr);
}

TEST_F(ChoiceStockTest, SlotItemFormats)
{
    Make();
    FillThreeSlots();
    // The code is padded to eight characters before the name: four spaces follow 2330 and two
    // follow the six dashes.
    EXPECT_EQ(chooser->ItemText(0), QStringLiteral("2330    TSMC"));
    EXPECT_EQ(chooser->ItemText(5), QStringLiteral("------  ------"));
    // Valid slots are 0 to 19. Numbers on either side are ignored, and slot 19 keeps its dashes.
    chooser->SetSlot("9999", "x", 20); // ignored
    chooser->SetSlot("9999", "x", -1);
    EXPECT_EQ(chooser->ItemText(19), QStringLiteral("------  ------"));
    // Names are the market's bytes.
    chooser->SetSlot("2330", "\xA5\x78\xBF\x6E\xB9\x71", 0);
    EXPECT_EQ(chooser->ItemText(0), QString::fromUtf8("2330    台積電"));

    ModeFlags.ChinaMarket = 1;
    chooser->SetSlot("1600000", "\xC6\xD6\xB7\xA2", 3); // 浦发
    EXPECT_EQ(chooser->ItemText(3), QString::fromUtf8("沪 600000  浦发"));
    // The market mark belongs to the shown text only; the slot keeps the code with its leading
    // digit.
    EXPECT_STREQ(chooser->Slots[3].code, "1600000");
}

TEST_F(ChoiceStockTest, ItemsRunDownTheFirstColumnThenTheSecond)
{
    Make();
    const auto& items = chooser->ui.RadioItems;
    // Items 0 to 9 form the first column. Item 10 starts the second at the height of item 0, so
    // item 19 is level with item 9.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(items[i]->x(), items[0]->x());
        EXPECT_GT(items[i]->y(), items[i - 1]->y());
    }
    EXPECT_GT(items[10]->x(), items[9]->x());
    EXPECT_EQ(items[10]->y(), items[0]->y());
    EXPECT_EQ(items[19]->y(), items[9]->y());
    EXPECT_EQ(chooser->ItemIndex(), -1);
}

TEST_F(ChoiceStockTest, CodeAlreadyInASlotIsRefusedInTheFirstAndTheLast)
{
    Make();
    FillThreeSlots();
    // Fills the last slot, so the search for duplicates is tested at both ends of the list.
    chooser->SetSlot("2002", "Steel", 19);
    for (const char* code : {"2330", "2002"}) {
        // Cleared on each pass, so the size check below counts the messages of one refusal only.
        answerer.messages.clear();
        EXPECT_FALSE(chooser->PrepareAdd(code)) << code;
        ASSERT_EQ(answerer.messages.size(), 1u);
        EXPECT_EQ(answerer.messages[0].text, QString::fromUtf8("您所選的股名已在自選單內,!!! 不需加入 !!!"));
        EXPECT_EQ(answerer.messages[0].caption, QString::fromUtf8("訊息"));
        EXPECT_TRUE(answerer.messages[0].topmost);
        EXPECT_EQ(answerer.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(answerer.messages[0].owner, chooser.get());
    }
}

TEST_F(ChoiceStockTest, PendingCaptionByScriptAndMarket)
{
    // The script of the caption follows gb alone. The leading market digit is dropped for the
    // China market in either script, but only the pairing of both flags adds the (沪) mark and the
    // braces.
    struct Case {
        BYTE china, gb;
        const char* code;
        const char* caption;
    } cases[] = {
        {0, 0, "2330", "選擇要更換或加入的位置(加入股票代號為   2330)"},
        {1, 0, "1600000", "選擇要更換或加入的位置(加入股票代號為   600000)"},
        {1, 1, "1600000", "选择要更换或加入的位置 { 加入股票代号为 (沪)600000 }"},
        {0, 1, "2330", "选择要更换或加入的位置(加入股票代号为   2330)"},
    };
    for (const Case& c : cases) {
        ModeFlags.ChinaMarket = c.china;
        ModeFlags.GbTexts = c.gb;
        Make();
        ASSERT_TRUE(chooser->PrepareAdd(c.code));
        EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8(c.caption));
        // The pending code keeps the digit that the caption leaves out, since this is the form the
        // slots store.
        EXPECT_STREQ(chooser->PendingCode, c.code);
    }
}

TEST_F(ChoiceStockTest, TextsFollowTheirRules)
{
    // With the market flag alone the caption and OK button stay traditional while the group title
    // is already simplified, so the texts do not all follow one flag.
    ModeFlags.ChinaMarket = 1;
    Make();
    EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8("選擇要更換或加入的位置"));
    EXPECT_EQ(chooser->ui.OKBtn->text(), QString::fromUtf8("確認 &Y"));
    EXPECT_EQ(chooser->ui.RadioGroupStock->title(), QString::fromUtf8("目前自选股列表"));
    ModeFlags.Win9x = 1;
    Make();
    EXPECT_EQ(chooser->ui.CancelBtn->text(), QString::fromUtf8("放弃 &C"));
    EXPECT_EQ(chooser->size(), QSize(436, 295));
}

TEST_F(ChoiceStockTest, OkPutsThePendingCodeIntoTheChosenSlot)
{
    Make();
    FillThreeSlots();
    ASSERT_TRUE(chooser->PrepareAdd("2002"));
    chooser->SetItemIndex(4);
    EXPECT_EQ(RunPressingOk(), mrOk);
    // OK delivers all twenty slots, not just the changed one; slots 0 and 3 show that the
    // neighbours are untouched.
    ASSERT_EQ(received.size(), 20u);
    EXPECT_STREQ(received[4].code, "2002");
    EXPECT_STREQ(received[0].code, "2330");
    EXPECT_STREQ(received[3].code, "------");
}

TEST_F(ChoiceStockTest, OkWithoutAChoiceIsCancelledWithAMessage)
{
    Make();
    FillThreeSlots();
    ASSERT_TRUE(chooser->PrepareAdd("2002"));
    // OK was clicked, yet without a chosen slot the run ends as mrCancel and SetUserStocks is not
    // called.
    EXPECT_EQ(RunPressingOk(), mrCancel);
    EXPECT_TRUE(received.empty());
    ASSERT_EQ(answerer.messages.size(), 1u);
    EXPECT_EQ(answerer.messages[0].text, QString::fromUtf8("您未選擇取代位置,!!! 請重新選擇一遍 !!!"));
    // Cancel changes nothing either.
    answerer.onEveryDialog = [](QDialog* d) {
        // Takes the place of the OK handler that RunPressingOk left installed.
        static_cast<TOKBottomDlgChoiceStock*>(d)->ui.CancelBtn->click();
        return d->result();
    };
    EXPECT_EQ(chooser->ShowChooser(), mrCancel);
    EXPECT_TRUE(received.empty());
    EXPECT_STREQ(chooser->Slots[0].code, "2330");
}

TEST_F(ChoiceStockTest, ChoiceSurvivesASecondRunAndCaptionFollowsTheLastCode)
{
    Make();
    FillThreeSlots();
    ASSERT_TRUE(chooser->PrepareAdd("2002"));
    chooser->SetItemIndex(7);
    RunPressingOk();
    ASSERT_TRUE(chooser->PrepareAdd("2412"));
    EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8("選擇要更換或加入的位置(加入股票代號為   2412)"));
    // PrepareAdd changes the pending code and caption but not the selection, so the second OK
    // overwrites slot 7 again, replacing 2002 with 2412.
    EXPECT_EQ(chooser->ItemIndex(), 7);
    RunPressingOk();
    EXPECT_STREQ(received[7].code, "2412");
}

TEST_F(ChoiceStockTest, EmptyCodeIsAcceptedAndEmptiesTheChosenSlot)
{
    Make();
    FillThreeSlots();
    // An empty code is what a list dialog offers for a blank row. It passes the duplicate check
    // here and is stored like any other, so slot 0 loses 2330.
    ASSERT_TRUE(chooser->PrepareAdd(""));
    chooser->SetItemIndex(0);
    RunPressingOk();
    EXPECT_STREQ(received[0].code, "");
}
