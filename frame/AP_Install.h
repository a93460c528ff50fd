#pragma once
// TFormInstall: the first-run wizard. Page 1 the mode (online only or with
// offline caches), page 2 the data folder, page 3 the confirmation, page 4
// the finish; reaching page 4 stores the mode as SaveInfo.
#include "forms/FormInstallForm.h"
#include "store/DataFolder.h"

#include <QDialog>
#include <QString>

// The folder proposed for a folder picked in the list: unchanged when it
// already names "z7q3" in any case, else the folder plus "z7q3" ("/" plus
// "z7q3" at the root). The case of the picked folder is kept.
QString ProposeDataFolder(const QString& picked);

class TFormInstall : public QDialog {
    Q_OBJECT
public:
    explicit TFormInstall(QWidget* owner = nullptr);

    void ButtonNextClick();
    void ButtonPrevClick();
    void DirectoryListBox1Change();
    void DriveComboBox1Change();

    // The folder the list shows: its ancestors, itself and its subfolders.
    void OpenFolder(const QString& folder);
    QString ListFolder() const;
    QString FolderText() const { return ui.EditDirectory->text(); }
    // Only the folder step and what follows it, for a stored data folder that
    // cannot be used: the wizard opens on the folder page with the default
    // proposal, the mode page is out of reach, and the finish stores the mode
    // the user chose before.
    void StartAtFolderStep();
    int PageIndex() const { return ui.PageControlInstall->currentIndex(); }

    FormInstallForm ui;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillDrives();
    bool placed_ = false;
    int firstPage_ = 0;
    QString shownFolder_;
};
