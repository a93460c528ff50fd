// The list loaders filling the real list dialogs.
#include "dialogs/BSinfo.h"
#include "dialogs/Energy.h"
#include "link/ListLoaders.h"
#include "store/CacheStore.h"
#include "dialogs/DialogTestSupport.h"

#include <array>

namespace {

// Payloads in the server's formats, index futures in the server's form.
const std::string kAllStocks = "2330 TSMC;2317 HonHai;1101 Cement;7000 Futures;";
// The first field picks the list: 0 goes to the sell list, 1 and 2 go to the buy list.
const std::string kBuySell = "1,2330,TSMC,100,101,99,100;0,2317,HonHai,1,2,3,4;2,7000,Futures,5,6,7,8;";
const std::string kGain = "2330,TSMC,12000,15;1101,Cement,900,3;";
// The first record is the date line that becomes the sub-header, and the fourth field is the
// energy whose sign picks the grid.
const std::string kDayEnergy = "2026/12/18,d,-,-,a,b,c,d;2330,TSMC,1,500,1,2,3,4;1101,Cement,1,-20,1,2,3,4;";
const std::string kRealEnergy = "2317,HonHai,1,300,1,2,3,4;";
// The word REAL at the start sends a pick list to the realtime dialog; a list that starts with the
// date goes to the after-close dialog.
const std::string kRealPicks = "REAL 2026/12/18;2330,4;7000,1;";
const std::string kEndPicks = "2026/12/18;1101,3;";

// Server payloads run through ListLoaders into real dialogs, either directly or from cache files
// through ShowOffline. The all-stock reply read by LoadStockNames has to come first, because its
// number of stocks sets how many entries each dialog can keep and its names fill in lists that
// carry only codes. The dialogs belong to the fixture, and the loaders just point to them.
class ListsIntoDialogsTest : public DialogTest {
protected:
    ListsIntoDialogsTest()
    {
        // Cache files are written to and read from the test environment's own data folder.
        lists.CacheFolder = env.MadeDataPath();
        lists.hooks.StockListReady = [this] { ++ready; };
        // The index is also the list's identifier, such as ENERGY_DAY or LIST_BUY, so the tests
        // can look up a dialog by the constant its loader uses.
        for (int i = 0; i < 4; ++i) {
            energy[i] = std::make_unique<TOKBottomDlgEnergy>();
            prices[i] = std::make_unique<TOKBottomDlgBSInfo>();
            loaders.EnergyDialogs[i] = energy[i].get();
            loaders.ListDialogs[i] = prices[i].get();
        }
    }
    static const char* P(const std::string& s) { return s.data(); }
    static int N(const std::string& s) { return static_cast<int>(s.size()); }
    void AllLists()
    {
        loaders.LoadBuySellList(P(kBuySell), N(kBuySell));
        loaders.LoadGainList(LIST_GAIN_MONEY, P(kGain), N(kGain));
        loaders.LoadGainList(LIST_GAIN_PERCENT, P(kGain), N(kGain));
        loaders.LoadEnergyList(P(kDayEnergy), N(kDayEnergy), ENERGY_DAY);
        loaders.LoadEnergyList(P(kRealEnergy), N(kRealEnergy), ENERGY_REAL);
        loaders.LoadPickStockList(P(kEndPicks), N(kEndPicks), 0);
        loaders.LoadPickStockList(P(kRealPicks), N(kRealPicks), 0);
    }
    // Adds up the entries of all eight dialogs, so a result of zero means that none of them stored
    // anything.
    int Stored() const
    {
        int n = 0;
        for (const auto& e : energy)
            n += e->GetCount(true) + e->GetCount(false);
        for (const auto& p : prices)
            n += p->GetCount();
        return n;
    }
    void Write(ListCache which, const std::string& content)
    {
        // Writes to the path StockList gives for this cache, in the scrambled form used by the
        // store.
        WriteScrambledFile(lists.CachePath(which).c_str(), content.data(), N(content));
    }

    // The loaders keep working on this list, so it has to be declared before them.
    StockList lists;
    ListLoaders loaders{lists};
    std::array<std::unique_ptr<TOKBottomDlgEnergy>, 4> energy;
    std::array<std::unique_ptr<TOKBottomDlgBSInfo>, 4> prices;
    int ready = 0;
};

} // namespace

TEST_F(ListsIntoDialogsTest, ListsBeforeTheAllStockReplyOnAFirstLoginAreNotStored)
{
    AllLists();
    EXPECT_EQ(Stored(), 0);
    // The energy and pick grids still show their rows; the reference lists show none.
    EXPECT_EQ(energy[ENERGY_DAY]->ui.StringGridEnergy->Cell(0, 2), QStringLiteral("2330"));
    // The day list shows 2330 in row 2 because its date takes row 1; the pick list has no
    // sub-header and starts in row 1.
    EXPECT_EQ(energy[PICK_REALTIME]->ui.StringGridEnergy->Cell(0, 1), QStringLiteral("2330"));
    EXPECT_TRUE(prices[LIST_BUY]->ui.StringGridBSInfo->Cell(0, 1).isEmpty());

    // Four stocks are known from here on, so the same payloads sent again can now be stored.
    lists.LoadStockNames(P(kAllStocks), N(kAllStocks));
    AllLists();
    // The record marked 1 and the one marked 2 are both buys, which leaves one for the sell list.
    EXPECT_EQ(prices[LIST_BUY]->GetCount(), 2);
    EXPECT_EQ(prices[LIST_SELL]->GetCount(), 1);
    EXPECT_EQ(prices[LIST_GAIN_PERCENT]->GetCount(), 2);
    EXPECT_EQ(energy[ENERGY_DAY]->GetCount(true), 1);
    EXPECT_EQ(energy[ENERGY_DAY]->GetCount(false), 1);
    EXPECT_EQ(energy[PICK_REALTIME]->GetCount(false), 1);
    // Index futures are listed in the client's form.
    EXPECT_STREQ(prices[LIST_BUY]->GetList()[1].code, "A000");
    EXPECT_STREQ(energy[PICK_REALTIME]->GetList(false)[0].code, "A000");
    // The pick payload holds only a code and a class, so this name was looked up in the all-stock
    // reply, under the converted code.
    EXPECT_STREQ(energy[PICK_REALTIME]->GetList(false)[0].name, "Futures");
    EXPECT_EQ(prices[LIST_BUY]->windowTitle(), QString::fromUtf8("參考買進各股 [共有 2 ]"));
    EXPECT_EQ(energy[ENERGY_REAL]->windowTitle(), QString::fromUtf8("即時-力道能量前(後)30名排行"));
    EXPECT_EQ(energy[ENERGY_DAY]->ui.StringGridMinusEnergy->FixedRows(), 2);
}

TEST_F(ListsIntoDialogsTest, ListBiggerThanItsArrayUnderTheSanitizers)
{
    lists.LoadStockNames(P(kAllStocks), N(kAllStocks)); // room for 4 entries per list
    std::string buySell, gain, real, picks = "REAL;";
    for (int i = 0; i < 200; ++i) {
        const std::string code = std::to_string(1000 + i);
        // Each pass adds one buy and one sell, so both lists receive 200 records for four places.
        buySell += "1," + code + ",n,1,1,1,1;0," + code + ",n,1,1,1,1;";
        gain += code + ",n,1,1;";
        // The energy runs from 100 down to -99, which gives both grids far more than four records.
        real += code + ",n,1," + std::to_string(100 - i) + ",1,1,1,1;";
        // Every code is sent twice, once as class 4 and once as class 1, to overfill both sides of
        // the pick dialog.
        picks += code + ",4;" + code + ",1;";
    }
    loaders.LoadBuySellList(P(buySell), N(buySell));
    loaders.LoadGainList(LIST_GAIN_MONEY, P(gain), N(gain));
    loaders.LoadEnergyList(P(real), N(real), ENERGY_REAL);
    loaders.LoadPickStockList(P(picks), N(picks), 0);
    EXPECT_EQ(prices[LIST_BUY]->GetCount(), 4);
    EXPECT_EQ(prices[LIST_SELL]->GetCount(), 4);
    // The title gives the number of records received, not the four that were kept.
    EXPECT_EQ(prices[LIST_BUY]->windowTitle(), QString::fromUtf8("參考買進各股 [共有 200 ]"));
    EXPECT_EQ(prices[LIST_GAIN_MONEY]->GetCount(), 4);
    EXPECT_EQ(energy[ENERGY_REAL]->GetCount(true), 4);
    EXPECT_EQ(energy[ENERGY_REAL]->GetCount(false), 4);
    EXPECT_EQ(energy[PICK_REALTIME]->GetCount(true), 4);
    EXPECT_EQ(energy[PICK_REALTIME]->GetCount(false), 4);
}

TEST_F(ListsIntoDialogsTest, OfflineFromPreparedCachesFillsEveryDialog)
{
    // The user's list holds a code without a name; the name TSMC checked below comes from the
    // stock name cache.
    Write(ListCache::UserStock, "1.17;2330;");
    Write(ListCache::StockName, kAllStocks);
    Write(ListCache::BuySellStock, kBuySell);
    Write(ListCache::GainMoney, kGain);
    Write(ListCache::GainPercent, kGain);
    Write(ListCache::EnergyDay, kDayEnergy);
    Write(ListCache::EnergyReal, kRealEnergy);
    Write(ListCache::SelectStockEnd, kEndPicks);
    Write(ListCache::SelectStockReal, kRealPicks);
    // The caches are complete before offline mode is switched on and ShowOffline reads them.
    ModeFlags.Offline = 1;
    loaders.ShowOffline();
    // The ready hook fires once for the whole offline start, not once per list.
    EXPECT_EQ(ready, 1);
    EXPECT_STREQ(lists.UserStockSlots[0].name, "TSMC");
    EXPECT_EQ(prices[LIST_BUY]->GetCount(), 2);
    EXPECT_EQ(prices[LIST_GAIN_MONEY]->GetCount(), 2);
    EXPECT_EQ(prices[LIST_GAIN_PERCENT]->GetCount(), 2);
    EXPECT_EQ(energy[ENERGY_DAY]->GetCount(true), 1);
    EXPECT_EQ(energy[ENERGY_REAL]->GetCount(true), 1);
    EXPECT_EQ(energy[PICK_AFTER_CLOSE]->GetCount(true), 1);
    EXPECT_EQ(energy[PICK_REALTIME]->GetCount(true), 1);
}

TEST_F(ListsIntoDialogsTest, OfflineWithoutCachesLeavesEveryDialogEmpty)
{
    ModeFlags.Offline = 1;
    loaders.ShowOffline();
    // No cache file was written, so there is no stock list to announce and the hook stays silent.
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(Stored(), 0);
    // Checks the grids as well as the counts, since these dialogs can show rows that they do not
    // store.
    for (const auto& e : energy)
        EXPECT_TRUE(e->ui.StringGridEnergy->Cell(0, 1).isEmpty());
}
