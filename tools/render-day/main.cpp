// render-day: draws the day decision page into a PNG, for review.
//
//   render-day --cache FILE [--code CODE] [options] -o OUT.png
//   render-day --sim [--code CODE] [--seed N] [--bars N] [options] -o OUT.png
//
// Options: --size WxH (default 1280x800), --china, --layers LIST (letters
// d b t e s r p: decision, buy/sell marks, trend, energy, storage, bar trend,
// price line; default "dbtesr"), --frames N (animation frames composed after
// the drawing, default 0), --font-size N (default (W+H)/200+6, as the stock
// window computes it), --cursor X,Y (a pointer move before the frames).
// Exit status 0 when the chart was drawn, 3 when nothing could be drawn (the
// PNG then shows the background), 1 on a file error and 2 on a usage error.
#include "charts/C_K_CHART.h"
#include "charts/DayCache.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "store/Common.h"

#ifdef RENDER_DAY_WITH_SIM
#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/SimMarket.h"
#endif

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns 2, the usage exit status, so that a caller can print the text and leave in one
// statement, return Usage().
int Usage()
{
    std::fprintf(stderr,
                 "usage: render-day (--cache FILE | --sim) [--code CODE] [--seed N] [--bars N]\n"
                 "                  [--size WxH] [--china] [--layers dbtesrp] [--frames N]\n"
                 "                  [--font-size N] [--cursor X,Y] -o OUT.png\n");
    return 2;
}

// Sets the chart's layer flags from the letters present in the list. A letter left out turns its
// layer off, so "db" shows decision and buy/sell marks and clears the other five; unknown letters
// are ignored.
void ApplyLayers(K_CHAR_FRAME_INFO& f, const std::string& layers)
{
    auto on = [&](char c) -> std::uint8_t { return layers.find(c) != std::string::npos ? 1 : 0; };
    f.Decision = on('d');
    f.BuySellMark = on('b');
    f.Trend = on('t');
    f.EnergyMark = on('e');
    f.StorageMark = on('s');
    f.BarTrend = on('r');
    f.PriceLine = on('p');
}

} // namespace

// Parses the options, sets up the chart, fills it from a cache file or the simulator, then plays
// the pointer move and frames and saves the canvas.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. A platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Comes after the application object because Qt adopts the system locale on Unix while
    // constructing it.
    InitNumericLocale();

    std::string cacheFile, code, out, layers = "dbtesr";
    bool sim = false, china = false;
    int width = 1280, height = 800, frames = 0, fontSize = 0, bars = 120;
    unsigned long long seed = 1;
    int cursorX = -1, cursorY = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, or gives null at the end. With null
        // the option's condition fails and the chain falls through to Usage(), so a trailing "-o"
        // is a usage error.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--cache" && (v = next())) cacheFile = v;
        else if (a == "--sim") sim = true;
        else if (a == "--code" && (v = next())) code = v;
        else if (a == "--seed" && (v = next())) seed = std::strtoull(v, nullptr, 10);
        else if (a == "--bars" && (v = next())) bars = AtoI(v);
        else if (a == "--size" && (v = next())) {
            // Both numbers must be read: "1280" alone converts one field and ends in the usage
            // text.
            if (std::sscanf(v, "%dx%d", &width, &height) != 2) return Usage();
        } else if (a == "--china") china = true;
        else if (a == "--layers" && (v = next())) layers = v;
        else if (a == "--frames" && (v = next())) frames = AtoI(v);
        else if (a == "--font-size" && (v = next())) fontSize = AtoI(v);
        else if (a == "--cursor" && (v = next())) {
            if (std::sscanf(v, "%d,%d", &cursorX, &cursorY) != 2) return Usage();
        } else if (a == "-o" && (v = next())) out = v;
        else return Usage();
    }
    // Exactly one source is required. With both given the comparison is false == false, with
    // neither it is true == true, and either way the usage text is shown.
    if (out.empty() || (cacheFile.empty() == !sim) || width <= 0 || height <= 0 || width > 10000 || height > 10000)
        return Usage();

    ModeFlags.ChinaMarket = china ? 1 : 0;
    ModeFlags.FontCharset = china ? 134 : 136;
    ImageCanvas canvas(width, height);
    ChartServices services;
    std::string stockName = "REVIEW";
    // Captures stockName by reference and ignores the code asked for, so the chart gets whatever
    // name is current at the time of the call, including one assigned after this point.
    services.findStockName = [&](const char*, char name[16]) {
        std::strncpy(name, stockName.c_str(), 15);
        return true;
    };
    C_K_CHART chart(canvas, services);
    // Integer arithmetic: 1280x800 gives 2080 / 200 + 6 = 16. A size of zero or less on the
    // command line also selects this default.
    chart.SetFontSize(fontSize > 0 ? fontSize : (width + height) / 200 + 6);
    ApplyLayers(chart.Frame(), layers);

    if (!cacheFile.empty()) {
        QFile file(QString::fromStdString(cacheFile));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "render-day: cannot open %s\n", cacheFile.c_str());
            return 1;
        }
        const QByteArray bytes = file.readAll();
        DayCacheContents contents;
        if (!ParseDayCache(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()), contents)) {
            std::fprintf(stderr, "render-day: %s is no DAY cache file of version %.2f\n", cacheFile.c_str(),
                         DAY_CACHE_VERSION);
            return 1;
        }
        // Without --code the file's own name stands in, extension included: "cache/2330" gives
        // "2330".
        if (code.empty()) {
            const std::size_t slash = cacheFile.find_last_of('/');
            code = slash == std::string::npos ? cacheFile : cacheFile.substr(slash + 1);
        }
        chart.SetStock(code.c_str(), stockName.c_str());
        chart.SetBarCount(static_cast<std::int32_t>(contents.bars.size()));
        for (std::size_t i = 0; i < contents.bars.size(); ++i)
            chart.SetBar(contents.bars[i], static_cast<std::int32_t>(i));
        chart.SetProfit(contents.profit, contents.profitRate);
        chart.Refresh();
    } else {
#ifdef RENDER_DAY_WITH_SIM
        SimMarket market(china ? SimMarketKind::China : SimMarketKind::Taiwan, seed);
        // The default is the market's first stock, which is "2330" for Taiwan and "1600000" for
        // China whatever the seed.
        if (code.empty() && !market.Stocks().empty())
            code = market.Stocks().front().code;
        const SimStock* stock = market.Find(code);
        if (stock == nullptr) {
            std::fprintf(stderr, "render-day: the simulator has no stock %s\n", code.c_str());
            return 1;
        }
        // Set before any payload reaches the chart, so that a name lookup made while handling one
        // finds this stock and not the placeholder.
        stockName = stock->name;
        const std::string day = SimDayDataPayload(market, code, bars);
        chart.OnPageData(day.data(), day.size(), nullptr);
        // Uses the same bar count as the day payload, so both are requested for the same span.
        const std::string flow = SimFlowPayload(market, code, bars);
        chart.OnFlowMessage(flow.data(), flow.size());
        const std::string profit = SimProfitPayload(market, code);
        chart.OnProfitMessage(profit.data(), profit.size());
#else
        std::fprintf(stderr, "render-day: built without the simulator\n");
        return 1;
#endif
    }
    // Only a warning: the run goes on, so the picture is still written.
    if (!chart.Rendered())
        std::fprintf(stderr, "render-day: nothing could be drawn (too few bars, no prices, or too small)\n");
    // A negative X, the default, means no pointer move.
    if (cursorX >= 0)
        chart.OnMouseMove(cursorX, cursorY, true);
    for (int k = 0; k < frames; ++k)
        chart.Present();
    // A failed save returns 1 even when nothing was drawn, so status 3 implies that the PNG was
    // written.
    if (!canvas.Pixels().save(QString::fromStdString(out), "PNG")) {
        std::fprintf(stderr, "render-day: cannot write %s\n", out.c_str());
        return 1;
    }
    return chart.Rendered() ? 0 : 3;
}
