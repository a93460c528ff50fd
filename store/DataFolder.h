#pragma once
// The data folder: the current folder of the running program, against which
// every cache file is read and written. Its path is stored as WORK_DIR_VALUE
// under REG_KEY_PROGRAM; the first-run wizard, the caching command and the
// settings dialog choose it, start-up and those same places enter it.
#include "store/Common.h"

#include <QString>

inline constexpr const char* WORK_DIR_VALUE = "WorkDir";
inline constexpr const char* DATA_FOLDER_NAME = "Z7Q3";

// The data folder proposed when none is chosen: the home folder plus "/Z7Q3".
QString DefaultDataFolder();

// Why a typed or stored folder cannot hold the data: None when it is usable
// (absolute, no longer than the system takes, and existing and writable, or
// creatable in an existing writable parent). A trailing "/" names the same
// folder. Start-up, the wizard and the settings dialog all check with this.
enum class FolderProblem { None, NotAbsolute, NoParent, NotWritable };
FolderProblem CheckDataFolder(const QString& folder);

// Makes folder the current folder, creating its last level when it is
// missing. A folder that is not absolute is refused: taken against the
// current folder, which is the data folder itself, it would nest one level
// deeper at every change. False, and the current folder unchanged, when it
// is refused or cannot be entered; nothing is reported. Entering a folder
// turns cache writing on again (SetCacheWritingAllowed).
bool EnterDataFolder(const QString& folder);

// The message of a folder that cannot be used (rule G); %1 is the folder.
inline constexpr BiText DATA_FOLDER_REFUSED_TEXT{"此資料夾無法使用,請重新選擇或填入一個可寫入的完整路徑:\n%1",
                                                 "此文件夹无法使用,请重新选择或填入一个可写入的完整路径:\n%1"};
