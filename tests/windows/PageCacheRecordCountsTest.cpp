// Every page of a stock window loading its cache file offline when the file
// holds no record or exactly one: the engines the window really makes, the
// file as the page writes it, then the redraw, a pointer move and the keys.
#include "WindowTestSupport.h"
#include "support/PageWidgets.h"

#include "charts/C_STOCK_MSG.h"
#include "platform/VirtualKeys.h"
#include "charts/DayCache.h"
#include "charts/MinCache.h"
#include "charts/QuoteCache.h"
#include "charts/TickCache.h"
#include "forms/ClientForm.h"
#include "platform/StringGrid.h"
#include "windows/StockPageEngine.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> DayFile(int n)
{
    std::vector<K_DAY_BAR> bars(1);
    std::memset(bars.data(), 0, sizeof(K_DAY_BAR));
    bars[0].open = bars[0].high = bars[0].low = bars[0].close = bars[0].decision = bars[0].navigation = 50;
    std::strcpy(bars[0].dateText, "2024/01/02");
    return SerializeDayCache(7, 8, bars.data(), n);
}

std::vector<unsigned char> MinFile(int n)
{
    std::vector<K_MIN_BAR> bars(1);
    std::memset(bars.data(), 0, sizeof(K_MIN_BAR));
    bars[0].open = bars[0].high = bars[0].low = bars[0].close = bars[0].decision = bars[0].navigation = 50;
    std::strcpy(bars[0].timeText, "2024/01/02 09:10");
    return SerializeMinCache(bars.data(), n);
}

std::vector<unsigned char> TickFile(int n)
{
    QUOTE_RECORD quote{};
    quote.v[0] = 50;
    TICK_SLOT slot{};
    slot.time = 1704186600;
    slot.price = 50;
    return SerializeTickCache(quote, &slot, n);
}

std::vector<unsigned char> QuoteFile(int n)
{
    QUOTE_RECORD record{};
    std::strcpy(record.code, "2330");
    std::strcpy(record.name, "TSMC");
    record.v[0] = 50;
    return SerializeQuoteCache(&record, n);
}

std::vector<unsigned char> StockMsgFile(int n)
{
    std::vector<unsigned char> bytes(8 + static_cast<std::size_t>(n) * STOCK_MSG_FIELDS * STOCK_MSG_FIELD_SIZE, 'x');
    const double version = STOCK_MSG_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    return bytes;
}

struct CacheCase {
    const char* name;
    ClientPage page;
    const char* file; // under the data folder
    std::function<std::vector<unsigned char>(int)> bytes;
};

const CacheCase kCases[] = {
    {"day chart", ClientPage::DayK, "DAY/2330", DayFile},
    {"record page", ClientPage::Trading, "DAY/2330", DayFile},
    {"10-minute chart", ClientPage::Min10K, "MIN10/2330", MinFile},
    {"20-minute chart", ClientPage::Min20K, "MIN20/2330", MinFile},
    {"tick chart", ClientPage::Tick, "TICK/2330", TickFile},
    {"quote table", ClientPage::Quote, "QUOTE/WIN0", QuoteFile},
    {"information page", ClientPage::Msg, "STOCK_MSG/2330", StockMsgFile},
};


} // namespace

// A DAY file of 16 bytes once made the record page copy a bar the file did
// not hold; no page may read more records than its file has.
TEST(PageCacheRecordCounts, EveryPageLoadsFilesOfNoRecordAndOfOneRecord_FaultRecordPageCopiesAMissingBar)
{
    TestEnvironment env;
    ASSERT_TRUE(env.EnterDataDir());
    ModeFlags.Offline = 1;
    FakeHost host;
    host.table = {Entry("2330", "TSMC")};
    ASSERT_TRUE(QDir(env.DataDir()).mkpath(QStringLiteral("DAY")));
    for (const char* folder : {"MIN10", "MIN20", "TICK", "QUOTE", "STOCK_MSG"})
        ASSERT_TRUE(QDir(env.DataDir()).mkpath(QString::fromLatin1(folder)));
    for (const CacheCase& c : kCases) {
        for (int records : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", records " + std::to_string(records));
            const std::vector<unsigned char> bytes = c.bytes(records);
            QFile f(env.DataDir() + QLatin1Char('/') + QString::fromLatin1(c.file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
            f.close();

            QWidget window;
            ClientForm form;
            form.setupUi(&window);
            window.resize(900, 640);
            QWidget* widget = PageWidget(form, c.page);
            widget->resize(640, 400);
            std::unique_ptr<StockPageEngine> engine = CreateDefaultPageEngine(c.page, form, host);
            ASSERT_NE(engine, nullptr);
            engine->SetWindowNumber(0);
            engine->SetStockList(host.table.data(), 1);
            engine->SetFontSize(12);
            engine->Clear();
            engine->LoadCache("2330");
            engine->Refresh();
            engine->OnMouseMove(widget->width() / 2, widget->height() / 2, true);
            for (std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END})
                engine->OnKey(key);
            if (auto* grid = qobject_cast<StringGrid*>(widget))
                grid->Render();
            engine->Present();
            // The record page lists one row for its one bar, also when the file held none.
            if (c.page == ClientPage::Trading) {
                EXPECT_EQ(form.StringGridTrading->RowCount(), 2);
            }
        }
    }
}
