/*
 * Resolves the optional services anew at each call, so a changed pointer or folder counts from the
 * next read; China and DecodeText depend on the same mode record as Flags.
 */
#include "charts/ChartServices.h"

#include "charts/PageServices.h"
#include "platform/LegacyText.h"

const MODE_FLAGS& ChartServices::Flags() const
{
    return FlagsOrProcess(flags);
}

const CHART_COLORS& ChartServices::Colors() const
{
    // Returned by reference, so later colour changes show through.
    return colors != nullptr ? *colors : ChartColors;
}

bool ChartServices::China() const
{
    return Flags().ChinaMarket == 1;
}

bool ChartServices::FindStock(const char* c, char out[16]) const
{
    return LookUpStockName(findStockName, c, out);
}

QString ChartServices::DecodeText(const char* field, std::size_t size) const
{
    return DecodeLegacyField(field, size, LegacyEncodingFor(China()));
}

std::string ChartServices::DataDir() const
{
    return DataDirOrCurrent(dataDir);
}
