/*
 * Supplies fallbacks for optional page services: a missing lookup, mode record or data folder each
 * gets a usable default.
 */
#include "charts/PageServices.h"

#include <cstring>

bool LookUpStockName(const std::function<bool(const char* code, char name[16])>& lookup, const char* c, char out[16])
{
    std::memset(out, 0, 16);
    if (!lookup)
        return false;
    const bool ok = lookup(c, out);
    // The lookup may fill all 16 bytes, so the end is forced afterwards.
    out[15] = '\0';
    return ok;
}

const MODE_FLAGS& FlagsOrProcess(const MODE_FLAGS* flags)
{
    return flags != nullptr ? *flags : ModeFlags;
}

std::string DataDirOrCurrent(const std::string& dataDir)
{
    return dataDir.empty() ? std::string(".") : dataDir;
}
