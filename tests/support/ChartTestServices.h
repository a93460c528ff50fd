#pragma once
// The services a chart test builds its engine on: a mode record, colours and
// a data folder of its own, and a stock table of the codes it names. A test
// changes the members it needs (the market, the known codes, the name, the
// read-out and random hooks) before it takes Services().
#include "charts/ChartColors.h"
#include "charts/ChartServices.h"
#include "store/Common.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>

class ChartTestServices {
public:
    explicit ChartTestServices(bool china = false) { flags.ChinaMarket = china ? 1 : 0; }
    ChartTestServices(const ChartTestServices&) = delete;
    ChartTestServices& operator=(const ChartTestServices&) = delete;

    // Services over these members, which must outlive the engine built on them.
    ChartServices Services()
    {
        ChartServices s;
        s.flags = &flags;
        s.colors = &colors;
        s.dataDir = dir.path().toStdString();
        s.findStockName = [this](const char* code, char name[16]) {
            if (!known.empty() && known.count(code) == 0)
                return false;
            std::memset(name, 0, 16);
            std::strncpy(name, stockName.c_str(), 15);
            return true;
        };
        s.random = random;
        s.readoutDrawn = [this](std::int32_t i) {
            if (onReadout)
                onReadout(i);
        };
        return s;
    }

    MODE_FLAGS flags{};
    CHART_COLORS colors = DefaultChartColors();
    QTemporaryDir dir;
    // The codes the stock table knows (every code when empty), all with the one name.
    std::set<std::string> known;
    std::string stockName = "TSMC";
    // The blink phases' source (the engine's fixed-seed generator when empty).
    std::function<std::uint32_t()> random;
    // Told the bar index of every read-out the chart draws.
    std::function<void(std::int32_t)> onReadout;
};
