// quote-sim: the local quote server, as a program. Two listeners on
// 127.0.0.1 play the first and the second server of the client's rotation.
#include "tools/quote-sim/QuoteSimServer.h"
#include "tools/quote-sim/SimOptions.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

// Exit status: 2 for bad options, 0 after the help text, 1 when neither port could be opened,
// otherwise that of the event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions opt;
    std::string error;
    if (!ParseSimOptions(args, &opt, &error)) {
        std::fprintf(stderr, "quote-sim: %s\n%s", error.c_str(), SimUsage().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }

    // Set before the copy below so that both servers get it; the redirect goes into the copy
    // alone.
    opt.config.pushTrend = true;
    QuoteSimConfig firstConfig = opt.config;
    firstConfig.faults.redirectOnLogin = opt.redirectFirst;
    QuoteSimServer first(firstConfig);
    QuoteSimServer second(opt.config);
    // Done before either server listens. first is declared earlier and therefore outlives second.
    second.ShareUserLists(first);

    if (opt.verbose) {
        // Names only: the login text carries the password.
        auto log = [](const char* server, const QuoteSimServer& sim) {
            // sim refers to the server itself, so the login counts are read afresh at each
            // request.
            return [server, &sim](const QuoteSimRecord& r) {
                std::printf("quote-sim: %s #%d %s (granted %d, refused %d)\n", server, r.connection,
                            SimRequestName(r.request).c_str(), sim.LoginsGranted(), sim.LoginsRefused());
                std::fflush(stdout);
            };
        };
        first.SetRequestHook(log("first", first));
        second.SetRequestHook(log("second", second));
    }

    // One failed port is only reported; the program goes on with the other server and gives up
    // when both fail.
    int listening = 0;
    struct Listener {
        QuoteSimServer* server;
        int port;
        const char* name;
    } listeners[] = {{&first, opt.port1, "first"}, {&second, opt.port2, "second"}};
    for (const Listener& l : listeners) {
        if (l.server->Listen(static_cast<std::uint16_t>(l.port))) {
            ++listening;
            // Prints Port() because with port 0 the system picks the number.
            std::printf("quote-sim: %s server on 127.0.0.1:%u\n", l.name, static_cast<unsigned>(l.server->Port()));
        } else {
            std::fprintf(stderr, "quote-sim: cannot listen on 127.0.0.1:%d for the %s server%s\n", l.port, l.name,
                         l.port < 1024 && l.port != 0 ? " (a port below 1024 needs privileges)" : "");
        }
    }
    // Piped output is buffered, so without the flush a waiting script might not see the ports
    // while the event loop runs.
    std::fflush(stdout);
    if (listening == 0)
        return 1;
    std::printf("quote-sim: %s market, seed %llu, %zu stocks, %zu account(s)\n",
                opt.config.market == SimMarketKind::China ? "China" : "Taiwan",
                static_cast<unsigned long long>(opt.config.seed), first.Market().Stocks().size(),
                opt.config.accounts.size());
    std::fflush(stdout);

    // The timer takes milliseconds: 5 seconds become 5000. At 0 no timer is set.
    if (opt.exitAfterSeconds > 0)
        QTimer::singleShot(opt.exitAfterSeconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
