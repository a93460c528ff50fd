// The main window's reply handlers, each given a payload as the link hands
// it over: in the message buffer, NUL after its last byte.
#include "FuzzSupport.h"

#include "charts/C_WEIGHT_INDEX.h"
#include "frame/MainAP.h"
#include "frame/RegistryKeys.h"
#include "frame/ShowMsg.h"
#include "store/Common.h"
#include "store/CacheStore.h"
#include "store/Register.h"

#include <QFile>

#include <memory>
#include <vector>

namespace {

// A main window without the login dialog, so that a refused login only asks
// again in vain; made once, as the client has one.
struct FuzzMain {
    FuzzMain()
    {
        C_REGISTER program(PROGRAM_KEY);
        program.WriteString(WORK_DIR_VALUE, FuzzDataDir().c_str());
        main = std::make_unique<TFormMainAP>(std::vector<std::string>{});
        message = std::make_unique<TOKBottomDlgShowMsg>();
        main->SetDialogs(nullptr, nullptr, message.get());
        main->Link.Lookup = [](const char*, std::uint32_t*) { return false; };
        main->Link.Pause = [](DWORD) {};
        ModeFlags.SaveCaches = 1;
    }
    std::unique_ptr<TFormMainAP> main;
    std::unique_ptr<TOKBottomDlgShowMsg> message;
};

TFormMainAP& Main()
{
    // Never destroyed: widgets must not outlive the application at exit.
    static FuzzMain* m = new FuzzMain;
    return *m->main;
}

} // namespace

int FuzzMainReply(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    TFormMainAP& main = Main();
    // The link's message buffer holds at most 60000 bytes and the NUL.
    const std::size_t n = size < INFLATE_CAPACITY ? size : INFLATE_CAPACITY;
    std::vector<char> buffer(data, data + n);
    buffer.push_back('\0');
    char* p = buffer.data();
    const int length = static_cast<int>(n);
    switch (which) {
    case 0: main.OnPermissionReply(p, length); break;
    case 1: main.LoadStockNames(p, length); break;
    case 2: main.LoadEnergyList(p, length, ENERGY_DAY); break;
    case 3: main.LoadEnergyList(p, length, ENERGY_REAL); break;
    case 4: main.LoadGainList(LIST_GAIN_MONEY, p, length); break;
    case 5: main.LoadGainList(LIST_GAIN_PERCENT, p, length); break;
    case 6: main.LoadPickStockList(p, length, 0); break; // both pick lists: the payload tells which
    case 8: main.LoadBuySellList(p, length); break;
    case 9:
    case 10:
        main.ShowServerMessage(which == 10, p, length);
        main.HandleMessage(UM_SHOW_SERVER_MESSAGE, 0, 0);
        break;
    case 11:
        // Each input starts from a fresh chart: points an earlier input left
        // would make a finding depend on what ran before it.
        main.WeightChart = std::make_unique<C_WEIGHT_INDEX>(*main.WeightView);
        main.ReceiveWeightPacket(p, length);
        break;
    default: break;
    }
    FuzzPumpEvents();
    return 0;
}

// A list cache file as the offline start reads it, scrambled as written.
int FuzzListCache(const std::uint8_t* data, std::size_t size, int which)
{
    FuzzSetUp();
    TFormMainAP& main = Main();
    const auto list = static_cast<ListCache>(which);
    const std::string path = main.Lists.CachePath(list);
    QFile::remove(QString::fromStdString(path));
    if (size > 0)
        WriteScrambledFile(path.c_str(), data, static_cast<std::int32_t>(size < 0x7FFFFFFF ? size : 0x7FFFFFFF));
    const MODE_FLAGS saved = ModeFlags;
    ModeFlags.Offline = 1;
    switch (list) {
    case ListCache::StockName: main.LoadStockNames(nullptr, 0); break;
    case ListCache::UserStock: main.Lists.LoadUserStocks(nullptr, 0); break;
    case ListCache::BuySellStock: main.LoadBuySellList(nullptr, 0); break;
    case ListCache::GainMoney: main.LoadGainList(LIST_GAIN_MONEY, nullptr, 0); break;
    case ListCache::GainPercent: main.LoadGainList(LIST_GAIN_PERCENT, nullptr, 0); break;
    case ListCache::EnergyDay: main.LoadEnergyList(nullptr, 0, ENERGY_DAY); break;
    case ListCache::EnergyReal: main.LoadEnergyList(nullptr, 0, ENERGY_REAL); break;
    case ListCache::SelectStockEnd: main.LoadPickStockList(nullptr, 0, PICK_WHICH_AFTER_CLOSE); break;
    case ListCache::SelectStockReal: main.LoadPickStockList(nullptr, 0, PICK_WHICH_REALTIME); break;
    }
    FuzzPumpEvents();
    ModeFlags = saved;
    return 0;
}
