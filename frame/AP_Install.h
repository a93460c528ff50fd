#pragma once
// TFormInstall: the first-run wizard. Page 1 the mode (online only or with
// offline caches), page 2 the data folder, page 3 the confirmation, page 4
// the finish; reaching page 4 stores the mode as SaveInfo.
#include "forms/FormInstallForm.h"

#include <QDialog>
#include <QString>

inline constexpr const char* DATA_FOLDER_NAME = "Z7Q3";

// The default data folder: the home folder plus "/Z7Q3".
QString DefaultDataFolder();
// The folder proposed for a folder picked in the list: unchanged when it
// already names "z7q3" in any case, else the folder plus "z7q3" ("/" plus
// "z7q3" at the root). The case of the picked folder is kept.
QString ProposeDataFolder(const QString& picked);
// Why a typed folder cannot hold the data: empty when it is usable (absolute,
// and existing and writable, or creatable in an existing writable parent).
enum class FolderProblem { None, NotAbsolute, NoParent, NotWritable };
FolderProblem CheckDataFolder(const QString& folder);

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
    int PageIndex() const { return ui.PageControlInstall->currentIndex(); }

    FormInstallForm ui;
    static constexpr BiText FolderMessage{"此資料夾無法使用,請重新選擇或填入一個可寫入的完整路徑:\n%1",
                                          "此文件夹无法使用,请重新选择或填入一个可写入的完整路径:\n%1"}; // rule G

private:
    void FillDrives();
    QString shownFolder_;
};
