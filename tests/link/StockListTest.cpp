// The all-stock table and the user stock list.
#include "link/ListTestSupport.h"
#include "link/ListText.h"
#include "link/LinkTestSupport.h"

#include <cstring>

// Checks how list text is cut into records and codes, how it fills the all-stock table and the
// twenty user slots, and what is then shown or sent. Load hands a payload to the table, LoadTail
// hands the login tail to the slots, and SetUserStocks takes an edit. The order of these calls
// matters: slot names come from the table, and an edit is sent only once the table is loaded. The
// fixture's hooks gather their effects in toClients, toMain, slotCalls, ready and sends, which
// tests clear where earlier calls would blur the result. One test joins a StockList to a link to
// check the request text itself.
TEST(ListText, SafeCodesAreAlphanumericOneToFifteen)
{
    // ABCDEFGHIJKLMNO has 15 characters and passes; one letter more fails. Dashes are refused too,
    // which keeps the filler of an empty slot from passing as a code.
    struct Case {
        const char* code;
        bool safe;
    } cases[] = {
        {"2330", true},  {"A000", true},          {"1600000", true}, {"q300001", true}, {"ABCDEFGHIJKLMNO", true},
        {"", false},     {"ABCDEFGHIJKLMNOP", false}, {"..", false},  {"a/b", false},   {"a\\b", false},
        {"23 30", false}, {"-----", false},        {"\xA5\x78", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeStockCode(c.code), c.safe) << c.code;
}

TEST(ListText, RecordsNeedTheirSemicolonAndFieldsAreCutWhole)
{
    std::vector<std::string> records;
    // Four pieces but three records: "tail" has no semicolon and is dropped, while the empty piece
    // between two semicolons is passed on.
    const std::string payload = "a,b;c;;tail";
    ForEachRecord(payload.data(), static_cast<int>(payload.size()), [&](std::string_view r) {
        records.emplace_back(r);
        return true;
    });
    EXPECT_EQ(records, (std::vector<std::string>{"a,b", "c", ""}));
    // A Big5 character is never split by the cut at 15 bytes.
    char field[16];
    // Fifteen bytes fit beside the NUL, but the fifteenth would be the first half of a two-byte
    // character, so 14 are kept.
    CopyField(field, kBig5Eight);
    EXPECT_EQ(std::string(field), kBig5Eight.substr(0, 14));
    // Fields past the limit are dropped and not joined to the last one.
    EXPECT_EQ(SplitFields("1,2,3", 2), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(SplitFields(std::string(120, 'x'), 1)[0].size(), LIST_FIELD_MAX);
}

TEST_F(ListTest, AllStockParseTable)
{
    struct Case {
        std::string payload;
        std::vector<std::string> codes;
        std::vector<std::string> names;
    } cases[] = {
        // A double blank between code and name: the name carries no blank.
        {"2330 " + kBig5Tsmc + ";2317  HonHai;", {"2330", "2317"}, {kBig5Tsmc, "HonHai"}},
        // Index futures in the client's form.
        {"7000 x;", {"A000"}, {"x"}},
        // A code that could name a path, a 16-character code, an entry without a name.
        {"..\\..\\x n;a/b n;ABCDEFGHIJKLMNOP n;1101;2002 Steel;", {"2002"}, {"Steel"}},
        // A name over 15 bytes is cut before a whole character.
        {"2330 " + kBig5Eight + ";", {"2330"}, {kBig5Eight.substr(0, 14)}},
    };
    // The rows load over one another, so each Load must replace the table and not add to it.
    for (const Case& c : cases) {
        Load(c.payload);
        EXPECT_EQ(Codes(), c.codes) << c.payload;
        EXPECT_EQ(ModeFlags.StockCount, static_cast<int>(c.codes.size()));
        ASSERT_EQ(lists.AllStocks.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(std::string(lists.AllStocks[i].name), c.names[i]);
        EXPECT_TRUE(lists.IsStockListLoaded());
    }
}

TEST_F(ListTest, PayloadWithoutSemicolonEmptiesTheTableAndStops)
{
    Load("2330 a;2317 b;");
    toClients.clear();
    slotCalls.clear();
    // With no complete record the load counts as not done: the old table goes, but no window is
    // told and no slot is refreshed.
    Load("2330 a");
    EXPECT_TRUE(lists.AllStocks.empty());
    EXPECT_EQ(ModeFlags.StockCount, 0);
    EXPECT_FALSE(lists.IsStockListLoaded());
    EXPECT_TRUE(toClients.empty());
    EXPECT_TRUE(slotCalls.empty());
}

TEST_F(ListTest, LoadedTableAsksWindowsToRepeatRefreshesTheChooserAndOpensAWindow)
{
    // The tail comes before the table, so the slots have codes without names until Load looks them
    // up. 2330 then gets "a".
    LoadTail("1.17;2330;9999;");
    Load("2330 a;2317 b;");
    EXPECT_TRUE(Posted(toClients, UM_REPEAT_REQUEST));
    EXPECT_EQ(ready, 1);
    // Every slot is reported, empty ones too, so the chooser has no stale entry left.
    ASSERT_EQ(slotCalls.size(), 20u);
    EXPECT_EQ(slotCalls[0].code, "2330");
    EXPECT_EQ(slotCalls[0].name, "a");
    EXPECT_EQ(std::string(lists.UserStockSlots[0].name), "a");
    // A code the table does not know, and the empty slotCalls, show dashes.
    EXPECT_EQ(slotCalls[1].code, "------");
    EXPECT_EQ(slotCalls[19].name, "------");
    EXPECT_EQ(slotCalls[19].n, 19);
}

TEST_F(ListTest, ChinaRunsAreSortedAloneAndNeverMerged)
{
    ModeFlags.ChinaMarket = 1;
    // Sorting stays inside a run of like codes: 1600003 and 1600001 change places, then the two Q
    // codes do. The late 1600002 is a run of its own and stays last.
    Load("1600003 a;1600001 b;Q000002 c;Q000001 d;1600002 e;");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1600001", "1600003", "Q000001", "Q000002", "1600002"}));
    // No index-futures map in the China market.
    Load("7000 x;");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"7000"}));
}

TEST_F(ListTest, RelistWithoutPayloadOnlyRefreshesTheChooser)
{
    Load("2330 a;");
    toClients.clear();
    slotCalls.clear();
    ready = 0;
    lists.StockListLoaded = 0; // a new granted login
    lists.EmptyUserSlots();
    LoadTail("1.17;2330;");
    // A null payload with length -1 keeps the table and just names and reports the slots. With
    // length 0 the same call reads the cache when offline, as the offline tests show.
    lists.LoadStockNames(nullptr, -1);
    ASSERT_EQ(slotCalls.size(), 20u);
    EXPECT_EQ(slotCalls[0].code, "2330");
    EXPECT_EQ(slotCalls[0].name, "a");
    EXPECT_TRUE(toClients.empty());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"2330"}));
}

TEST_F(ListTest, FindStockNameTakesTheFirstEntry)
{
    Load("2330 first;2330 second;");
    char name[16] = {};
    ASSERT_TRUE(lists.FindStockName("2330", name));
    EXPECT_STREQ(name, "first");
    EXPECT_FALSE(lists.FindStockName("2331", name));
    EXPECT_FALSE(lists.FindStockName(nullptr, name));
    // A null buffer only asks whether the code is known.
    EXPECT_TRUE(lists.FindStockName("2330", nullptr));
}

TEST_F(ListTest, LoginTailTable)
{
    // 1.17 and below give no notice here and 1.18 does, but the version may have nine characters
    // at most: 1234567.9 has nine, 12345678.9 has ten. The codes behind it are loaded in either
    // case, and unsafe or empty ones are skipped without leaving a gap.
    struct Case {
        std::string tail;
        const char* notice; // nullptr: none
        std::vector<std::string> slotCalls;
    } cases[] = {
        {"1.18;2330;2317;", "1.18", {"2330", "2317"}},
        {"1.17;2330;", nullptr, {"2330"}},
        {"1.05;", nullptr, {}},
        {"12345678.9;2330;", nullptr, {"2330"}}, // ten characters: never
        {"1234567.9;", "1234567.9", {}},
        {"1.17;7000;..;a/b;ABCDEFGHIJKLMNOP;;1101;", nullptr, {"A000", "1101"}},
        {"nothing", nullptr, {}},
    };
    for (const Case& c : cases) {
        lists.EmptyUserSlots();
        toMain.clear();
        // Cleared for each row, so a version left by an earlier one cannot satisfy the check.
        std::memset(lists.NewestVersion, 0, sizeof lists.NewestVersion);
        LoadTail(c.tail);
        EXPECT_EQ(SlotCodes(), c.slotCalls) << c.tail;
        if (c.notice != nullptr) {
            EXPECT_TRUE(Posted(toMain, UM_UPDATE_NOTICE)) << c.tail;
            EXPECT_STREQ(lists.NewestVersion, c.notice);
        } else {
            EXPECT_TRUE(toMain.empty()) << c.tail;
        }
    }
}

TEST_F(ListTest, TailOfTwentyOneCodesKeepsTwenty)
{
    std::string tail = "1.17;";
    for (int i = 0; i < 21; ++i)
        tail += std::to_string(1101 + i) + ";";
    LoadTail(tail);
    ASSERT_EQ(SlotCodes().size(), 20u);
    // 1101 + 19 = 1120 is the twentieth code; 1121 finds no free slot and pushes none out.
    EXPECT_EQ(SlotCodes().back(), "1120");
}

TEST_F(ListTest, SetUserStocksClosesGapsAndSkipsDashesAndShortCodes)
{
    Load("2330 a;2317 b;");
    // Entries 2, 6 and those from 9 on stay blank. The dashes, the three-character 123, -2317 with
    // its leading dash and ../x are skipped, so 2330, 9999 and 2317 move up to slots 0, 1 and 2 in
    // the order given.
    STOCK_ENTRY given[20] = {};
    std::strcpy(given[0].code, "------");
    std::strcpy(given[1].code, "2330");
    std::strcpy(given[3].code, "123");
    std::strcpy(given[4].code, "-2317");
    std::strcpy(given[5].code, "9999"); // unknown: kept, named with dashes
    std::strcpy(given[7].code, "2317");
    std::strcpy(given[8].code, "../x");
    slotCalls.clear();
    lists.SetUserStocks(given, 20);
    EXPECT_EQ(std::string(lists.UserStockSlots[0].code), "2330");
    EXPECT_EQ(std::string(lists.UserStockSlots[0].name), "a");
    EXPECT_EQ(std::string(lists.UserStockSlots[1].code), "9999");
    EXPECT_EQ(std::string(lists.UserStockSlots[1].name), "------");
    EXPECT_EQ(std::string(lists.UserStockSlots[2].code), "2317");
    for (int i = 3; i < 20; ++i) {
        EXPECT_STREQ(lists.UserStockSlots[i].code, "------");
        EXPECT_STREQ(lists.UserStockSlots[i].name, "------");
    }
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(slotCalls.size(), 20u);
    EXPECT_EQ(toClients.back(), UM_USER_STOCKS_CHANGED);
}

TEST_F(ListTest, EditBeforeTheAllStockTableDoesNotWipeTheServerList)
{
    STOCK_ENTRY given[1] = {};
    std::strcpy(given[0].code, "2330");
    lists.SetUserStocks(given, 1);
    // Without the table no code counts as known and the request would carry none of them, so the
    // edit is kept in the slots and not sent.
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330"}));
    Load("2330 a;");
    lists.SetUserStocks(given, 1);
    EXPECT_EQ(sends, 1);
}

TEST_F(ListTest, SetUserStocksWithTwentyOneEntriesChangesNothing)
{
    LoadTail("1.17;2330;");
    STOCK_ENTRY given[21] = {};
    std::strcpy(given[0].code, "2317");
    // One entry too many refuses the whole edit; it is not cut to twenty.
    lists.SetUserStocks(given, 21);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330"}));
    EXPECT_EQ(sends, 0);
    EXPECT_TRUE(toClients.empty());
}

TEST_F(ListTest, SetUserStocksAcceptsItsOwnSlots)
{
    Load("2330 a;");
    LoadTail("1.17;2330;");
    // Source and target are the same array, so the slots must not be cleared before the given
    // entries have been read.
    lists.SetUserStocks(lists.UserStockSlots.data(), 20);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330"}));
}

TEST_F(ListTest, OfflineLoadsFromExactCacheFilesOnly)
{
    WriteCache(ListCache::StockName, "2330 a;2317 b;");
    WriteCache(ListCache::UserStock, "1.17;2317;");
    ModeFlags.Offline = 1;
    // The user list is loaded first and has no names yet; the table load that follows gives 2317
    // its "b".
    lists.LoadUserStocks(nullptr, 0);
    lists.LoadStockNames(nullptr, 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"2330", "2317"}));
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2317"}));
    EXPECT_STREQ(lists.UserStockSlots[0].name, "b");
    EXPECT_EQ(ready, 1);

    // A missing file leaves the table as it was.
    StockList other;
    other.CacheFolder = lists.CacheFolder + "/missing";
    other.LoadStockNames(nullptr, 0);
    EXPECT_TRUE(other.AllStocks.empty());
    // The count lives in ModeFlags and is shared by both lists, so a failed load must leave the
    // first list's 2 standing.
    EXPECT_EQ(ModeFlags.StockCount, 2);
}

TEST_F(ListTest, OfflineChinaNamesCarryThePrefix)
{
    ModeFlags.ChinaMarket = 1;
    WriteCache(ListCache::StockName, "1600000 a;");
    EXPECT_NE(lists.CachePath(ListCache::StockName).find("/C_StockName.dat"), std::string::npos);
    ModeFlags.Offline = 1;
    lists.LoadStockNames(nullptr, 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1600000"}));
}

TEST_F(ListTest, OfflineAfterAnOnlineSessionDoesNotDuplicateTheUserList)
{
    // Online: the permission reply's tail fills the slotCalls and is cached.
    const std::string tail = "1.17;2330;2317;";
    WriteCache(ListCache::UserStock, tail);
    lists.EmptyUserSlots();
    LoadTail(tail);
    // Relink, then the offline button: the cached list is loaded again.
    ModeFlags.Offline = 1;
    // The slots still hold the same two codes, so adding the cached ones behind them would give
    // four entries.
    lists.LoadUserStocks(nullptr, 0);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330", "2317"}));
}

// The edited list goes to the server with only the codes the table knows,
// in the server's form.
class StockListUploadTest : public LinkTest {};

TEST_F(StockListUploadTest, RequestCarriesOnlyKnownCodesInServerForm)
{
    StockList lists;
    // The link takes table and slots from its host, so both are copied there at the moment of
    // sending, before the request is built.
    lists.hooks.SendUserStocks = [&] {
        host.table = lists.AllStocks;
        std::memcpy(host.userSlots, lists.UserStockSlots.data(), sizeof host.userSlots);
        link.SendUserStocks();
    };
    const std::string all = "2330 a;7000 f;";
    lists.LoadStockNames(all.data(), static_cast<int>(all.size()));
    STOCK_ENTRY given[3] = {};
    std::strcpy(given[0].code, "2330");
    std::strcpy(given[1].code, "9999");
    std::strcpy(given[2].code, "A000");
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    lists.SetUserStocks(given, 3);
    auto f = SentFrames();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, 25);
    // 9999 is not in the table and is left out; A000 goes back to 7000, the form in which the
    // server listed it.
    EXPECT_EQ(f[0].text, "2330;7000;");
}

TEST_F(ListTest, DashedSlotsOfAnEditCountAsEmptyForTheTail)
{
    STOCK_ENTRY given[1] = {};
    std::strcpy(given[0].code, "2330");
    lists.SetUserStocks(given, 1); // slots 1..19 now hold "------"
    LoadTail("1.17;2317;");
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330", "2317"}));
    // The name is emptied when the slot is taken, so the dashes of the edit do not stay beside a
    // real code.
    EXPECT_STREQ(lists.UserStockSlots[1].name, "");
    EXPECT_TRUE(IsEmptySlot(STOCK_ENTRY{}));
    EXPECT_TRUE(IsEmptySlot(STOCK_ENTRY{"------", "------"}));
    EXPECT_FALSE(IsEmptySlot(STOCK_ENTRY{"2330", ""}));
}
