// The simulator's list payloads read by the client's list loaders.
#include "link/ListLoaders.h"
#include "link/ListTestSupport.h"
#include "tools/quote-sim/ListPayloads.h"

namespace {

class CountingEnergy : public EnergyListTarget {
public:
    // Clears the ranking rows only. picks has no reset, so pick rows from two loads into one
    // dialog would add up.
    void ResetLists() override { rows.clear(); }
    void SetListCaption(const char*) override {}
    void AddEnergyRow(const EnergyTexts& t, int index, bool) override { rows.push_back({t, index}); }
    // The three texts are joined with a bar so that a test can search for a gap: an empty name
    // gives code||class. An empty class leaves a single trailing bar, which that search does not
    // see.
    void AddStrengthRow(const std::string& code, const std::string& name, const std::string& cls) override
    {
        picks.push_back(code + "|" + name + "|" + cls);
    }
    void KeepSubHeaderRows() override {}
    std::vector<std::pair<EnergyTexts, int>> rows;
    std::vector<std::string> picks;
};

// Keeps high-water marks instead of texts. Row and column arrive counted from zero, so a cell at
// column 3, row 29 gives columns 4 and rows 30.
class CountingPrices : public PriceListTarget {
public:
    void ResetList() override { rows = 0; }
    void AddPriceRow(const PriceTexts&, int row) override { rows = std::max(rows, row + 1); }
    void SetTextCell(const std::string&, int column, int row) override
    {
        rows = std::max(rows, row + 1);
        columns = std::max(columns, column + 1);
    }
    void SetTitleCount(const char*, int count) override { titleCount = count; }
    // titleCount starts at -1 so that a title that was never set differs from one set with a count
    // of 0.
    int rows = 0, columns = 0, titleCount = -1;
};

class ListSimPayloadsTest : public ListTest {
protected:
    // By the time the body runs the dialogs below are constructed, so their addresses can be
    // handed to loaders. The all-stock list goes in first, because the tests look names up in
    // lists.
    ListSimPayloadsTest()
    {
        for (int i = 0; i < 4; ++i) {
            loaders.EnergyDialogs[i] = &energy[i];
            loaders.ListDialogs[i] = &prices[i];
        }
        const std::string all = SimAllStockPayload(market);
        Load(all);
    }
    SimMarket market{SimMarketKind::Taiwan, 7, 80};
    ListLoaders loaders{lists};
    CountingEnergy energy[4];
    CountingPrices prices[4];
};

} // namespace

TEST_F(ListSimPayloadsTest, EveryStockOfTheAllStockListEnters)
{
    EXPECT_EQ(lists.AllStocks.size(), market.Stocks().size());
    EXPECT_STREQ(lists.AllStocks.back().code, "A000"); // the index futures, in the client's form
}

TEST_F(ListSimPayloadsTest, EnergyRankingsHavePlusRecordsBeforeMinusRecords)
{
    for (int which : {ENERGY_DAY, ENERGY_REAL}) {
        const std::string p = which == ENERGY_DAY ? SimDayEnergyPayload(market) : SimRealEnergyPayload(market);
        loaders.LoadEnergyList(p.data(), int(p.size()), which);
        const auto& rows = energy[which].rows;
        const std::size_t first = which == ENERGY_DAY ? 1 : 0; // the day list's sub-header
        // More than first + 2 rows means at least three records: four rows for the day list with
        // its sub-header, three for the other.
        ASSERT_GT(rows.size(), first + 2);
        EXPECT_LE(rows.size() - first, 60u);
        // Latches at the first minus record. The signs + + - - pass, while + - + fails at the
        // third record.
        bool minusSeen = false;
        for (std::size_t i = first; i < rows.size(); ++i) {
            const bool minus = rows[i].first[3][0] == '-';
            EXPECT_FALSE(minusSeen && !minus) << "a plus record after a minus record";
            minusSeen = minusSeen || minus;
            char name[16];
            EXPECT_TRUE(lists.FindStockName(rows[i].first[0].c_str(), name));
        }
    }
}

TEST_F(ListSimPayloadsTest, ReferenceListsFillBothSidesAndGainListsFourColumns)
{
    const std::string bs = SimBuySellPayload(market);
    loaders.LoadBuySellList(bs.data(), int(bs.size()));
    EXPECT_EQ(prices[LIST_BUY].titleCount, 15);
    EXPECT_EQ(prices[LIST_SELL].titleCount, 15);
    for (int which : {LIST_GAIN_MONEY, LIST_GAIN_PERCENT}) {
        const std::string g = which == LIST_GAIN_MONEY ? SimGainMoneyPayload(market) : SimGainPercentPayload(market);
        loaders.LoadGainList(which, g.data(), int(g.size()));
        EXPECT_EQ(prices[which].rows, 30);
        EXPECT_EQ(prices[which].columns, 4);
    }
}

TEST_F(ListSimPayloadsTest, PickListsLandInTheirDialogsWithKnownNames)
{
    // The two loads differ in nothing but the payload, so its content decides which dialog gets
    // the rows.
    for (bool realtime : {false, true}) {
        const std::string p = SimPickPayload(market, realtime);
        loaders.LoadPickStockList(p.data(), int(p.size()), 0);
    }
    ASSERT_EQ(energy[PICK_AFTER_CLOSE].picks.size(), 30u);
    ASSERT_EQ(energy[PICK_REALTIME].picks.size(), 30u);
    for (const std::string& row : energy[PICK_REALTIME].picks)
        EXPECT_EQ(row.find("||"), std::string::npos) << row;
}
