#pragma once
// Keys and value names of the frame's settings. "SaveInfo" exists under two
// keys with different meanings: caching under the maker key, remembering the
// login under the user key.
#include "store/Common.h"
#include "store/DataFolder.h"

inline constexpr const char* MAKER_KEY = REG_KEY_MAKER;
inline constexpr const char* PROGRAM_KEY = REG_KEY_PROGRAM;
inline constexpr const char* USER_KEY = REG_KEY_USER;

inline constexpr const char* CONTRACT_VALUE = "Contract";          // maker key: "1" accepted
inline constexpr const char* CACHING_VALUE = "SaveInfo";           // maker key: caches written
inline constexpr const char* STOCK_NAME_RIGHT_VALUE = "StockNameRight";
inline constexpr const char* VERSION_VALUE = "Version";
inline constexpr const char* UNSHOW_MULTI_MONITOR_VALUE = "UnShowMultiMonitorQuestion";
inline constexpr const char* USE_MULTI_MONITOR_VALUE = "UseMultiMonitor";
inline constexpr const char* USER_GROUP_VALUE = "UserGroup";        // user key
inline constexpr const char* REMEMBER_LOGIN_VALUE = "SaveInfo";     // user key: entries remembered
inline constexpr const char* USER_ID_VALUE = "UserID";
inline constexpr const char* PROTECTED_PASSWORD_VALUE = "ProtectedPassword";
inline constexpr const char* LEGACY_NEW_PASSWORD_VALUE = "NewPassword"; // read only, then removed
inline constexpr const char* LEGACY_PASSWORD_VALUE = "Password";        // read only, then removed
