// Request 25, the upload of the user stock list: when an edit sends it and
// which slots it carries.
#include "link/ListTestSupport.h"
#include "link/LinkTestSupport.h"

#include <cstring>

// Every reconnection clears StockListLoaded until the new all-stock list is
// there, while the table of the earlier login is still held and names the codes.
TEST_F(ListTest, EditDuringARelistIsUploadedAgainstTheHeldTable)
{
    STOCK_ENTRY given[2] = {};
    std::strcpy(given[0].code, "2330");
    std::strcpy(given[1].code, "2317");
    lists.SetUserStocks(given, 2);
    EXPECT_EQ(sends, 0) << "no table yet: an upload would wipe the server's list";
    Load("2330 a;2317 b;");
    lists.StockListLoaded = 0;
    lists.SetUserStocks(given, 2);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"2330", "2317"}));
}

TEST_F(LinkTest, UserStockUploadCarriesOnlyKnownCodesOfTakenSlots)
{
    host.AddStock("2330", "a");
    host.AddStock("2317", "b");
    host.AddStock("123", "short"); // a slot with it counts as empty
    const char* codes[] = {"------", "2330", "", "123", "-2317", "9999", "2317"};
    for (std::size_t i = 0; i < std::size(codes); ++i)
        std::strcpy(host.userSlots[i].code, codes[i]);
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    link.SendUserStocks();
    const auto frames = SentFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 25);
    EXPECT_EQ(frames[0].text, "2330;2317;");

    for (STOCK_ENTRY& slot : host.userSlots) {
        std::strcpy(slot.code, "------");
        std::strcpy(slot.name, "------");
    }
    socket.Sent.clear();
    link.SendUserStocks();
    const auto none = SentFrames();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, ";") << "no taken slot: a single semicolon";
}
