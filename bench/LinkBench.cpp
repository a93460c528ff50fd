// The receive path (unscramble into the ring, parse, inflate, dispatch to a
// no-op) over a mix of replies like a session's, against zlib's uncompress
// of the same payloads alone. BM_ReceivePathOverInflate times both in the
// same loop of one process, alternating which goes first, and reports the
// ratio of their medians (goal: at most 1.15).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "link/ClientRead.h"
#include "link/ServerLink.h"
#include "link/WireScramble.h"
#include "platform/ClientSocket.h"
#include "store/Common.h"
#include "support/FakeClientSocket.h"
#include "support/ServerLinkTestAccess.h"

namespace {

// One entry of the mix that BM_InflateOnly reads directly and WireStream() frames; type 5 is the
// one kind whose payload is left uncompressed.
struct Reply {
    int type;
    std::vector<std::uint8_t> payload; // as sent: compressed where the type needs it
};

// Shared by all the text builders and started from a fixed value, so every run of the program
// draws the same sequence. An added or removed call to Next() shifts all later draws and so
// changes the payloads.
std::uint32_t g_seed = 12345;
std::uint32_t Next()
{
    g_seed = g_seed * 1664525u + 1013904223u;
    return g_seed >> 8;
}

std::vector<std::uint8_t> Deflate(const std::string& text)
{
    // compressBound gives the worst-case size, so compress cannot run out of room. It then
    // overwrites n with the real length, to which the buffer is trimmed.
    uLongf n = compressBound(uLong(text.size()));
    std::vector<std::uint8_t> out(n);
    compress(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(n);
    return out;
}

// Texts shaped like the server's: code lists, bar records with prices, quotes.
std::string StockList(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%04d,\xA5\xDB\xB5\x4D%03d;", 1101 + i, int(Next() % 1000));
        s += line;
    }
    return s;
}
std::string DayBars(int n)
{
    std::string s = "2330;";
    double price = 500;
    for (int i = 0; i < n; ++i) {
        // Moves the price by -5 to +5 in steps of 0.5: a draw of 0 gives -5, a draw of 20 gives
        // +5.
        price += double(int(Next() % 21) - 10) / 2;
        char line[200];
        // Days stop at 28 so that every month is valid. The dates are not in order and repeat
        // after 84 bars: bar 0 is 20260101, bar 1 is 20260202, bar 12 is 20260113.
        std::snprintf(line, sizeof line, "2026%02d%02d,%.2f,%.2f,%.2f,%.2f,%d,%.2f,%.2f,%c;", 1 + i % 12,
                      1 + i % 28, price, price + 3, price - 3, price + 1, int(Next() % 90000), price * 0.98,
                      price * 1.01, "BSbs  "[Next() % 6]);
        s += line;
    }
    return s;
}
std::string Quotes(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, "%04d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d;", 1101 + i, int(Next() % 90000),
                      int(Next() % 500), int(Next() % 9000), int(Next() % 90000), int(Next() % 90000),
                      int(Next() % 90000), int(Next() % 90000), int(Next() % 90000), int(Next() % 90000),
                      int(Next() % 90000));
        s += line;
    }
    return s;
}

const std::vector<Reply>& Mix()
{
    // Built once, on first use, so both benchmarks work on identical payloads.
    static const std::vector<Reply> mix = [] {
        std::vector<Reply> m;
        m.push_back({3, Deflate(StockList(1800))});
        m.push_back({8, Deflate(StockList(200))});
        m.push_back({10, Deflate(StockList(100))});
        for (int i = 0; i < 4; ++i) {
            m.push_back({2, Deflate(DayBars(300))});
            m.push_back({9, Deflate("2330,1234,56;")});
            m.push_back({14, Deflate(Quotes(40))});
            m.push_back({21, Deflate(Quotes(30))});
            m.push_back({5, {'1'}});
        }
        return m;
    }();
    return mix;
}

// Puts a four-byte header before each payload: 8, type + 24, then the length with its low byte
// first. Type 10 with 300 bytes gives 8, 34, 44, 1. The length has two bytes, so a payload must
// stay below 65536.
std::vector<std::uint8_t> WireStream()
{
    std::vector<std::uint8_t> plain;
    for (const Reply& r : Mix()) {
        const std::size_t n = r.payload.size();
        plain.push_back(8);
        plain.push_back(std::uint8_t(r.type + 24));
        plain.push_back(std::uint8_t(n & 0xFF));
        plain.push_back(std::uint8_t(n >> 8));
        plain.insert(plain.end(), r.payload.begin(), r.payload.end());
    }
    // Headers are scrambled along with payloads. The sum wraps at 256 before the xor, so undoing
    // it takes the xor first and the subtraction second.
    for (auto& b : plain)
        b = std::uint8_t(std::uint8_t(b + kReplySubtrahend) ^ kReplyMask);
    return plain;
}

class NoOpHost : public ServerLinkHost {};

// One pass of zlib alone over the mix's compressed payloads; the bytes taken.
std::int64_t InflatePass(std::vector<std::uint8_t>& out)
{
    std::int64_t bytes = 0;
    for (const Reply& r : Mix()) {
        if (r.type == 5)
            continue;
        uLongf n = INFLATE_CAPACITY;
        benchmark::DoNotOptimize(uncompress(out.data(), &n, r.payload.data(), uLong(r.payload.size())));
        bytes += std::int64_t(r.payload.size());
    }
    return bytes;
}

// The client's side of the receive path on a connected fake socket.
struct ReceiveRig {
    ReceiveRig()
    {
        ModeFlags = MODE_FLAGS{};
        socket.SetAddress("127.0.0.1");
        socket.SetPort(80);
        socket.Open();
        socket.Connect();
    }
    // One pass of the whole wire stream; the bytes taken.
    std::int64_t Pass()
    {
        LinkState(link).KeepAlivesLeft = KEEP_ALIVES_ALLOWED; // no answers here: never drop the fake link
        socket.Feed(wire);
        while (socket.ReceiveLength() > 0) {
            reader.Poll();
            link.ParseReceived();
        }
        return std::int64_t(wire.size());
    }
    NoOpHost host;
    FakeClientSocket socket;
    ServerLink link{host, socket};
    C_READ_DATA reader{link, socket};
    const std::vector<std::uint8_t> wire = WireStream();
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double NsSince(std::chrono::steady_clock::time_point t0)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
}

void BM_InflateOnly(benchmark::State& state)
{
    std::vector<std::uint8_t> out(INFLATE_CAPACITY);
    std::int64_t bytes = 0;
    for (auto _ : state)
        bytes += InflatePass(out);
    state.SetBytesProcessed(bytes);
}

void BM_ReceivePath(benchmark::State& state)
{
    ReceiveRig rig;
    std::int64_t bytes = 0;
    for (auto _ : state)
        bytes += rig.Pass();
    state.SetBytesProcessed(bytes);
}

// Both in one loop: each repetition times one pass of each, the order
// alternating, so that both see the same machine at the same moment.
void BM_ReceivePathOverInflate(benchmark::State& state)
{
    ReceiveRig rig;
    std::vector<std::uint8_t> out(INFLATE_CAPACITY);
    std::vector<double> inflateNs, receiveNs;
    bool inflateFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            if (inflateFirst == (k == 0)) {
                InflatePass(out);
                inflateNs.push_back(NsSince(t0));
            } else {
                rig.Pass();
                receiveNs.push_back(NsSince(t0));
            }
        }
        inflateFirst = !inflateFirst;
    }
    const double inflate = Median(inflateNs);
    const double receive = Median(receiveNs);
    state.counters["inflate_median_ns"] = inflate;
    state.counters["receive_median_ns"] = receive;
    state.counters["ratio"] = inflate > 0 ? receive / inflate : 0;
}

// What an idle, connected client costs: a reader with nothing to read wakes
// only for its progress repaint and keep-alive, for two seconds of wall time.
void BM_IdleReaderCpu(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "LinkBench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives until the process ends
    ModeFlags = MODE_FLAGS{};
    NoOpHost host;
    FakeClientSocket socket;
    ServerLink link(host, socket);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(80);
    socket.Open();
    socket.Connect();
    link.CreateReader();
    double cpuPercent = 0;
    for (auto _ : state) {
        link.Reader()->Resume();
        const std::clock_t c0 = std::clock();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpuMs = 1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC;
        cpuPercent = 100.0 * cpuMs / double(wall.elapsed());
        link.Reader()->Suspend();
    }
    state.counters["cpu_percent"] = cpuPercent;
}

} // namespace

BENCHMARK(BM_IdleReaderCpu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceivePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceivePathOverInflate)->Iterations(2000)->Unit(benchmark::kMillisecond);
