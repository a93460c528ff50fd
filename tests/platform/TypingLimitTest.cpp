// The edit limit as the user meets it: typing stops at the limit and a paste
// is cut there, keeping what fits; a text the program sets stays whole.
#include "platform/TypingLimit.h"
#include "support/EventLoopWait.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct PasteCase {
    const char* name;
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
    int cursorAfter;
};

class TypingLimit : public testing::Test {
protected:
    void SetUp() override
    {
        LimitTyping(&edit, 15);
        edit.show();
        ASSERT_TRUE(WaitUntil([&] { return edit.windowHandle() != nullptr && edit.windowHandle()->isExposed(); }));
    }
    // Ctrl+V at the edit's window, as the window system delivers it.
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    }
    void Type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(edit.windowHandle(), c.toLatin1());
    }
    QLineEdit edit;
};

TEST_F(TypingLimit, PasteIsCutAtTheLimit_FaultLongPasteDroppedWhole)
{
    const PasteCase cases[] = {
        {"twenty into empty", "", 0, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", 15},
        {"fits whole", "abc", 3, "DEFG", "abcDEFG", 7},
        {"into the middle", "abcdefghij", 3, "WXYZ0123", "abcWXYZ0defghij", 8},
        {"at the end of ten", "abcdefghij", 10, "0123456789", "abcdefghij01234", 15},
        {"into a full edit", "abcdefghijklmno", 5, "XY", "abcdefghijklmno", 5},
    };
    for (const PasteCase& c : cases) {
        edit.clear();
        Type(QString::fromLatin1(c.before));
        edit.setCursorPosition(c.cursor);
        Paste(QString::fromLatin1(c.pasted));
        EXPECT_EQ(edit.text().toStdString(), c.after) << c.name;
        EXPECT_EQ(edit.cursorPosition(), c.cursorAfter) << c.name;
    }
}

TEST_F(TypingLimit, TypingStopsAtTheLimitAndAProgramTextStaysWhole)
{
    Type(QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijklmno"));
    edit.setText(QStringLiteral("a text longer than fifteen"));
    EXPECT_EQ(edit.text(), QStringLiteral("a text longer than fifteen"));
    // The user may shorten it but not lengthen it.
    edit.end(false);
    QTest::keyClick(edit.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("a text longer than fiftee"));
    Type(QStringLiteral("xy"));
    EXPECT_EQ(edit.text(), QStringLiteral("a text longer than fiftee"));
}

} // namespace
