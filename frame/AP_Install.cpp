/*
 * Builds the wizard and moves it from page to page. The constructor sets texts, pictures and the
 * folder browser, then the button handlers change the page index, with firstPage_ as the lower
 * bound for going back. The drive box and the folder list feed the folder edit, and it is the
 * edit's text that is checked when the folder page is left. Only the mode is stored here; the
 * chosen folder stays in the edit, where FolderText reads it.
 */
#include "frame/AP_Install.h"

#include "forms/FormFont.h"
#include "frame/JpegPicture.h"
#include "frame/RegistryKeys.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "store/Register.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStorageInfo>

QString ProposeDataFolder(const QString& picked)
{
    // The match covers the whole path, not just its last folder: "/data/Z7Q3/old" comes back as it
    // is.
    if (picked.contains(QLatin1String("z7q3"), Qt::CaseInsensitive))
        return picked;
    // The root already ends in a slash, so "/" gives "/z7q3" and not "//z7q3".
    if (picked.endsWith(QLatin1Char('/')))
        return picked + QLatin1String("z7q3");
    return picked + QLatin1String("/z7q3");
}

TFormInstall::TFormInstall(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ui.Bind(this, this);
    ApplyFormFont(this, ModeFlags);
    // Set after the form-wide font, so that the large labels keep this size.
    const QFont large = FormFont(ModeFlags, 11);
    for (QLabel* label : ui.LargeLabels()) {
        label->setFont(large);
        label->adjustSize();
    }
    // Each group of texts follows its own rule: one may switch to its cn text while another keeps
    // what setupUi gave it.
    if (UsesGb(TextRule::G))
        setWindowTitle(QString::fromUtf8(FormInstallForm::Caption.cn));
    if (UsesGb(TextRule::C)) {
        ui.RadioButton1->setText(QString::fromUtf8(FormInstallForm::Radio1Text.cn));
        ui.RadioButton2->setText(QString::fromUtf8(FormInstallForm::Radio2Text.cn));
        ui.ButtonPrev->setText(QString::fromUtf8(FormInstallForm::PrevText.cn));
        ui.ButtonNext->setText(QString::fromUtf8(FormInstallForm::NextText.cn));
        ui.ButtonExit->setText(QString::fromUtf8(FormInstallForm::ExitText.cn));
    }
    if (UsesGb(TextRule::M)) {
        const std::pair<QLabel*, const BiText*> labels[] = {
            {ui.Label1, &FormInstallForm::Label1Text},
            {ui.Label2, &FormInstallForm::Label2Text},
            {ui.Label3, &FormInstallForm::Label3Text},
            {ui.Label4, &FormInstallForm::Label4Text},
            {ui.Label5, &FormInstallForm::Label5Text},
            {ui.Label6, &FormInstallForm::Label6Text},
            {ui.LabelDirectory, &FormInstallForm::LabelDirectoryText},
            {ui.LabelTabSheet3_1, &FormInstallForm::LabelTabSheet3_1Text},
            {ui.LabelTabSheet3_2, &FormInstallForm::LabelTabSheet3_2Text},
            {ui.LabelTabSheet3_3, &FormInstallForm::LabelTabSheet3_3Text},
        };
        for (const auto& [label, text] : labels) {
            label->setText(QString::fromUtf8(text->cn));
            label->adjustSize();
        }
        ui.Memo1->setPlainText(FormInstallForm::Memo1Text(true));
        ui.Memo2->setPlainText(FormInstallForm::Memo2Text(true));
        ui.Memo3->setPlainText(FormInstallForm::Memo3Text(true));
    }
    ui.LabelDirectory->adjustSize();
    QLabel* images[] = {ui.Image1, ui.Image2, ui.Image3, ui.Image4};
    // Pictures are numbered from 1 and the array from 0. A picture that cannot be decoded is null
    // and leaves its label as it was.
    for (int i = 0; i < 4; ++i) {
        const QImage picture = InstallPicture(i + 1);
        if (!picture.isNull())
            images[i]->setPixmap(QPixmap::fromImage(picture));
    }
    ui.ButtonPrev->setEnabled(false);
    ui.EditDirectory->setText(DefaultDataFolder());
    FillDrives();
    OpenFolder(QDir::homePath());
    // A double click opens the folder: the list then shows its subfolders.
    connect(ui.DirectoryListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenFolder(item->data(Qt::UserRole).toString()); });
}

void TFormInstall::showEvent(QShowEvent* event)
{
    // Centred on the screen once its frame is known; the main window that
    // would otherwise place it is not shown yet.
    if (!placed_) {
        // Show events come again after the dialog was hidden; the flag keeps it where the user has
        // moved it since.
        placed_ = true;
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TFormInstall::FillDrives()
{
    QStringList roots;
    // These two come first because the selection below relies on the home folder being at index 1.
    roots << QStringLiteral("/") << QDir::homePath();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Pseudo file systems are no place for data.
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
            || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run")))
            continue;
        // A mounted volume may be one of the two entries above, as "/" usually is.
        if (!roots.contains(root))
            roots << root;
    }
    ui.DriveComboBox1->clear();
    for (const QString& root : roots)
        ui.DriveComboBox1->addItem(root, root);
    ui.DriveComboBox1->setCurrentIndex(1); // the home folder
}

void TFormInstall::DriveComboBox1Change()
{
    const QString root = ui.DriveComboBox1->currentData().toString();
    // There is no data when the box has no current entry, for instance just after it was cleared.
    if (root.isEmpty())
        return;
    // The list follows the drive, and the folder it then shows is proposed as
    // a pick in the list would be.
    OpenFolder(root);
    // Called directly because OpenFolder blocks the list's own signals.
    DirectoryListBox1Change();
}

// Rebuilds the list as a tree, two spaces per level. "/home/ann" gives "/", "home" and "ann" at 0,
// 2 and 4 spaces, then its subfolders at 6, with row 2 current. A folder that does not exist
// leaves the list and shownFolder_ unchanged.
void TFormInstall::OpenFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    shownFolder_ = dir.absolutePath();
    // Clearing and refilling changes the current row several times; handlers must not see those
    // half-built states.
    const QSignalBlocker block(ui.DirectoryListBox1);
    ui.DirectoryListBox1->clear();
    QStringList chain;
    // Climbs from the folder to the root and prepends each step, so that the topmost ancestor ends
    // up first.
    for (QDir up(shownFolder_);; ) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // The file name of "/" is empty, so the root is shown by its path.
        const QString name = path == QLatin1String("/") ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, ui.DirectoryListBox1);
        // The full path travels with the item, since the visible text is only an indented name.
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Taken before the subfolders are added, while the last row is still the opened folder itself.
    const int current = ui.DirectoryListBox1->count() - 1;
    const QStringList children = dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child, ui.DirectoryListBox1);
        item->setData(Qt::UserRole, dir.absoluteFilePath(child));
    }
    ui.DirectoryListBox1->setCurrentRow(current);
}

QString TFormInstall::ListFolder() const
{
    const QListWidgetItem* item = ui.DirectoryListBox1->currentItem();
    return item != nullptr ? item->data(Qt::UserRole).toString() : shownFolder_;
}

void TFormInstall::DirectoryListBox1Change()
{
    const QString picked = ListFolder();
    if (picked.isEmpty())
        return;
    if (!picked.contains(QLatin1String("z7q3"), Qt::CaseInsensitive))
        ui.EditDirectory->setText(ProposeDataFolder(picked));
}

void TFormInstall::ButtonNextClick()
{
    // The same button finishes the wizard once the last page has set this property, so it is
    // tested before any page change.
    if (ui.ButtonNext->property("finish").toBool()) {
        done(QDialog::Accepted);
        return;
    }
    // The folder page is left only for a folder the data can live in.
    if (ui.PageControlInstall->currentWidget() == ui.TabSheet2
        && CheckDataFolder(ui.EditDirectory->text()) != FolderProblem::None) {
        ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, DATA_FOLDER_REFUSED_TEXT)).arg(ui.EditDirectory->text()),
                       windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    const int next = ui.PageControlInstall->currentIndex() + 1;
    if (next >= ui.PageControlInstall->count())
        return;
    ui.PageControlInstall->setCurrentIndex(next);
    QWidget* page = ui.PageControlInstall->currentWidget();
    if (page == ui.TabSheet4) {
        // The mode is stored on arrival here, before the user presses finish, so the way back to
        // the earlier pages is closed.
        ui.ButtonPrev->hide();
        C_REGISTER key(MAKER_KEY);
        // "1" stands for the second radio button; StartAtFolderStep reads it back the same way.
        key.WriteString(CACHING_VALUE, ui.RadioButton1->isChecked() ? "0" : "1");
        ui.ButtonNext->setProperty("finish", true);
        ui.ButtonNext->setText(QString::fromUtf8(Pick(TextRule::C, FormInstallForm::EndText)));
        return;
    }
    ui.ButtonPrev->setEnabled(ui.PageControlInstall->currentIndex() > firstPage_);
    if (page == ui.TabSheet3) {
        // Copied on each arrival, so a folder changed after going back is shown correctly.
        ui.LabelSelectDirectory->setText(ui.EditDirectory->text());
        ui.LabelSelectDirectory->adjustSize();
    }
}

void TFormInstall::ButtonPrevClick()
{
    const int previous = ui.PageControlInstall->currentIndex() - 1;
    if (previous < firstPage_)
        return;
    ui.PageControlInstall->setCurrentIndex(previous);
    ui.ButtonPrev->setEnabled(ui.PageControlInstall->currentIndex() > firstPage_);
}

void TFormInstall::StartAtFolderStep()
{
    // The mode page is skipped, so the finish must store the mode the user
    // chose before, not the page's default.
    C_REGISTER key(MAKER_KEY);
    const auto caching = key.ReadText(CACHING_VALUE);
    // A missing value, or any text other than "1", selects the first radio button.
    const bool offline = caching && *caching == "1";
    ui.RadioButton2->setChecked(offline);
    ui.RadioButton1->setChecked(!offline);
    // Raising the lower bound keeps ButtonPrevClick from reaching the mode page and
    // ButtonNextClick from enabling the button too early.
    firstPage_ = ui.PageControlInstall->indexOf(ui.TabSheet2);
    ui.PageControlInstall->setCurrentIndex(firstPage_);
    ui.ButtonPrev->setEnabled(false);
}
