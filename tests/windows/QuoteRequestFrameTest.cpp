// The quote table's request list as it reaches the wire: the frame's text is
// the window number, ';' and the list, and the list must fit beside them.
#include "link/LinkTestSupport.h"

#include "charts/C_QUOTE.h"
#include "link/WireProtocol.h"
#include "platform/StringGrid.h"
#include "windows/StringGridTable.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

class QuoteRequestFrame : public LinkTest {};

// The list could be 255 bytes, but "w;" comes before it in a text of at most
// 255: the link dropped the last code, and that row never got quotes.
TEST_F(QuoteRequestFrame, RequestLimitFaultEveryListedCodeReachesTheFrame)
{
    MODE_FLAGS flags{};
    QuoteServices services;
    services.flags = &flags;
    services.dataDir = env.MadeDataPath();
    StringGrid grid;
    grid.resize(800, 2000);
    grid.show();
    // 23 codes of 10 characters and their ';' take 253 bytes, the 24th would make 264;
    // 22 codes of 10 and one of 11 take 254.
    struct Case {
        int count;
        int longCodeAt; // -1: none
        std::size_t listed;
    } cases[] = {{23, -1, 253}, {23, 22, 242}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<STOCK_ENTRY> entries(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            std::memset(&entries[i], 0, sizeof entries[i]);
            std::snprintf(entries[i].code, sizeof entries[i].code, i == c.longCodeAt ? "%011d" : "%010d", 1000 + i);
            std::snprintf(entries[i].name, sizeof entries[i].name, "N%d", i);
        }
        StringGridTable table(grid);
        C_QUOTE q(table, services);
        q.SetStockList(entries.data(), c.count);
        const std::string list = q.GetRequestList();
        EXPECT_EQ(list.size(), c.listed);
        ConnectNow();
        link.RequestStockData(list.c_str(), PAGE_QUOTE, 4, 0);
        const auto frames = SentFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].text, "4;" + list);
        socket.Close();
    }
}

} // namespace
