// The settings values the client parses, as a damaged or hand-edited store
// holds them, each followed through to what reads it.
#include "FuzzSupport.h"

#include "charts/ChartColors.h"
#include "dialogs/AP_SetUp.h"
#include "dialogs/QuoteColumns.h"
#include "frame/LoginChecks.h"
#include "frame/RegistryKeys.h"
#include "link/LinkSettings.h"
#include "link/W_TCP_Client.h"
#include "store/Common.h"
#include "store/Register.h"

#include <memory>

namespace {

// Registry strings end at their first NUL.
std::string Text(const std::string& field) { return field.substr(0, field.find('\0')); }

// Every attempt of the rotation in both markets, resolved without a lookup.
void Rotate(const LinkSettings& settings)
{
    W_TCP_Client tcp([](const char*, std::uint32_t*) { return false; });
    for (bool china : {false, true})
        for (std::uint16_t attempt = 0; attempt < ROTATION_ATTEMPTS; ++attempt) {
            const std::string target = ServerTarget(attempt, china, settings);
            std::uint32_t address = 0;
            std::uint16_t port = 0;
            tcp.Resolve(target.c_str(), &address, &port);
        }
}

TUserSetup& Setup()
{
    // Never destroyed: widgets must not outlive the application at exit.
    static TUserSetup* setup = new TUserSetup(ChartColors);
    return *setup;
}

} // namespace

int FuzzRegistryValue(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    ModeFlags = MODE_FLAGS{};
    FuzzInput in(data, size);
    switch (which) {
    case 0: { // a chart colour, then the day page drawn with it
        const int k = in.Byte() % CHART_COLOR_COUNT;
        C_REGISTER(REG_KEY_SETUP).WriteString(CHART_COLOR_NAMES[k], Text(in.Rest()).c_str());
        Setup().LoadSettings();
        Setup().FormShow();
        Setup().GetColors(ChartColors);
        FuzzDrawPage(2); // the day page
        break;
    }
    case 1: // the quote columns, then the quote table laid out by them
        C_REGISTER(REG_KEY_SETUP).WriteString(QUOTE_ITEM_VALUE, Text(in.Rest()).c_str());
        Setup().LoadSettings();
        Setup().FormShow();
        FuzzDrawPage(0);
        break;
    case 2: // the record page's method
        C_REGISTER(REG_KEY_SETUP).WriteString("GainCalcMode", Text(in.Rest()).c_str());
        FuzzDrawPage(6);
        break;
    case 3: // the data folder as the settings dialog shows it
        C_REGISTER(PROGRAM_KEY).WriteString(WORK_DIR_VALUE, Text(in.Rest()).c_str());
        Setup().FormShow();
        break;
    case 4: { // the four server values
        C_REGISTER link(LINK_SETTINGS_KEY);
        for (const char* name : {"FirstServer", "SecondServer", "FirstPort", "SecondPort"}) {
            const std::string v = Text(in.Field());
            if (v.empty())
                link.DeleteValue(name);
            else
                link.WriteString(name, v.c_str());
        }
        Rotate(LoadLinkSettings());
        break;
    }
    case 5: { // the host override of the environment
        LinkSettings settings;
        ApplyServerHostOverride(Text(in.Rest()).c_str(), settings);
        Rotate(settings);
        break;
    }
    default: break;
    }
    return 0;
}
