#pragma once
// Builders of day payloads and a day chart on a canvas, shared by the day chart tests.
#include "charts/C_K_CHART.h"
#include "charts/ChartKeys.h"
#include "charts/ChartColors.h"
#include "platform/Canvas.h"
#include "store/Common.h"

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

// Full day data: "code;", int16 N, then per bar time, four doubles and four ';'-ended texts.
class DayPayload {
public:
    explicit DayPayload(const std::string& code, int count)
    {
        bytes_ = code + ";";
        const std::int16_t n = static_cast<std::int16_t>(count);
        bytes_.append(reinterpret_cast<const char*>(&n), 2);
    }
    DayPayload& Bar(std::uint32_t time, double o, double h, double l, double c, const std::string& value = "1",
                    const std::string& decision = "", const std::string& navigation = "",
                    const std::string& signal = "")
    {
        Raw(time);
        for (double v : {o, h, l, c})
            Raw(v);
        bytes_ += value + ";" + decision + ";" + navigation + ";" + signal + ";";
        return *this;
    }
    template <typename T> void Raw(T v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    const std::string& Bytes() const { return bytes_; }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

// One 108-byte update record.
struct UpdateRecord {
    std::uint32_t time = 0;
    std::int32_t classEnergy[4] = {};
    double open = 0, high = 0, low = 0, close = 0, value = 0, decision = 0, navigation = 0;
    double storageEnergy = 0, storageAverage = 0, energyAverage = 0;
    char signal[8] = {};
};

inline std::string UpdatePayload(const std::string& code, const UpdateRecord& r0, const UpdateRecord& r1)
{
    std::string s = code + ";";
    for (const UpdateRecord* r : {&r0, &r1}) {
        auto raw = [&](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
        raw(&r->time, 4);
        raw(r->classEnergy, 16);
        for (double v : {r->open, r->high, r->low, r->close, r->value, r->decision, r->navigation, r->storageEnergy,
                         r->storageAverage, r->energyAverage})
            raw(&v, 8);
        raw(r->signal, 8);
    }
    return s;
}

constexpr std::uint32_t kDay = 86400;
// 2025-01-02 00:00 UTC and the days after it.
constexpr std::uint32_t kJan2 = 1735776000;

// A chart with its own flags, colours and stock table on any canvas.
class DayChartHarness {
public:
    explicit DayChartHarness(Canvas& canvas, bool china = false, std::uint32_t randomValue = 0)
    {
        flags = MODE_FLAGS{};
        flags.ChinaMarket = china ? 1 : 0;
        colors = DefaultChartColors();
        known = {"2330", "1101", "A000", "7000", "P600000", "2600001", "../x", "X"};
        ChartServices s;
        s.flags = &flags;
        s.colors = &colors;
        s.dataDir = dir.path().toStdString();
        s.findStockName = [this](const char* code, char name[16]) {
            if (known.count(code) == 0)
                return false;
            std::strncpy(name, stockName.c_str(), 15);
            return true;
        };
        s.random = [this] { return random; };
        s.readoutDrawn = [this](std::int32_t i) {
            if (onReadout)
                onReadout(i);
        };
        random = randomValue;
        chart = std::make_unique<C_K_CHART>(canvas, nullptr, s);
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

    QTemporaryDir dir;
    MODE_FLAGS flags;
    CHART_COLORS colors;
    std::set<std::string> known;
    std::string stockName = "TSMC";
    std::uint32_t random = 0;
    // Told the bar index of every read-out the chart draws.
    std::function<void(std::int32_t)> onReadout;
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
