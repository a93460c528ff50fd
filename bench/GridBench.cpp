// Cost of filling a string grid, per cell, at 3,000 and 30,000 rows of ten columns
// (the record page's shape: one row a bar). A grid whose cell store grows with its
// size shows the same per-cell cost at both sizes.
//
//   BM_GridFill    a new grid: SetRowCount, then every cell of every row
//   BM_GridRefill  the same grid filled again the way a page reuses it: each row
//                  emptied with ClearRow, then its cells set
//
// Counters are the filling thread's CPU time, so a shared machine does not show
// other programs' time:
//   fill_ms      one fill of the whole grid
//   per_cell_ns  fill_ms / (rows x columns)
#include "platform/StringGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr int kCols = 10;

std::chrono::nanoseconds ThreadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Texts like a record page's: dates, prices, volumes, signs; made before timing.
std::vector<QString> Texts(int rows)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(rows) * kCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            texts.push_back(c == 0 ? QStringLiteral("2026/%1/%2").arg(1 + r % 12).arg(1 + r % 28)
                                   : QString::number(100.0 + (r * 7 + c * 13) % 997 / 10.0, 'f', 2));
    return texts;
}

void Fill(StringGrid& grid, const std::vector<QString>& texts, int rows, bool clearFirst)
{
    for (int r = 0; r < rows; ++r) {
        const int row = r + 1;
        if (clearFirst)
            grid.ClearRow(row);
        for (int c = 0; c < kCols; ++c)
            grid.SetCell(c, row, texts[static_cast<std::size_t>(r) * kCols + c]);
    }
}

void Report(benchmark::State& state, std::chrono::nanoseconds total, int rows)
{
    const double ms = std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["fill_ms"] = ms;
    state.counters["per_cell_ns"] = ms * 1e6 / (static_cast<double>(rows) * kCols);
}

void BM_GridFill(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::vector<QString> texts = Texts(rows);
    std::chrono::nanoseconds total{};
    for (auto _ : state) {
        state.PauseTiming();
        {
            StringGrid grid;
            grid.resize(640, 400);
            grid.SetColCount(kCols);
            state.ResumeTiming();
            const auto start = ThreadCpu();
            grid.SetRowCount(rows + 1);
            Fill(grid, texts, rows, false);
            total += ThreadCpu() - start;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state, total, rows);
}
BENCHMARK(BM_GridFill)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_GridRefill(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::vector<QString> texts = Texts(rows);
    StringGrid grid;
    grid.resize(640, 400);
    grid.SetColCount(kCols);
    grid.SetRowCount(rows + 1);
    Fill(grid, texts, rows, false);
    std::chrono::nanoseconds total{};
    for (auto _ : state) {
        const auto start = ThreadCpu();
        Fill(grid, texts, rows, true);
        total += ThreadCpu() - start;
    }
    Report(state, total, rows);
}
BENCHMARK(BM_GridRefill)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
