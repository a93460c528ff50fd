/*
 * Lays out the login dialog at fixed positions, with a red-on-yellow notice in its lower part.
 * setupUi creates the widgets with traditional Chinese texts and fills the notice from
 * NoticeLines, which can also supply the simplified version. A small private style changes how the
 * password edit masks its text. The timer only gets its interval here; Bind attaches its callback,
 * so it must run after setupUi.
 */
#include "forms/PasswordDlgForm.h"

#include "platform/TypingLimit.h"

#include <QProxyStyle>

namespace {
// Password edits show "*" for every character, whatever the desktop style.
class StarPasswordStyle : public QProxyStyle {
public:
    // Qt asks the style which character should mask a password. Only that hint is answered here,
    // and every other one goes on to the underlying style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};
} // namespace

// The two lists are not line-by-line translations: the traditional one has 13 lines and the
// simplified one 12. Do not pair them by index.
std::vector<QString> PasswordDlgForm::NoticeLines(bool china)
{
    static const char* const tw[] = {
        "如果您無法進入本系統,可能是因為", "1.帳號,密碼錯誤 2.使用權限已到期", "", "如有疑問請E-Mail 至",
        "資料提供:", "    朗瑟科技", "軟體開發:", "    霽禾資訊股份有限公司", "", "資料來源:",
        "    台灣證券交易所", "    證券櫃檯買賣中心", "    台灣期貨交易所等"};
    static const char* const cn[] = {
        "如果您无法进入本系统,可能是因为", "1.帐号,密码错误 2.使用权限已到期", "", "如有疑问请E-Mail 至",
        "", "", "", "系统设计", "总代理:", "       霽禾资讯股份有限公司", "       蔚澄科技公司", ""};
    std::vector<QString> lines;
    auto add = [&lines](const char* const* first, const char* const* last) {
        for (auto p = first; p != last; ++p) {
            QString line = QString::fromUtf8(*p);
            // This ending is spelled the same in both scripts, so one test finds the mail line in
            // either list. Another line ending this way would get the address too.
            if (line.endsWith(QStringLiteral("E-Mail 至")))
                line += QString::fromLatin1(kServiceMailAddress);
            lines.push_back(line);
        }
    };
    if (china)
        add(std::begin(cn), std::end(cn));
    else
        add(std::begin(tw), std::end(tw));
    return lines;
}

void PasswordDlgForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("PasswordDlg"));
    // The children have fixed coordinates and no layout, so the dialog must not be resized.
    form->setFixedSize(235, 270);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    LabelGroup = new QLabel(QString::fromUtf8(LabelGroupText.tw), form);
    LabelGroup->setObjectName(QStringLiteral("LabelGroup"));
    LabelGroup->move(8, 8);

    ComboBoxGroupName = new QComboBox(form);
    ComboBoxGroupName->setObjectName(QStringLiteral("ComboBoxGroupName"));
    ComboBoxGroupName->setGeometry(48, 22, 177, 22);
    ComboBoxGroupName->setMaxVisibleItems(4);
    // The order of GroupItemsTw decides the index of each entry in the combo box.
    for (const char* item : GroupItemsTw)
        ComboBoxGroupName->addItem(QString::fromUtf8(item));

    LabelName = new QLabel(QString::fromUtf8(LabelNameText.tw), form);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelName->move(8, 48);

    EditName = new QLineEdit(form);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setGeometry(8, 64, 217, 21);
    LimitTyping(EditName, kMaxInput);

    LabelPassword = new QLabel(QString::fromUtf8(LabelPasswordText.tw), form);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    LabelPassword->move(8, 88);

    Password = new QLineEdit(form);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setGeometry(8, 103, 217, 21);
    LimitTyping(Password, kMaxInput);
    // The mask character only matters in this echo mode; without it the typed text would be
    // readable.
    Password->setEchoMode(QLineEdit::Password);
    auto* star = new StarPasswordStyle;
    // setStyle does not take ownership, so the edit is made the parent and deletes the style along
    // with itself.
    star->setParent(Password);
    Password->setStyle(star);

    CheckBoxSaveInfo = new QCheckBox(QString::fromUtf8(SaveInfoText.tw), form);
    CheckBoxSaveInfo->setObjectName(QStringLiteral("CheckBoxSaveInfo"));
    CheckBoxSaveInfo->setGeometry(2, 134, 75, 17);

    SpeedButtonOffLine = new QToolButton(form);
    SpeedButtonOffLine->setObjectName(QStringLiteral("SpeedButtonOffLine"));
    SpeedButtonOffLine->setText(QString::fromUtf8(OffLineText.tw));
    SpeedButtonOffLine->setGeometry(85, 130, 148, 25);
    SpeedButtonOffLine->setAutoRaise(true);

    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(85, 162, 65, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(176, 162, 57, 25);

    Bevel1 = new QFrame(form);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(4, 189, 227, 77);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Created after Bevel1 and therefore stacked above it, covering the inside of the frame.
    Panel1 = new QFrame(form);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(5, 191, 225, 73);
    Panel1->setFrameStyle(QFrame::NoFrame);

    MemoMsg = new QPlainTextEdit(Panel1);
    MemoMsg->setObjectName(QStringLiteral("MemoMsg"));
    // The memo is 200 high but its parent panel only 73, so the panel clips it. With both scroll
    // bars off, only the part lying inside the panel is visible.
    MemoMsg->setGeometry(1, 0, 223, 200);
    MemoMsg->setReadOnly(true);
    MemoMsg->setFrameStyle(QFrame::NoFrame);
    MemoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo can take focus by a click but is skipped by the Tab key.
    MemoMsg->setFocusPolicy(Qt::ClickFocus);
    // palette() is changed as a copy, so the colours take effect only through setPalette.
    QPalette pal = MemoMsg->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 0));
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    MemoMsg->setPalette(pal);
    // Each call adds a paragraph, so the empty strings in the list become blank lines.
    for (const QString& line : NoticeLines(false))
        MemoMsg->appendPlainText(line);

    TimerMoveMsg = new Timer(form);
    TimerMoveMsg->setObjectName(QStringLiteral("TimerMoveMsg"));
    TimerMoveMsg->SetInterval(kFirstInterval);

    QWidget::setTabOrder(EditName, Password);
}
