// The message dialog (one line, text, question mode, rule A buttons) and the
// member agreement dialog.
#include "FrameTestSupport.h"

#include "frame/Contract.h"
#include "frame/ShowMsg.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct RuleAFlags {
    // The first three are the mode set before the dialog is built, the last two the texts expected
    // from it.
    BYTE gb, china, win9x;
    bool captionGb, buttonsGb;
};

TEST(ShowMsgDialog, CaptionFollowsRuleGAndButtonsRuleA)
{
    // In every row the caption follows gb. The buttons follow china when win9x is 1 and gb when it
    // is 0, so {1, 0, 1} has a simplified caption over traditional buttons.
    const RuleAFlags table[] = {
        // A Taiwan-language 9x system in the China market: Big5 caption, GB buttons.
        {0, 1, 1, false, true},
        // The same on an NT-family system: the buttons follow the language.
        {0, 1, 0, false, false},
        {1, 0, 0, true, true},
        {1, 0, 1, true, false},
        {0, 0, 0, false, false},
    };
    for (const RuleAFlags& row : table) {
        FixedDesktopEnvironment env;
        ModeFlags.GbTexts = row.gb;
        ModeFlags.ChinaMarket = row.china;
        ModeFlags.Win9x = row.win9x;
        // Built only after the mode is set, because the caption, the Cancel button and the check
        // box already have their texts when the constructor returns.
        TOKBottomDlgShowMsg dlg;
        SCOPED_TRACE(testing::Message() << int(row.gb) << int(row.china) << int(row.win9x));
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(row.captionGb ? "---- 讯息 ----" : "---- 訊息 ----"));
        EXPECT_EQ(dlg.ui.CancelBtn->text(), QString::fromUtf8(row.buttonsGb ? "不运行" : "不運行"));
        EXPECT_EQ(dlg.ui.CheckBoxDisableShow->text(),
                  QString::fromUtf8(row.buttonsGb ? "不要再显示此询问" : "不要再顯示此詢問"));
        dlg.QuestionMode = 1;
        // The OK text depends on QuestionMode and is set on showing, so the handler is called
        // directly here without opening a window.
        dlg.FormShow();
        EXPECT_EQ(dlg.ui.OKBtn->text(), QString::fromUtf8(row.buttonsGb ? "运行" : "運行"));
    }
}

// One dialog is shown in both modes in turn, so whatever question mode switched on must be undone
// by the next showing.
TEST(ShowMsgDialog, QuestionModeShowsCheckBoxAndCancel)
{
    FixedDesktopEnvironment env;
    TOKBottomDlgShowMsg dlg;
    dlg.QuestionMode = 1;
    // Ticked beforehand to prove that showing a question resets the box.
    dlg.ui.CheckBoxDisableShow->setChecked(true);
    dlg.show();
    EXPECT_TRUE(dlg.ui.CheckBoxDisableShow->isVisible());
    EXPECT_FALSE(dlg.ui.CheckBoxDisableShow->isChecked()) << "a question always starts unticked";
    EXPECT_TRUE(dlg.ui.CancelBtn->isVisible());
    EXPECT_EQ(dlg.ui.OKBtn->text(), QString::fromUtf8("運行"));
    dlg.hide();

    dlg.QuestionMode = 0;
    dlg.show();
    EXPECT_FALSE(dlg.ui.CheckBoxDisableShow->isVisible());
    EXPECT_FALSE(dlg.ui.CancelBtn->isVisible());
    EXPECT_EQ(dlg.ui.OKBtn->text(), QString::fromUtf8("已了解"));
    dlg.hide();
}

TEST(ShowMsgDialog, LineAndTextReplaceEachOtherAndStayPlainText)
{
    FixedDesktopEnvironment env;
    TOKBottomDlgShowMsg dlg;
    dlg.show();
    dlg.Clear();
    dlg.ShowLine(QStringLiteral("<b>bold?</b>"));
    EXPECT_TRUE(dlg.ui.LabelMessage->isVisible());
    EXPECT_FALSE(dlg.ui.MemoMessage->isVisible());
    // A QLabel left to detect the format itself would take this text for markup and show it in
    // bold without the tags.
    EXPECT_EQ(dlg.ui.LabelMessage->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.ui.LabelMessage->text(), QStringLiteral("<b>bold?</b>"));
    dlg.Clear();
    dlg.ShowText(QStringLiteral("one\r\ntwo"));
    // No Clear() in between, so this text is added as a further line and does not replace the
    // first. The "\r\n" counts as one line break.
    dlg.ShowText(QStringLiteral("three"));
    EXPECT_FALSE(dlg.ui.LabelMessage->isVisible());
    EXPECT_TRUE(dlg.ui.MemoMessage->isVisible());
    EXPECT_EQ(dlg.ui.MemoMessage->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    dlg.hide();
}

TEST(ShowMsgDialog, SecondMessageWhileOpenReplacesTextWithoutSecondModalLoop)
{
    FixedDesktopEnvironment env;
    TOKBottomDlgShowMsg dlg;
    int modalRuns = 0;
    // Starts at -1 so that a timer that never fired is not mistaken for the mrNone expected below.
    int nestedResult = -1;
    // Real modal loop: the second message arrives from inside it.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.Clear();
        dlg.ShowLine(QStringLiteral("second"));
        // Returns at once, since the outer call already runs the modal loop. Only then is the
        // click on OK scheduled, and it ends that outer loop.
        nestedResult = dlg.ShowModalOnce();
        QTimer::singleShot(0, &dlg, [&] { dlg.ui.OKBtn->click(); });
    });
    // The signal is sent each time the dialog ends, so a second modal run would raise the count to
    // 2.
    QObject::connect(&dlg, &QDialog::finished, [&] { ++modalRuns; });
    dlg.Clear();
    dlg.ShowLine(QStringLiteral("first"));
    const int result = dlg.ShowModalOnce();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(nestedResult, mrNone) << "an open dialog is not shown a second time";
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(dlg.ui.LabelMessage->text(), QStringLiteral("second"));
    EXPECT_FALSE(dlg.isVisible()) << "OK hides the dialog";
}

// Both dialogs cross language and market, so a text that followed the wrong one of the two would
// come out in the other script.
TEST(ContractDialog, AgreementFollowsTheMarketCaptionAndButtonsTheLanguage)
{
    FixedDesktopEnvironment env;
    ModeFlags.ChinaMarket = 1; // a Taiwan-language system in the China market
    TOKBottomDlgContract china;
    EXPECT_EQ(china.windowTitle(), QString::fromUtf8("會員同意書"));
    EXPECT_EQ(china.ui.CancelBtn->text(), QString::fromUtf8("不同意(結束使用)"));
    const QString gbText = china.ui.Memo1->toPlainText();
    EXPECT_TRUE(gbText.startsWith(QString::fromUtf8("澄峰决策系统会员同意书")));
    EXPECT_TRUE(gbText.contains(QString::fromUtf8("中华人民共和国法律")));

    ModeFlags.ChinaMarket = 0;
    ModeFlags.GbTexts = 1;
    TOKBottomDlgContract taiwan;
    EXPECT_EQ(taiwan.windowTitle(), QString::fromUtf8("会员同意书"));
    EXPECT_EQ(taiwan.ui.CancelBtn->text(), QString::fromUtf8("不同意(结束使用)"));
    const QString big5Text = taiwan.ui.Memo1->toPlainText();
    EXPECT_TRUE(big5Text.startsWith(QString::fromUtf8("澄峰決策系統會員同意書")));
    EXPECT_TRUE(big5Text.contains(QString::fromUtf8("中華民國法律")));
    // 21 numbered clauses in each.
    EXPECT_TRUE(big5Text.contains(QString::fromUtf8("\n二十一、")));
    EXPECT_TRUE(gbText.contains(QString::fromUtf8("\n二十一、")));
}

// The same dialog is run twice. Cancel comes first, so the check between the runs sees the store
// before any acceptance.
TEST(ContractDialog, OkStoresAcceptanceCancelStoresNothing)
{
    FixedDesktopEnvironment env;
    {
        TOKBottomDlgContract dlg;
        ModalAnswers answers;
        // Each step serves one modal run: it clicks the real button by its object name and
        // translates the dialog's result into the code that RunModal() returns.
        answers.steps.push_back([](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            return d->result() == QDialog::Accepted ? mrOk : mrCancel;
        });
        EXPECT_EQ(RunModal(&dlg), mrCancel);
        EXPECT_FALSE(TestEnvironment::Read(REG_KEY_MAKER, "Contract"));
        answers.steps.push_back([](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            return d->result() == QDialog::Accepted ? mrOk : mrCancel;
        });
        EXPECT_EQ(RunModal(&dlg), mrOk);
    }
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "Contract"), std::optional<std::string>("1"));
}

} // namespace
