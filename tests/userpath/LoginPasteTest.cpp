// Pasting into the login dialog: a paste longer than the 15 characters an
// edit takes is cut at 15, and the login typed over it then goes through.
#include "UserPathSupport.h"

#include <QClipboard>

namespace userpath {
namespace {

const MarketCase kTaiwan{"Taiwan", SimMarketKind::Taiwan, {}};

TEST(LoginPaste, TwentyCharacterPasteIsCutAtFifteen_FaultWholePasteDropped)
{
    ProgramFixture p;
    QString name;
    QString password;
    ASSERT_NO_FATAL_FAILURE(p.Launch(kTaiwan, [&](QDialog* d) {
        auto* dlg = static_cast<TPasswordDlg*>(d);
        if (!Activate(dlg))
            return static_cast<int>(mrCancel);
        QApplication::clipboard()->setText(QStringLiteral("abcdefghijklmnopqrst"));
        KeyTo(dlg, Qt::Key_V, Qt::ControlModifier);
        KeyTo(dlg, Qt::Key_Tab);
        QApplication::clipboard()->setText(QStringLiteral("01234567890123456789"));
        KeyTo(dlg, Qt::Key_V, Qt::ControlModifier);
        name = dlg->ui.EditName->text();
        password = dlg->ui.Password->text();
        // The user types the real login over the pasted texts.
        KeyTo(dlg, Qt::Key_Tab, Qt::ShiftModifier);
        KeyTo(dlg, Qt::Key_A, Qt::ControlModifier);
        TypeTo(dlg, "demo");
        KeyTo(dlg, Qt::Key_Tab);
        KeyTo(dlg, Qt::Key_A, Qt::ControlModifier);
        TypeTo(dlg, "demo");
        KeyTo(dlg, Qt::Key_Return);
        return d->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    }));
    EXPECT_TRUE(WaitUntil([&] { return p.Main().Link.LoggedIn() == 1; }));
    EXPECT_EQ(name, QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(password, QStringLiteral("012345678901234"));
    p.Stop();
}

} // namespace
} // namespace userpath
