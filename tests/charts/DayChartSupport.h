#pragma once
// A day chart on a canvas, shared by the day chart tests, with the payload builders.
#include "charts/C_K_CHART.h"
#include "platform/VirtualKeys.h"
#include "charts/ChartColors.h"
#include "charts/PageView.h"
#include "platform/Canvas.h"
#include "store/Common.h"
#include "PagePayloads.h"
#include "support/ChartTestServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>

// Readable QString values in test messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

constexpr std::uint32_t kDay = 86400;
// 2025-01-02 00:00 UTC and the days after it.
constexpr std::uint32_t kJan2 = 1735776000;

// A chart with its own flags, colours and stock table on any canvas, or on a view over it.
class DayChartHarness {
public:
    explicit DayChartHarness(Canvas& canvas, bool china = false, std::uint32_t randomValue = 0,
                             PageView* view = nullptr)
        : services(china)
    {
        known = {"2330", "1101", "A000", "7000", "P600000", "2600001", "../x", "X"};
        services.random = [this] { return random; };
        random = randomValue;
        const ChartServices s = services.Services();
        chart = view ? std::make_unique<C_K_CHART>(*view, s) : std::make_unique<C_K_CHART>(canvas, s);
        chart->SetFontSize(10);
    }
    ~DayChartHarness()
    {
        chart.reset();
    }
    void Feed(const DayPayload& p, const char* filter = nullptr)
    {
        chart->OnPageData(p.Bytes().data(), p.Bytes().size(), filter);
    }
    void Profit(const std::string& text)
    {
        chart->OnProfitMessage(text.data(), text.size());
    }
    void AllLayers(bool on)
    {
        K_CHAR_FRAME_INFO& f = chart->Frame();
        f.Decision = f.BuySellMark = f.Trend = f.EnergyMark = f.StorageMark = f.BarTrend = on ? 1 : 0;
        f.PriceLine = 0;
    }

    ChartTestServices services;
    QTemporaryDir& dir = services.dir;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::set<std::string>& known = services.known;
    std::string& stockName = services.stockName;
    std::uint32_t random = 0;
    // Told the bar index of every read-out the chart draws.
    std::function<void(std::int32_t)>& onReadout = services.onReadout;
    std::unique_ptr<C_K_CHART> chart;
};

// Writes the image as a PNG next to the test program; returns its path for the message.
inline std::string SaveFailureImage(const QImage& image, const std::string& name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromStdString(name) + ".png");
    image.save(path);
    return path.toStdString();
}

inline TColor PixelAt(const Canvas& c, int x, int y)
{
    return c.Pixel(x, y) & 0xFFFFFF;
}
