#pragma once
// What every page engine reads through its services struct, whatever the
// struct: one place for the defaults a page falls back on.
#include <functional>
#include <string>

#include "store/Common.h"

// The all-stock table lookup into out, zeroed first and NUL-terminated at
// out[15] after the lookup: true when the code is in the table, false (with
// out all zero) when there is no lookup.
bool LookUpStockName(const std::function<bool(const char* code, char name[16])>& lookup, const char* code,
                     char out[16]);
// The mode record: flags, or the process's when null.
const MODE_FLAGS& FlagsOrProcess(const MODE_FLAGS* flags);
// The data folder that holds the page cache folders: "." when empty.
std::string DataDirOrCurrent(const std::string& dataDir);
