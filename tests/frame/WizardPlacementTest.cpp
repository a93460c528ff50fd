// The first-run wizard's mended faults: a drive choice proposes a folder on
// it, a typed folder may end with "/", and the wizard is centred on the
// screen though the main window is not shown yet.
#include "FrameTestSupport.h"

#include "frame/AP_Install.h"
#include "frame/MainAP.h"
#include "support/FixedPlatform.h"

#include <QKeyEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The events go to the window, not to a widget, so Qt passes them to whichever widget has the
// focus. The caller has to set that focus first.
void KeyToWindow(QWindow* window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

TEST(InstallWizard, ChoosingADriveProposesTheDataFolderOnIt)
{
    FixedDesktopEnvironment env;
    TFormInstall wizard;
    wizard.show();
    wizard.ui.ButtonNext->click(); // the folder page
    // With the root at index 0 and index 1 selected, the Home key really changes the choice;
    // otherwise nothing would be tested.
    ASSERT_EQ(wizard.ui.DriveComboBox1->itemData(0).toString(), QStringLiteral("/"));
    ASSERT_EQ(wizard.ui.DriveComboBox1->currentIndex(), 1);
    wizard.ui.DriveComboBox1->setFocus();
    // A key press counts as the user's choice. Calling setCurrentIndex would not emit the combo
    // box's activated signal.
    KeyToWindow(wizard.windowHandle(), Qt::Key_Home); // the first drive, the root
    EXPECT_EQ(wizard.ui.DriveComboBox1->currentIndex(), 0);
    EXPECT_EQ(wizard.ListFolder(), QStringLiteral("/"));
    EXPECT_EQ(wizard.FolderText(), QStringLiteral("/z7q3"));
}

TEST(InstallWizard, TypedFolderWithATrailingSlashIsAccepted)
{
    FixedDesktopEnvironment env;
    ModalAnswers answers;
    QDir().mkpath(env.DataDir());
    TFormInstall wizard;
    wizard.show();
    wizard.ui.ButtonNext->click();
    const QString typed = env.DataDir() + QStringLiteral("/Z7Q3/");
    wizard.ui.EditDirectory->setText(typed);
    wizard.ui.ButtonNext->click();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(wizard.PageIndex(), 2);
    // The slash is kept as typed and not trimmed for display.
    EXPECT_EQ(wizard.ui.LabelSelectDirectory->text(), typed);
}

TEST(InstallWizard, FirstRunWizardIsCentredOnTheScreenNotOnTheHiddenMainWindow)
{
    FixedDesktopEnvironment env;
    const QRect screen(0, 0, 1600, 1000);
    // A fixed screen makes the expected place computable: a 600 by 400 dialog would belong at
    // (500, 300).
    SetMonitorsForTests({screen});
    ModalAnswers answers;
    QRect placed;
    bool ownedByMainWindow = true;
    answers.steps.push_back([&](QDialog* d) {
        // Measured inside the step, while the dialog is still up.
        placed = d->frameGeometry();
        ownedByMainWindow = d->parentWidget() != nullptr;
        return mrCancel;
    });
    TFormMainAP main({});
    ASSERT_EQ(answers.dialogs, (std::vector<std::string>{"FormInstall"}));
    EXPECT_FALSE(ownedByMainWindow);
    // A step that never ran leaves the default empty rectangle, which stops the test before the
    // position is compared.
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed.topLeft(), QPoint((screen.width() - placed.width()) / 2, (screen.height() - placed.height()) / 2));
}

} // namespace
