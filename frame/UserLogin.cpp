#include "frame/UserLogin.h"

#include "forms/FormFont.h"
#include "frame/RegistryKeys.h"
#include "platform/DataProtection.h"
#include "platform/MessageService.h"
#include "store/Register.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
constexpr const char* kProtectedPrefix = "v1:";

// Checked up front because QByteArray::fromHex silently skips characters that are not hex digits,
// so damaged text would still decode to something. Two digits make one byte, hence the even
// length; empty text is refused too.
bool IsHexText(const QByteArray& text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}
} // namespace

QString ProtectPasswordText(const QString& password, bool* ok)
{
    // The password is protected as UTF-8 bytes and the blob written as hex, so the stored text is
    // plain ASCII. On failure the result is empty and *ok is false.
    QByteArray blob;
    *ok = ProtectData(password.toUtf8(), &blob);
    if (!*ok)
        return {};
    return QString::fromLatin1(kProtectedPrefix) + QString::fromLatin1(blob.toHex());
}

bool UnprotectPasswordText(const QString& stored, QString* password)
{
    if (!stored.startsWith(QLatin1String(kProtectedPrefix)))
        return false;
    // Drops the three characters of the prefix; the number must change along with
    // kProtectedPrefix.
    const QByteArray hex = stored.mid(3).toLatin1();
    if (!IsHexText(hex))
        return false;
    QByteArray plain;
    if (!UnprotectData(QByteArray::fromHex(hex), &plain))
        return false;
    *password = QString::fromUtf8(plain);
    return true;
}

// XOR undoes itself, so the same routine masks and unmasks. With mask 0x5A, 'A' (0x41) becomes
// 0x1B, and 0x1B becomes 0x41 again. Only the low byte of each UTF-16 unit changes.
QString UnmaskPassword(const QString& stored, unsigned mask)
{
    QString plain;
    for (QChar c : stored)
        plain.append(QChar(static_cast<char16_t>(c.unicode() ^ (mask & 0xFFu))));
    return plain;
}

QString MaskPassword(const QString& plain, unsigned mask) { return UnmaskPassword(plain, mask); }

// Moves the memo by one pixel and turns it round at the ends. With a panel of 100 and a memo of
// 300, the top falls from 0 to -200, where 100 - 300 >= -200 holds: the direction becomes 1 and
// the long rest follows. It then climbs to 0, which turns it back to 0 after another rest. Between
// the ends the direction stays and the short interval applies.
NoticeStep NextNoticeStep(int panelHeight, int memoHeight, int top, int direction)
{
    NoticeStep step{direction == 0 ? top - 1 : top + 1, direction, kNoticeMoveInterval};
    if (panelHeight - memoHeight >= step.top) {
        step.direction = 1; // the end of the text is in view: rest, then sink back
        step.interval = kNoticeRestInterval;
    } else if (step.top >= 0) {
        step.direction = 0; // back at the top: rest, then rise again
        step.interval = kNoticeRestInterval;
    }
    return step;
}

TPasswordDlg::TPasswordDlg(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ui.Bind(this, this);
    ApplyFormFont(this, ModeFlags);
    // This font is also the one measured below for the memo's height, so the two must stay the
    // same.
    QFont memoFont = FormFont(ModeFlags);
    memoFont.setFamily(QString::fromUtf8("細明體"));
    memoFont.setPixelSize(12);
    ui.MemoMsg->setFont(memoFont);
    if (UsesGb(TextRule::G))
        setWindowTitle(QString::fromUtf8(PasswordDlgForm::Caption.cn));
    if (UsesGb(TextRule::A)) {
        ui.OKBtn->setText(QString::fromUtf8(PasswordDlgForm::OkText.cn));
        ui.CancelBtn->setText(QString::fromUtf8(PasswordDlgForm::CancelText.cn));
        ui.CheckBoxSaveInfo->setText(QString::fromUtf8(PasswordDlgForm::SaveInfoText.cn));
    }
    std::vector<QString> notice = PasswordDlgForm::NoticeLines(false);
    if (ModeFlags.ChinaMarket) {
        ui.LabelGroup->hide();
        ui.ComboBoxGroupName->hide();
        // With the group row hidden, everything below it moves up by the distance between the two
        // label rows, and the dialog loses the same height. A control added below that row must
        // join the list or it stays behind.
        const int shift = ui.LabelName->y() - ui.LabelGroup->y();
        for (QWidget* w : std::initializer_list<QWidget*>{ui.LabelName, ui.EditName, ui.LabelPassword, ui.Password,
                                                          ui.CheckBoxSaveInfo, ui.SpeedButtonOffLine, ui.OKBtn,
                                                          ui.CancelBtn, ui.Panel1, ui.Bevel1})
            w->move(w->x(), w->y() - shift);
        setFixedSize(width(), height() - shift);
        ui.LabelName->setText(QString::fromUtf8(PasswordDlgForm::LabelNameText.cn));
        ui.LabelPassword->setText(QString::fromUtf8(PasswordDlgForm::LabelPasswordText.cn));
        ui.LabelGroup->setText(QString::fromUtf8(PasswordDlgForm::LabelGroupText.cn));
        ui.SpeedButtonOffLine->setText(QString::fromUtf8(PasswordDlgForm::OffLineText.cn));
        notice = PasswordDlgForm::NoticeLines(true);
        // The hidden box still gets its one item, because OKBtnClick reads its current text.
        ui.ComboBoxGroupName->clear();
        ui.ComboBoxGroupName->addItem(QString::fromUtf8(PasswordDlgForm::GroupItemCn));
    }
    for (QLabel* label : {ui.LabelGroup, ui.LabelName, ui.LabelPassword})
        label->adjustSize();
    ui.MemoMsg->clear();
    for (const QString& line : notice)
        ui.MemoMsg->appendPlainText(line);
    ui.Bevel1->setGeometry(ui.Panel1->x() - 1, ui.Panel1->y() - 1, ui.Panel1->width() + 2, ui.Panel1->height() + 2);
    // One line of the notice per text height, so that the whole notice fits the memo.
    const QFontMetrics metrics(memoFont);
    // Line spacing times lines, plus the document margin above and below and 2 pixels. Ten lines
    // at 15 pixels with a margin of 4 give 150 + 8 + 2 = 160.
    const int memoHeight = metrics.lineSpacing() * static_cast<int>(notice.size())
                           + 2 * static_cast<int>(ui.MemoMsg->document()->documentMargin()) + 2;
    ui.MemoMsg->setGeometry(0, 0, ui.Panel1->width(), memoHeight);
    // Mouse presses on a text edit arrive at its viewport, so a filter on the memo itself would
    // not see them.
    ui.MemoMsg->viewport()->installEventFilter(this);
    ScrollDirection = 0;
    ui.TimerMoveMsg->SetInterval(PasswordDlgForm::kFirstInterval);
    ui.TimerMoveMsg->SetEnabled(true);
    // Comes last, since it selects in the group box, whose items may just have been replaced.
    LoadSavedLogin();
}

void TPasswordDlg::LoadSavedLogin()
{
    C_REGISTER key(USER_KEY);
    // The first group is the fallback when nothing is stored or no item matches.
    ui.ComboBoxGroupName->setCurrentIndex(0);
    if (!ModeFlags.ChinaMarket) {
        if (const auto group = key.ReadText(USER_GROUP_VALUE)) {
            const QString stored = QString::fromStdString(*group);
            // The stored text need only be part of an item, and the first such item wins.
            for (int i = 0; i < ui.ComboBoxGroupName->count(); ++i)
                if (ui.ComboBoxGroupName->itemText(i).contains(stored)) {
                    ui.ComboBoxGroupName->setCurrentIndex(i);
                    break;
                }
        }
    }
    if (const auto save = key.ReadText(REMEMBER_LOGIN_VALUE))
        ui.CheckBoxSaveInfo->setChecked(*save == "1");
    // Without the tick the name and password edits are left as they are, even if values are still
    // in the key.
    if (!ui.CheckBoxSaveInfo->isChecked())
        return;
    if (const auto id = key.ReadText(USER_ID_VALUE))
        ui.EditName->setText(QString::fromStdString(*id));
    QString password;
    // The newest form present decides. A protected value that fails to decode does not fall
    // through to the masked ones, so an outdated password cannot come back from them.
    if (const auto guarded = key.ReadText(PROTECTED_PASSWORD_VALUE)) {
        // A protected form that cannot be undone leaves the edit empty.
        if (!UnprotectPasswordText(QString::fromStdString(*guarded), &password))
            password.clear();
    } else if (const auto masked = key.ReadText(LEGACY_NEW_PASSWORD_VALUE)) {
        // Each masked form has its own mask; swapping the two would give a wrong password without
        // any error.
        password = UnmaskPassword(QString::fromStdString(*masked), kNewPasswordMask);
    } else if (const auto oldest = key.ReadText(LEGACY_PASSWORD_VALUE)) {
        password = UnmaskPassword(QString::fromStdString(*oldest), kOldPasswordMask);
    }
    // Loaded whole: an over-long saved entry brings the length message at
    // login instead of sending a different password.
    ui.Password->setText(password);
}

void TPasswordDlg::FormShow() { ui.EditName->setFocus(); }

void TPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (noticeWaitsForShow_) {
        noticeWaitsForShow_ = false;
        ui.TimerMoveMsg->SetEnabled(true);
    }
    FormShow();
}

// Nobody sees the notice while the dialog is hidden (all day after the login):
// its scrolling waits for the next showing instead of waking the program every
// 33 ms.
void TPasswordDlg::hideEvent(QHideEvent* event)
{
    if (ui.TimerMoveMsg->Enabled()) {
        ui.TimerMoveMsg->SetEnabled(false);
        noticeWaitsForShow_ = true;
    }
    QDialog::hideEvent(event);
}

void TPasswordDlg::OKBtnClick()
{
    C_REGISTER key(USER_KEY);
    // Derived from the text of the selected item, so rewording the items in the form can change
    // this flag.
    ModeFlags.SecondGroup = ui.ComboBoxGroupName->currentText().contains(QLatin1String("Kalvisa")) ? 1 : 0;
    // OK is an online login: only the offline button turns offline mode on.
    ModeFlags.Offline = 0;
    if (ui.CheckBoxSaveInfo->isChecked()) {
        key.WriteString(REMEMBER_LOGIN_VALUE, "1");
        key.WriteString(USER_ID_VALUE, ui.EditName->text().toUtf8().constData());
        bool ok = false;
        // Protection may fail, in which case the name is still remembered but any earlier
        // protected password is deleted.
        const QString guarded = ProtectPasswordText(ui.Password->text(), &ok);
        if (ok)
            key.WriteString(PROTECTED_PASSWORD_VALUE, guarded.toLatin1().constData());
        else
            key.DeleteValue(PROTECTED_PASSWORD_VALUE); // never keep a stale password
        if (!ModeFlags.ChinaMarket)
            key.WriteString(USER_GROUP_VALUE, ui.ComboBoxGroupName->currentText().toUtf8().constData());
    } else {
        key.WriteString(REMEMBER_LOGIN_VALUE, "0");
    }
    // The masked older forms keep a password as good as in the clear.
    key.DeleteValue(LEGACY_NEW_PASSWORD_VALUE);
    // Both deletions run whether or not the box is ticked. LoadSavedLogin reads these forms only
    // when no protected value exists, so after OK they no longer serve as a source.
    key.DeleteValue(LEGACY_PASSWORD_VALUE);
}

void TPasswordDlg::SpeedButtonOffLineClick()
{
    ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, OfflineMessage)), windowTitle());
    // Set before done, so that code acting on the Accepted result already finds offline mode on.
    ModeFlags.Offline = 1;
    done(QDialog::Accepted);
    hide();
}

void TPasswordDlg::TimerMoveMsgTimer()
{
    // The timer is stopped during the move and started again with the interval the step chose,
    // which is how the long rests at both ends come about.
    ui.TimerMoveMsg->SetEnabled(false);
    const NoticeStep step = NextNoticeStep(ui.Panel1->height(), ui.MemoMsg->height(), ui.MemoMsg->y(), ScrollDirection);
    ui.MemoMsg->move(ui.MemoMsg->x(), step.top);
    ScrollDirection = static_cast<BYTE>(step.direction);
    ui.TimerMoveMsg->SetInterval(step.interval);
    ui.TimerMoveMsg->SetEnabled(true);
}

void TPasswordDlg::MemoMsgClick()
{
    // Ends the scrolling for good: after the constructor, the dialog starts the timer again only
    // in its own tick. The memo shrinks to the panel's size and gets scroll bars, so the reader
    // can move through the text by hand.
    ui.TimerMoveMsg->SetEnabled(false);
    ui.MemoMsg->setGeometry(0, 0, ui.Panel1->width(), ui.Panel1->height());
    ui.MemoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.MemoMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool TPasswordDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.MemoMsg->viewport() && event->type() == QEvent::MouseButtonPress)
        MemoMsgClick();
    // The press is passed on to the base class, so the memo still handles it, for instance to
    // place the cursor.
    return QDialog::eventFilter(watched, event);
}
