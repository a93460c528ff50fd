// The type-ahead stock picker.
#include "dialogs/AP_SelStock.h"
#include "platform/LegacyText.h"
#include "support/EventLoopWait.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <cstring>
#include <vector>

namespace {

// Builds one list entry from a code and a name already encoded for the market. The entry starts
// zeroed, and snprintf cuts a text that is too long for its field and still ends it with a zero.
STOCK_ENTRY Entry(const char* code, const QByteArray& name)
{
    STOCK_ENTRY e{};
    std::snprintf(e.code, sizeof e.code, "%s", code);
    std::snprintf(e.name, sizeof e.name, "%s", name.constData());
    return e;
}

// sendEvent runs the target's handler before it returns, so a test can check direct effects at
// once. Whatever the dialog posts in answer waits for PumpEvents.
void Key(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Receives UM_STOCK_PICKED as a stock window does.
class PickOwner : public QObject, public MessageHandler {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        // wParam carries the address of an entry, so the entry is copied here, while the message
        // is being handled, and picks stays valid afterwards.
        if (msg == UM_STOCK_PICKED)
            picks.push_back(*reinterpret_cast<const STOCK_ENTRY*>(wParam));
        return 0;
    }
    std::vector<STOCK_ENTRY> picks;
};

// The picker is declared last and so is destroyed first, while the source array and the owner it
// was given still exist.
struct PickerFixture {
    explicit PickerFixture(bool china = false)
    {
        // The market is set before the picker is built and before the names are encoded, so dialog
        // and data agree on one market.
        ModeFlags.ChinaMarket = china ? 1 : 0;
        picker = std::make_unique<TDlgUserSelectStock>();
        const LegacyEncoding enc = LegacyEncodingFor(china);
        if (china)
            source = {Entry("1600000", EncodeLegacy("浦发银行", enc)), Entry("Q000001", EncodeLegacy("平安银行", enc)),
                      Entry("1600230", EncodeLegacy("23 化工", enc))};
        else
            source = {Entry("1101", EncodeLegacy("台泥", enc)), Entry("2330", EncodeLegacy("台積電", enc)),
                      Entry("2303", EncodeLegacy("聯電", enc)), Entry("6505", EncodeLegacy("23 台塑", enc)),
                      Entry("A000", EncodeLegacy("台指", enc))};
        picker->SetStockList(&owner, source.data(), static_cast<std::int32_t>(source.size()));
    }
    // Reads the matches through the number of list rows, which relies on row i of the list box
    // standing for entry i of MatchList.
    std::vector<std::string> Codes()
    {
        std::vector<std::string> out;
        for (int i = 0; i < picker->ui.ListBoxAllStock->count(); ++i)
            out.emplace_back(picker->MatchList()[static_cast<std::size_t>(i)].code);
        return out;
    }
    // Enters a whole text as if typed and returns after the events have been pumped, so the
    // matches can be read straight away.
    void Type(const QString& text)
    {
        if (picker->ui.EditUserStock->text() == text)
            picker->EditUserStockChange(); // an unchanged text fires no change
        else
            picker->ui.EditUserStock->setText(text);
        PumpEvents();
    }
    TestEnvironment env;
    PickOwner owner;
    std::vector<STOCK_ENTRY> source;
    std::unique_ptr<TDlgUserSelectStock> picker;
};

} // namespace

TEST(SelStockPicker, MatchesCodesAndNamesByPrefixAsTheMarketStoresThem)
{
    struct Case {
        const char* typed;
        std::vector<std::string> want;
    };
    // With the swapped source below, "23" finds 2330 and 2303 by code and 6505 by its name "23
    // 台塑". 1101 has no prefix 23 and drops out. The 15-digit text is within the length limit but
    // begins no code or name.
    const Case cases[] = {
        {"", {"1101", "2330", "2303", "A000", "6505"}},
        {"23", {"2330", "2303", "6505"}}, // codes and the name beginning with 23
        {"a0", {"A000"}},                 // code letters in any case
        {"2 3", {"2330", "2303", "6505"}}, // blanks do not count, in the text or the name
        {"台積", {"2330"}},
        {"台", {"1101", "2330", "A000"}},
        {"1234567890123456", {}}, // a 16th character empties the list
        {"123456789012345", {}},
    };
    // The fixture has already handed over its own order, so the changed array has to be set again
    // after the swap.
    PickerFixture f;
    // The source order is the list's order.
    std::swap(f.source[3], f.source[4]);
    f.picker->SetStockList(&f.owner, f.source.data(), static_cast<std::int32_t>(f.source.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f.Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.Codes(), c.want);
        if (!c.want.empty()) {
            EXPECT_EQ(f.picker->ui.ListBoxAllStock->currentRow(), 0);
        }
    }
    // A row shows the code, a blank and the name, decoded from the market's encoding back to
    // Unicode.
    f.Type("23");
    EXPECT_EQ(f.picker->ui.ListBoxAllStock->item(0)->text(), QString::fromUtf8("2330 台積電"));
}

// The first character of a China code marks the market and takes no part in matching. "1600000" is
// compared as "600000", so "600" finds it and "1600" does not; in the row that character gives way
// to the market word. "23" finds 1600230 by its name "23 化工", not by the 23 inside its code.
TEST(SelStockPicker, ChinaCodesMatchFromTheirSecondCharacterAndShowTheMarketWord)
{
    PickerFixture f(true);
    f.Type("600");
    EXPECT_EQ(f.Codes(), (std::vector<std::string>{"1600000", "1600230"}));
    EXPECT_EQ(f.picker->ui.ListBoxAllStock->item(0)->text(), QString::fromUtf8("沪 600000 浦发银行"));
    f.Type("1600");
    EXPECT_TRUE(f.Codes().empty());
    f.Type("23");
    EXPECT_EQ(f.Codes(), (std::vector<std::string>{"1600230"}));
}

// The empty text lists all five entries, so rows 1 to 3 exist. A key handled twice would skip a
// row and fail on the first pass.
TEST(SelStockPicker, NavigationKeysInTheEditMoveTheListOnceAndTheEditKeepsItsText)
{
    PickerFixture f;
    f.picker->show();
    f.Type("");
    f.picker->ui.EditUserStock->setFocus();
    for (int i = 1; i <= 3; ++i) {
        Key(f.picker->ui.EditUserStock, Qt::Key_Down);
        PumpEvents();
        EXPECT_EQ(f.picker->ui.ListBoxAllStock->currentRow(), i);
    }
    EXPECT_EQ(f.picker->ui.EditUserStock->text(), "");
}

TEST(SelStockPicker, TypingInTheListGoesOnInTheEditWithoutKeysTravellingBack)
{
    PickerFixture f;
    f.picker->show();
    f.Type("2");
    int keysAtEdit = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The filter only counts and returns false, so the key press still reaches the edit
            // and changes its text.
            if (e->type() == QEvent::KeyPress)
                ++*n;
            return false;
        }
    } counter(&keysAtEdit);
    f.picker->ui.EditUserStock->installEventFilter(&counter);
    Key(f.picker->ui.ListBoxAllStock, Qt::Key_3, "3");
    PumpEvents();
    // The 3 was pressed at the list but is appended to the "2" in the edit. A count of one shows
    // that the forwarded key was not sent round again.
    EXPECT_EQ(f.picker->ui.EditUserStock->text(), "23");
    EXPECT_EQ(f.Codes(), (std::vector<std::string>{"2330", "2303", "6505"}));
    EXPECT_EQ(keysAtEdit, 1);
    // A navigation key at the list stays there.
    Key(f.picker->ui.ListBoxAllStock, Qt::Key_Down);
    PumpEvents();
    EXPECT_EQ(keysAtEdit, 1);
    EXPECT_EQ(f.picker->ui.ListBoxAllStock->currentRow(), 1);
}

TEST(SelStockPicker, EnterPostsOneCopyOfTheSelectedEntryAndEscPostsNothing)
{
    PickerFixture f;
    f.picker->show();
    f.Type("23");
    // The matches for "23" are 2330, 2303 and 6505, so row 1 is 2303. A pick of the first row
    // would give 2330 instead.
    f.picker->ui.ListBoxAllStock->setCurrentRow(1);
    Key(f.picker->ui.EditUserStock, Qt::Key_Return);
    EXPECT_FALSE(f.picker->isVisible());
    // The list is rebuilt before the owner handles the pick: it has its own copy.
    f.Type("11");
    PumpEvents();
    ASSERT_EQ(f.owner.picks.size(), 1u);
    EXPECT_STREQ(f.owner.picks[0].code, "2303");

    f.picker->show();
    Key(f.picker->ui.EditUserStock, Qt::Key_Escape);
    PumpEvents();
    EXPECT_FALSE(f.picker->isVisible());
    EXPECT_EQ(f.owner.picks.size(), 1u);

    // No entry matches "99", so Enter has no selected row to report and the earlier pick stays the
    // only one.
    f.picker->show();
    f.Type("99");
    Key(f.picker->ui.EditUserStock, Qt::Key_Return);
    PumpEvents();
    EXPECT_EQ(f.owner.picks.size(), 1u);
}

TEST(SelStockPicker, ShowsAtTheBottomRightCornerOfTheWindowInFront)
{
    PickerFixture f;
    QWidget front;
    front.setGeometry(100, 100, 500, 400);
    front.show();
    QApplication::setActiveWindow(&front);
    PumpEvents();
    // Nothing is typed in this test, so the five rows checked at the end come from the filling on
    // show.
    f.picker->FillOnShow = 1;
    f.picker->show();
    PumpEvents();
    // Both rectangles include the window frame; the client geometry would differ by the borders.
    const QRect r = front.frameGeometry();
    EXPECT_EQ(f.picker->frameGeometry().bottomRight(), r.bottomRight());
    EXPECT_EQ(f.picker->ui.ListBoxAllStock->count(), 5);
}
