// The first-run wizard: folder proposal, navigation, the stored mode, the
// text rules and the decoding of its pictures. tools/render-forms draws its
// pages for review.
#include "FrameTestSupport.h"

#include "frame/AP_Install.h"
#include "frame/JpegPicture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Drives the install wizard through its own buttons and edits, then reads back the page index, the
// labels and the SaveInfo entry in a temporary settings store. The folder rules are tried first as
// plain functions, ProposeDataFolder and CheckDataFolder, and then through the pages that depend
// on them. The mode flags have to be set before a wizard is constructed, as its texts are compared
// without showing it. The last tests call the picture loader and the JPEG decoder directly, with
// good and damaged data.
TEST(InstallWizard, ProposalKeepsCaseAndAddsZ7q3)
{
    // A path that already contains the name, in either letter case and even in the middle, comes
    // back untouched. The others gain it at the end, and a trailing slash is not doubled:
    // "/home/u/" gives "/home/u/z7q3".
    const struct {
        const char* picked;
        const char* proposed;
    } table[] = {
        {"/", "/z7q3"},
        {"/mnt/Data", "/mnt/Data/z7q3"},
        {"/x/Z7Q3/y", "/x/Z7Q3/y"},
        {"/home/u/z7q3", "/home/u/z7q3"},
        {"/home/u/", "/home/u/z7q3"},
    };
    for (const auto& row : table)
        EXPECT_EQ(ProposeDataFolder(QString::fromUtf8(row.picked)), QString::fromUtf8(row.proposed)) << row.picked;
}

TEST(InstallWizard, FolderCheckWantsAnAbsoluteWritablePlace)
{
    FixedDesktopEnvironment env;
    QDir().mkpath(env.DataDir());
    EXPECT_EQ(CheckDataFolder(env.DataDir()), FolderProblem::None);
    EXPECT_EQ(CheckDataFolder(env.DataDir() + QStringLiteral("/Z7Q3")), FolderProblem::None);
    EXPECT_EQ(CheckDataFolder(env.DataDir() + QStringLiteral("/a/b")), FolderProblem::NoParent);
    EXPECT_EQ(CheckDataFolder(QStringLiteral("relative/z7q3")), FolderProblem::NotAbsolute);
    EXPECT_EQ(CheckDataFolder(QString()), FolderProblem::NotAbsolute);
}

TEST(InstallWizard, NavigationStoresTheModeOnReachingTheLastPage)
{
    FixedDesktopEnvironment env;
    TFormInstall wizard;
    wizard.show();
    EXPECT_EQ(wizard.FolderText(), QDir::homePath() + QStringLiteral("/Z7Q3"));
    EXPECT_FALSE(wizard.ui.ButtonPrev->isEnabled()) << "page 1 has no previous page";
    wizard.ui.RadioButton2->setChecked(true);
    wizard.ui.ButtonNext->click(); // page 2
    EXPECT_EQ(wizard.PageIndex(), 1);
    EXPECT_TRUE(wizard.ui.ButtonPrev->isEnabled());
    const QString typed = env.DataDir() + QStringLiteral("/MyData");
    QDir().mkpath(env.DataDir());
    wizard.ui.EditDirectory->setText(typed);
    wizard.ui.ButtonNext->click(); // page 3
    EXPECT_EQ(wizard.PageIndex(), 2);
    EXPECT_EQ(wizard.ui.LabelSelectDirectory->text(), typed);
    wizard.ui.EditDirectory->setText(QStringLiteral("/changed/later"));
    EXPECT_EQ(wizard.ui.LabelSelectDirectory->text(), typed) << "page 3 shows the folder as it was on entry";
    wizard.ui.EditDirectory->setText(typed);
    EXPECT_FALSE(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"));
    wizard.ui.ButtonNext->click(); // page 4
    EXPECT_EQ(wizard.PageIndex(), 3);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("1"));
    EXPECT_FALSE(wizard.ui.ButtonPrev->isVisible());
    EXPECT_EQ(wizard.ui.ButtonNext->text(), QString::fromUtf8("完成 &End"));
    EXPECT_EQ(wizard.result(), 0);
    wizard.ui.ButtonNext->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.FolderText(), typed) << "a typed folder is taken unchanged";
}

TEST(InstallWizard, OnlineModeStoresZeroAndExitOnLastPageCancels)
{
    FixedDesktopEnvironment env;
    QDir().mkpath(env.DataDir());
    TFormInstall wizard;
    wizard.show();
    wizard.ui.EditDirectory->setText(env.DataDir());
    for (int i = 0; i < 3; ++i)
        wizard.ui.ButtonNext->click();
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("0"));
    wizard.ui.ButtonExit->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("0"));
}

TEST(InstallWizard, UnusableFolderKeepsThePageWithAMessage)
{
    FixedDesktopEnvironment env;
    ModalAnswers answers;
    TFormInstall wizard;
    wizard.show();
    wizard.ui.ButtonNext->click();
    wizard.ui.EditDirectory->setText(QStringLiteral("relative"));
    wizard.ui.ButtonNext->click();
    EXPECT_EQ(wizard.PageIndex(), 1);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].text.contains(QStringLiteral("relative")));
    wizard.ui.EditDirectory->setText(env.Root() + QStringLiteral("/missing/deeper"));
    wizard.ui.ButtonNext->click();
    EXPECT_EQ(wizard.PageIndex(), 1);
    EXPECT_EQ(answers.messages.size(), 2u);
}

TEST(InstallWizard, FolderListProposesInsidePickedFolder)
{
    FixedDesktopEnvironment env;
    QDir().mkpath(env.DataDir() + QStringLiteral("/Alpha"));
    TFormInstall wizard;
    wizard.OpenFolder(env.DataDir());
    // The list holds the ancestors, the folder itself and its subfolder.
    QListWidget* list = wizard.ui.DirectoryListBox1;
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
    EXPECT_EQ(wizard.ListFolder(), env.DataDir());
    list->setCurrentRow(list->count() - 1);
    EXPECT_EQ(wizard.FolderText(), env.DataDir() + QStringLiteral("/Alpha/z7q3"));
    list->setCurrentRow(0);
    EXPECT_EQ(wizard.FolderText(), QStringLiteral("/z7q3"));
    EXPECT_GE(wizard.ui.DriveComboBox1->count(), 2);
    EXPECT_EQ(wizard.ui.DriveComboBox1->itemText(0), QStringLiteral("/"));
}

TEST(InstallWizard, ButtonsFollowRuleCLabelsRuleM)
{
    struct Row {
        BYTE gb, china, win9x;
        bool buttonsGb, labelsGb;
    } table[] = {
        {1, 0, 0, true, false},
        {0, 1, 1, true, true},
        {0, 1, 0, false, true},
        {0, 0, 0, false, false},
    };
    for (const Row& row : table) {
        FixedDesktopEnvironment env;
        ModeFlags.GbTexts = row.gb;
        ModeFlags.ChinaMarket = row.china;
        ModeFlags.Win9x = row.win9x;
        TFormInstall wizard;
        SCOPED_TRACE(testing::Message() << int(row.gb) << int(row.china) << int(row.win9x));
        EXPECT_EQ(wizard.ui.ButtonExit->text(), QString::fromUtf8(row.buttonsGb ? "离开 &Exit" : "離開 &Exit"));
        EXPECT_EQ(wizard.ui.RadioButton2->text(),
                  QString::fromUtf8(row.buttonsGb ? "安装成可供离线查询模式" : "安裝成可供離線查詢模式"));
        EXPECT_EQ(wizard.ui.Label3->text(), QString::fromUtf8(row.labelsGb ? "为何时该买或卖所苦。" : "為何時該買或賣所苦。"));
        EXPECT_EQ(wizard.ui.LabelTabSheet3_1->text(),
                  QString::fromUtf8(row.labelsGb ? "您目前选择的文件夹名是:" : "您目前選擇的資料夾名是: "));
        EXPECT_EQ(wizard.windowTitle(), QString::fromUtf8(row.gb ? "澄峰决策系统安装" : "澄峰決策系統安裝"));
    }
}

TEST(WizardPictures, AllFourDecodeAtTheirSizes)
{
    const QSize sizes[] = {{300, 250}, {300, 244}, {292, 345}, {290, 280}};
    for (int i = 0; i < 4; ++i) {
        // Pictures are numbered from 1 to 4, so i + 1 is passed; the numbers just outside, 0 and
        // 5, give a null image.
        const QImage picture = InstallPicture(i + 1);
        ASSERT_FALSE(picture.isNull()) << "picture " << i + 1;
        EXPECT_EQ(picture.size(), sizes[i]);
    }
    EXPECT_TRUE(InstallPicture(0).isNull());
    EXPECT_TRUE(InstallPicture(5).isNull());
}

TEST(WizardPictures, CorruptJpegGivesNullImageWithoutEndingTheProcess)
{
    QFile file(QStringLiteral(":/frame/install1.jpg"));
    InstallPicture(1); // registers the resources
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    auto decode = [](const QByteArray& b) {
        return DecodeJpeg(reinterpret_cast<const unsigned char*>(b.constData()), static_cast<std::size_t>(b.size()));
    };
    // Shows that the undamaged bytes decode, so a null image further down comes from the damage.
    ASSERT_FALSE(decode(good).isNull());
    // Cut off, header damaged, garbage, and an empty buffer.
    QByteArray header = good;
    // Bytes 0 and 1 stay, which keeps the JPEG start marker, and the damage begins right behind
    // it. The second condition guards against a file shorter than 200 bytes.
    for (int i = 2; i < 200 && i < header.size(); ++i)
        header[i] = static_cast<char>(0xFF);
    const QByteArray cases[] = {good.left(good.size() / 3), header, QByteArray(500, 'x'), QByteArray(2, '\xFF')};
    for (const QByteArray& bad : cases) {
        const QImage image = decode(bad);
        // A truncated picture may still give its decoded part; it must never crash or exit.
        if (bad.size() != good.size() / 3) {
            // The truncated case is told apart by its length, a third of the good file, and is
            // exempt; the other three must give a null image.
            EXPECT_TRUE(image.isNull());
        }
    }
    EXPECT_TRUE(DecodeJpeg(nullptr, 0).isNull());
}

} // namespace
