// The ranking and pick list loaders, against recording list dialogs.
#include "link/ListLoaders.h"
#include "link/ListTestSupport.h"

#include <QFile>

namespace {

// Empty fields stay visible as adjacent bars, so a missing name shows up as 1234||4.
std::string Join(const std::vector<std::string>& texts)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? "|" : "") + texts[i];
    return out;
}

// Each call becomes one string in a common list, so tests can check that the reset comes before
// the rows and the keep after them. The caption is held apart and does not add to the call count.
class RecordingEnergy : public EnergyListTarget {
public:
    void ResetLists() override { calls.push_back("reset"); }
    void SetListCaption(const char* utf8) override { caption = utf8; }
    void AddEnergyRow(const EnergyTexts& t, int index, bool realtime) override
    {
        calls.push_back("energy " + std::to_string(index) + (realtime ? " real " : " day ") +
                        Join(std::vector<std::string>(t.begin(), t.end())));
    }
    void AddStrengthRow(const std::string& code, const std::string& name, const std::string& cls) override
    {
        calls.push_back("strength " + code + "|" + name + "|" + cls);
    }
    void KeepSubHeaderRows() override { calls.push_back("keep"); }
    std::vector<std::string> calls;
    std::string caption;
};

// Rows and cells share one list in call order. Title counts go to their own list, so they do not
// affect the number of calls.
class RecordingPrices : public PriceListTarget {
public:
    void ResetList() override { calls.push_back("reset"); }
    void AddPriceRow(const PriceTexts& t, int row) override
    {
        calls.push_back("price " + std::to_string(row) + " " + Join(std::vector<std::string>(t.begin(), t.end())));
    }
    void SetTextCell(const std::string& text, int column, int row) override
    {
        calls.push_back("cell " + std::to_string(column) + "," + std::to_string(row) + " " + text);
    }
    void SetTitleCount(const char* title, int count) override { titles.push_back(std::string(title) + " " + std::to_string(count)); }
    std::vector<std::string> calls;
    std::vector<std::string> titles;
};

class ListLoadersTest : public ListTest {
protected:
    ListLoadersTest()
    {
        // Each dialog slot gets its own recorder, so a list sent to the wrong dialog shows up
        // there.
        for (int i = 0; i < 4; ++i) {
            loaders.EnergyDialogs[i] = &energy[i];
            loaders.ListDialogs[i] = &prices[i];
        }
        // The panel number is put before the text, so one comparison checks both.
        loaders.ShowStatusText = [this](int panel, const char* text) { status = std::to_string(panel) + " " + text; };
        loaders.LoadTrendCache = [this] { ++trend; };
        // The pick lists carry codes without names, so the names expected in their rows come from
        // this table. Code 7000 is shown as A000 in the tests below.
        Load("2330 TSMC;2317 HonHai;7000 Futures;");
    }
    // The selector defaults to 0 because a received payload is routed by its own first record.
    void Pick(const std::string& p, int which = 0) { loaders.LoadPickStockList(p.data(), int(p.size()), which); }
    void Energy(const std::string& p, int which) { loaders.LoadEnergyList(p.data(), int(p.size()), which); }
    void BuySell(const std::string& p) { loaders.LoadBuySellList(p.data(), int(p.size())); }
    void Gain(int which, const std::string& p) { loaders.LoadGainList(which, p.data(), int(p.size())); }
    bool CacheExists(ListCache which) const { return QFile::exists(QString::fromStdString(lists.CachePath(which))); }

    ListLoaders loaders{lists};
    RecordingEnergy energy[4];
    RecordingPrices prices[4];
    std::string status;
    int trend = 0;
};

// The first record is a header and never a row. The word REAL in it sends the list to the realtime
// dialog.
const std::string kRealPicks = "REAL 2026/12/18;2330,4;2317,1;";
const std::string kEndPicks = "2026/12/18;2330,3;";

} // namespace

TEST_F(ListLoadersTest, PickListsGoWhereTheirRealWordSaysAndCacheThemselves)
{
    ModeFlags.SaveCaches = 1;
    // Both payloads are passed with the same selector, so only the header can have told them
    // apart.
    Pick(kRealPicks);
    EXPECT_EQ(energy[PICK_REALTIME].calls,
              (std::vector<std::string>{"reset", "strength 2330|TSMC|4", "strength 2317|HonHai|1"}));
    EXPECT_TRUE(energy[PICK_AFTER_CLOSE].calls.empty());
    EXPECT_TRUE(CacheExists(ListCache::SelectStockReal));
    EXPECT_FALSE(CacheExists(ListCache::SelectStockEnd));

    Pick(kEndPicks);
    EXPECT_EQ(energy[PICK_AFTER_CLOSE].calls, (std::vector<std::string>{"reset", "strength 2330|TSMC|3"}));
    EXPECT_TRUE(CacheExists(ListCache::SelectStockEnd));

    // Offline, the realtime file lands in the realtime dialog again.
    for (auto& e : energy)
        e.calls.clear();
    ModeFlags.Offline = 1;
    // Offline there is no payload. The selector chooses the cache file, which here is the one
    // written by the first half of the test.
    loaders.LoadPickStockList(nullptr, 0, PICK_WHICH_REALTIME);
    // The reset and two rows. The after-close list below has the reset and one row.
    EXPECT_EQ(energy[PICK_REALTIME].calls.size(), 3u);
    loaders.LoadPickStockList(nullptr, 0, PICK_WHICH_AFTER_CLOSE);
    EXPECT_EQ(energy[PICK_AFTER_CLOSE].calls.size(), 2u);
}

TEST_F(ListLoadersTest, PickListsAreNotCachedWithCachingOff)
{
    Pick(kRealPicks);
    EXPECT_FALSE(CacheExists(ListCache::SelectStockReal));
}

TEST_F(ListLoadersTest, PickRecordWithUnknownCodeShowsNoNameOfThePreviousRecord)
{
    // Code 1234 is not in the name table and gets an empty name, not TSMC from the record before.
    // The record 2317 has no class field and is dropped, as is the one whose code is two dots.
    Pick("h;2330,4;1234,4;2317;7000,2;..,4;");
    EXPECT_EQ(energy[PICK_AFTER_CLOSE].calls,
              (std::vector<std::string>{"reset", "strength 2330|TSMC|4", "strength 1234||4", "strength A000|Futures|2"}));
}

TEST_F(ListLoadersTest, PickPayloadWithoutHeaderLeavesTheDialog)
{
    // Without a semicolon there is no header record, and the dialog is not even reset.
    Pick("no records");
    EXPECT_TRUE(energy[PICK_AFTER_CLOSE].calls.empty());
}

TEST_F(ListLoadersTest, BuySellSideTable)
{
    // Sides 1 and 2 go to the buy list, and 0, -1 and the non-number x to the sell list. Rows are
    // numbered separately in each dialog. The record with a slash in its code is skipped and not
    // counted, so the buy title shows 2.
    BuySell("1,2330,TSMC,100,101,99,100;0,2317,HonHai,1,2,3,4;2,7000,F,5,6,7,8;-1,1101,C,1,1,1,1;x,2002,S,1,1,1,1;"
            "1,../a,bad,1,1,1,1;");
    EXPECT_EQ(prices[LIST_BUY].calls, (std::vector<std::string>{"reset", "price 0 2330|TSMC|100|101|99|100",
                                                               "price 1 A000|F|5|6|7|8"}));
    EXPECT_EQ(prices[LIST_SELL].calls,
              (std::vector<std::string>{"reset", "price 0 2317|HonHai|1|2|3|4", "price 1 1101|C|1|1|1|1",
                                        "price 2 2002|S|1|1|1|1"}));
    EXPECT_EQ(prices[LIST_BUY].titles, (std::vector<std::string>{"參考買進各股 2"}));
    EXPECT_EQ(prices[LIST_SELL].titles, (std::vector<std::string>{"參考賣出各股 3"}));
    ModeFlags.GbTexts = 1;
    BuySell("");
    // An empty payload still updates the title, to a count of 0, and GbTexts switches it to
    // simplified characters.
    EXPECT_EQ(prices[LIST_BUY].titles.back(), "参考买进各股 0");
}

TEST_F(ListLoadersTest, BuySellNeedsBothDialogs)
{
    // With one dialog missing the whole payload is ignored: the buy list is not even reset.
    loaders.ListDialogs[LIST_SELL] = nullptr;
    BuySell("1,2330,TSMC,1,1,1,1;");
    EXPECT_TRUE(prices[LIST_BUY].calls.empty());
}

TEST_F(ListLoadersTest, GainCellsByColumn)
{
    // The skipped record does not use up a row, so 2317 lands in row 1 directly below 2330. Cells
    // are recorded as column, then row.
    Gain(LIST_GAIN_PERCENT, "2330,TSMC,12000,15;bad/,x,1,1;2317,HonHai,900,3;");
    EXPECT_EQ(prices[LIST_GAIN_PERCENT].calls,
              (std::vector<std::string>{"reset", "cell 0,0 2330", "cell 1,0 TSMC", "cell 2,0 12000", "cell 3,0 15",
                                        "cell 0,1 2317", "cell 1,1 HonHai", "cell 2,1 900", "cell 3,1 3"}));
    EXPECT_TRUE(prices[LIST_GAIN_MONEY].calls.empty());
    // Index 4 is past the end of the four dialogs, while 1 is a valid index that is not a gain
    // list. Neither may reach the money or the sell dialog.
    Gain(4, "2330,a;");
    Gain(1, "2330,a;");
    EXPECT_TRUE(prices[LIST_GAIN_MONEY].calls.empty());
    EXPECT_TRUE(prices[LIST_SELL].calls.empty());
}

TEST_F(ListLoadersTest, EnergyListsKeepTheSubHeaderAndSkipBadCodes)
{
    // The first record is the sub-header and is passed on as row 0 although its code is no stock.
    // The ninth field of 2330 is ignored. The bad code takes no index, so 7000 follows as row 2.
    Energy("date,-,-,-,a,b,c,d;2330,TSMC,1,500,1,2,3,4,extra;../x,n,2,400,1,1,1,1;7000,F,3,-5,1,1,1,1;", 0);
    EXPECT_EQ(energy[ENERGY_DAY].caption, kDayEnergyCaption);
    EXPECT_EQ(energy[ENERGY_DAY].calls,
              (std::vector<std::string>{"reset", "energy 0 day date|-|-|-|a|b|c|d", "energy 1 day 2330|TSMC|1|500|1|2|3|4",
                                        "energy 2 day A000|F|3|-5|1|1|1|1", "keep"}));
    // The real list has no sub-header, so its first record is already a stock and no keep call
    // follows. The four missing fields arrive as empty texts.
    Energy("2317,HonHai,1,-1;", 1);
    EXPECT_EQ(energy[ENERGY_REAL].caption, kRealEnergyCaption);
    EXPECT_EQ(energy[ENERGY_REAL].calls, (std::vector<std::string>{"reset", "energy 0 real 2317|HonHai|1|-1||||"}));
    // No record: emptied, nothing more.
    Energy("", 1);
    EXPECT_EQ(energy[ENERGY_REAL].calls.back(), "reset");
}

TEST_F(ListLoadersTest, FieldsAreCutAtNinetyNineBytes)
{
    // The name of 150 characters is cut to 99 and the record is still used. With only two fields
    // present, the three calls are the reset and two cells.
    Gain(LIST_GAIN_MONEY, "2330," + std::string(150, 'n') + ";");
    ASSERT_EQ(prices[LIST_GAIN_MONEY].calls.size(), 3u);
    EXPECT_EQ(prices[LIST_GAIN_MONEY].calls[2], "cell 1,0 " + std::string(99, 'n'));
}

TEST_F(ListLoadersTest, ShowOfflineWithNoCachesLoadsNothing)
{
    ModeFlags.Offline = 1;
    lists.CacheFolder = env.MadeDataPath() + "/empty";
    lists.AllStocks.clear();
    ModeFlags.StockCount = 0;
    ready = 0;
    loaders.ShowOffline();
    EXPECT_EQ(status, "0 離線模式.");
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(lists.AllStocks.empty());
    for (const auto& e : energy)
        EXPECT_TRUE(e.calls.empty());
    // The gain dialogs are emptied before their files are read.
    EXPECT_TRUE(prices[LIST_BUY].calls.empty());
    EXPECT_EQ(prices[LIST_GAIN_MONEY].calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(trend, 1);
}

TEST_F(ListLoadersTest, ShowOfflineLoadsEveryCache)
{
    WriteCache(ListCache::UserStock, "1.17;2317;");
    WriteCache(ListCache::StockName, "2330 TSMC;2317 HonHai;");
    WriteCache(ListCache::BuySellStock, "1,2330,TSMC,1,1,1,1;");
    WriteCache(ListCache::GainMoney, "2330,TSMC,1,1;");
    WriteCache(ListCache::GainPercent, "2317,HonHai,1,1;");
    WriteCache(ListCache::EnergyDay, "d,,,,,,,;2330,TSMC,1,5,1,1,1,1;");
    WriteCache(ListCache::EnergyReal, "2330,TSMC,1,5,1,1,1,1;");
    WriteCache(ListCache::SelectStockEnd, kEndPicks);
    WriteCache(ListCache::SelectStockReal, kRealPicks);
    ModeFlags.Offline = 1;
    ready = 0;
    // A slot filled beforehand shows that the cached user list replaces the slots: only 2317 is
    // left afterwards.
    lists.UserStockSlots[0] = STOCK_ENTRY{"2330", "TSMC"};
    loaders.ShowOffline();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2317"}));
    EXPECT_EQ(lists.AllStocks.size(), 2u);
    EXPECT_EQ(prices[LIST_BUY].calls.size(), 2u);
    // The only cached record is a buy, yet the sell list gets its title as well, with a count of
    // 0.
    EXPECT_EQ(prices[LIST_SELL].titles.back(), "參考賣出各股 0");
    // The reset and one cell for each of the four fields.
    EXPECT_EQ(prices[LIST_GAIN_MONEY].calls.size(), 5u);
    EXPECT_EQ(prices[LIST_GAIN_PERCENT].calls.size(), 5u);
    // The reset, the sub-header, one stock row and the keep call. The real list has only the reset
    // and its row.
    EXPECT_EQ(energy[ENERGY_DAY].calls.size(), 4u);
    EXPECT_EQ(energy[ENERGY_REAL].calls.size(), 2u);
    EXPECT_EQ(energy[PICK_AFTER_CLOSE].calls.size(), 2u);
    EXPECT_EQ(energy[PICK_REALTIME].calls.size(), 3u);
    EXPECT_EQ(trend, 1);
}

TEST_F(ListLoadersTest, OfflineEmptyOrOversizedCacheIsNotRead)
{
    // An empty file, and one larger than any list payload can be.
    WriteCache(ListCache::BuySellStock, "");
    std::string big;
    // A record is 20 bytes long, so the file ends up between 1 and 20 bytes over the limit. Its
    // content is otherwise valid, which leaves the size as the only reason to reject it.
    while (big.size() <= std::size_t(LIST_CACHE_MAX_BYTES))
        big += "1,2330,TSMC,1,1,1,1;";
    WriteCache(ListCache::GainMoney, big);
    ModeFlags.Offline = 1;
    // Offline the empty payload is not parsed; the list is taken from its cache file. Nothing is
    // read here, so the buy dialog keeps its content.
    BuySell("");
    Gain(LIST_GAIN_MONEY, "");
    EXPECT_TRUE(prices[LIST_BUY].calls.empty());
    // The gain dialog is emptied before its file is checked, so the reset remains although the
    // file is rejected.
    EXPECT_EQ(prices[LIST_GAIN_MONEY].calls, (std::vector<std::string>{"reset"}));
}

TEST_F(ListLoadersTest, CodesThatCouldNameAPathAreSkippedInEveryList)
{
    // Page caches are named after codes: no list may hand one of these on.
    for (const std::string bad : {"..", "a/b", "..\\x", "23 30", "ABCDEFGHIJKLMNOP"}) {
        Energy("sub,,,,,,,;" + bad + ",n,1,5,1,1,1,1;", ENERGY_DAY);
        Energy(bad + ",n,1,5,1,1,1,1;", ENERGY_REAL);
        Pick("h;" + bad + ",4;");
        BuySell("1," + bad + ",n,1,1,1,1;");
        Gain(LIST_GAIN_MONEY, bad + ",n,1,1;");
        EXPECT_EQ(energy[ENERGY_DAY].calls.size(), 3u) << bad; // reset, sub-header, keep
        // This payload has no sub-header, so the bad record is its only one and nothing follows
        // the reset.
        EXPECT_EQ(energy[ENERGY_REAL].calls, (std::vector<std::string>{"reset"})) << bad;
        EXPECT_EQ(energy[PICK_AFTER_CLOSE].calls, (std::vector<std::string>{"reset"})) << bad;
        EXPECT_EQ(prices[LIST_BUY].calls, (std::vector<std::string>{"reset"})) << bad;
        EXPECT_EQ(prices[LIST_GAIN_MONEY].calls, (std::vector<std::string>{"reset"})) << bad;
        // The recorders add up over the loop, so they are emptied to let the exact counts hold for
        // the next code.
        for (auto& e : energy)
            e.calls.clear();
        for (auto& p : prices)
            p.calls.clear();
    }
}
