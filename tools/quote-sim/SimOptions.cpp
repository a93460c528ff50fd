/*
 * Turns command-line arguments into a SimOptions and holds the matching usage text.
 * ParseSimOptions walks the arguments once; options that take a value pull it through two small
 * lambdas that move the same index on, and the number readers check the whole text and its range.
 * The first bad argument ends the parse with a message in *error. A repeated option overwrites its
 * earlier value, except that accounts and fault types add up.
 */
#include "tools/quote-sim/SimOptions.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace {

bool ToInt(const std::string& s, long lo, long hi, long* out)
{
    if (s.empty())
        return false;
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The end check refuses trailing text: "80x" stops at the x, and a lone "-" consumes nothing.
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool ToU64(const std::string& s, std::uint64_t* out)
{
    // strtoull accepts a minus sign and wraps, so "-1" would become 18446744073709551615.
    if (s.empty() || s[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *out = v;
    return true;
}

} // namespace

// The defaults and limits in this text are typed by hand: a change to SimMarket's constants, the
// config defaults or the ranges in ParseSimOptions has to be repeated here.
std::string SimUsage()
{
    return "usage: quote-sim [options]\n"
           "  --port1 N             first server port (default 80; 0 picks a free port)\n"
           "  --port2 N             second server port (default 12584, 14850 with --market china)\n"
           "  --market taiwan|china which market and script (Big5 or GB2312); --china is short for china\n"
           "  --seed N              seed of the synthetic market (default 1)\n"
           "  --stocks N            number of stocks, 1 to 2000 (default 40)\n"
           "  --account NAME:PASS   an account that is granted; repeatable; the first one replaces demo:demo\n"
           "  --newest-version V    version announced after a login (default 1.17)\n"
           "  --exit-after S        stop after S seconds (default: run until stopped)\n"
           "  --verbose             print the name of every request (never its text)\n"
           "  --play MS             every MS milliseconds update the last two day bars of the pages asked for\n"
           "  --day-bars N          bars of a day page, 2 to 400 (default 120)\n"
           "faults:\n"
           "  --fault-types T,T     the frame faults below hit only these reply types (default all)\n"
           "  --split N             send a reply's header alone and its payload in N writes\n"
           "  --garbage N           N bytes that are not a start byte before every reply\n"
           "  --bad-length N        a bare header of length N (0, or 60000 and above) before every reply\n"
           "  --corrupt-zlib        compressed payloads that do not inflate\n"
           "  --stall MS            send half a payload and the rest MS milliseconds later\n"
           "  --silent-keepalive    do not answer keep-alives\n"
           "  --disconnect-after N  close a connection after N requests\n"
           "  --redirect A.B.C.D:P  the first server answers a login with a redirect there\n"
           "  --refuse-all          refuse every login\n"
           "  --keep-open-after-refusal  keep the connection after a refusal (default: close it)\n"
           "  --corrupt RATE        mutate this share (0..1) of reply payloads and inject frames of random\n"
           "                        types at the same rate; never the keep-alive answer; repeatable by --seed\n";
}

// args must not hold the program name, since parsing starts at index 0 and anything unknown is an
// error. Options are collected in a local and moved to *out at the very end, so a failed parse
// leaves *out as it was.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* out, std::string* error)
{
    SimOptions o;
    bool accountGiven = false;
    QuoteSimFaults& f = o.config.faults;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i on here makes the loop skip the value. Whatever follows is taken, even another
        // option: "--market --china" fails because "--china" is not a market name. The reference a
        // stays on the option itself, so messages still name it.
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *v = args[++i];
            return true;
        };
        auto number = [&](long lo, long hi, long* n) {
            std::string v;
            // No message is set here, because value has already written one.
            if (!value(&v))
                return false;
            if (!ToInt(v, lo, hi, n)) {
                *error = "bad value for " + a + ": " + v;
                return false;
            }
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still fails the
            // whole parse.
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--port1" || a == "--port2") {
            if (!number(0, 65535, &n))
                return false;
            (a == "--port1" ? o.port1 : o.port2) = static_cast<int>(n);
        } else if (a == "--market") {
            if (!value(&v))
                return false;
            if (v == "taiwan")
                o.config.market = SimMarketKind::Taiwan;
            else if (v == "china")
                o.config.market = SimMarketKind::China;
            else {
                *error = "--market takes taiwan or china";
                return false;
            }
        } else if (a == "--china") {
            o.config.market = SimMarketKind::China;
        } else if (a == "--taiwan") {
            o.config.market = SimMarketKind::Taiwan;
        } else if (a == "--seed") {
            if (!value(&v))
                return false;
            // Read apart from number, whose long limits could not cover the full 64-bit seed
            // range.
            if (!ToU64(v, &o.config.seed)) {
                *error = "bad value for --seed: " + v;
                return false;
            }
        } else if (a == "--stocks") {
            // The same limits as the clamp in SimMarket's constructor, so an accepted count is
            // used unchanged.
            if (!number(1, SimMarket::kMaxStocks, &n))
                return false;
            o.config.stockCount = static_cast<int>(n);
        } else if (a == "--account") {
            if (!value(&v))
                return false;
            // The first colon splits, so a password may contain colons or be empty: "demo:a:b"
            // gives demo and a:b. A name may not be empty.
            const std::size_t colon = v.find(':');
            if (colon == std::string::npos || colon == 0) {
                *error = "--account takes NAME:PASSWORD";
                return false;
            }
            // Only the first --account drops the built-in account; later ones are added to the
            // list.
            if (!accountGiven)
                o.config.accounts.clear();
            accountGiven = true;
            o.config.accounts.push_back({v.substr(0, colon), v.substr(colon + 1)});
        } else if (a == "--newest-version") {
            if (!value(&o.config.newestVersion))
                return false;
        } else if (a == "--exit-after") {
            // Seven days are 604800 seconds, which still fits a 32-bit int when counted in
            // milliseconds (604800000).
            if (!number(1, 7 * 24 * 3600, &n))
                return false;
            o.exitAfterSeconds = static_cast<int>(n);
        } else if (a == "--play") {
            if (!number(10, 3600000, &n))
                return false;
            o.config.playIntervalMs = static_cast<int>(n);
        } else if (a == "--day-bars") {
            // Two is the smallest page with a real bar, because DayBars makes the last bar the
            // prediction.
            if (!number(2, SimMarket::kMaxDayBars, &n))
                return false;
            o.config.dayBars = static_cast<int>(n);
        } else if (a == "--fault-types") {
            if (!value(&v))
                return false;
            std::size_t pos = 0;
            // The test is <= so that a trailing comma is refused: for "3," the second pass starts
            // at position 2, the size, and ToInt rejects the empty piece. For "3,5" the position
            // goes 0, 2, 4 and the loop ends.
            while (pos <= v.size()) {
                std::size_t end = v.find(',', pos);
                if (end == std::string::npos)
                    end = v.size();
                long t = 0;
                if (!ToInt(v.substr(pos, end - pos), 0, 255, &t)) {
                    *error = "bad reply type in --fault-types: " + v;
                    return false;
                }
                f.faultTypes.push_back(static_cast<int>(t));
                pos = end + 1;
            }
        } else if (a == "--split") {
            if (!number(1, 1000, &n))
                return false;
            f.splitPieces = static_cast<int>(n);
        } else if (a == "--garbage") {
            if (!number(1, 10000, &n))
                return false;
            f.garbageBytes = static_cast<int>(n);
        } else if (a == "--bad-length") {
            if (!number(0, 65535, &n))
                return false;
            // Zero is a real setting here, since the fault is off at -1; lengths 1 to 59999 are
            // refused.
            if (n != 0 && n < 60000) {
                *error = "--bad-length takes 0 or 60000..65535 (a length the client must drop)";
                return false;
            }
            f.badLengthHeader = static_cast<int>(n);
        } else if (a == "--corrupt-zlib") {
            f.corruptZlib = true;
        } else if (a == "--stall") {
            if (!number(1, 600000, &n))
                return false;
            // Both fields belong together: with the flag alone and stallMs at 0, held payloads
            // would wait for ReleaseStalled. The minimum of 1 above rules that out.
            f.stallPayloads = true;
            f.stallMs = static_cast<int>(n);
        } else if (a == "--silent-keepalive") {
            f.silentKeepAlive = true;
        } else if (a == "--disconnect-after") {
            if (!number(1, 1000000, &n))
                return false;
            f.disconnectAfterRequests = static_cast<int>(n);
        } else if (a == "--redirect") {
            // Kept beside the config, not in faults.redirectOnLogin, because it is meant for the
            // first server only. The text is not checked here.
            if (!value(&o.redirectFirst))
                return false;
        } else if (a == "--refuse-all") {
            f.refuseAll = true;
        } else if (a == "--keep-open-after-refusal") {
            f.keepOpenAfterRefusal = true;
        } else if (a == "--corrupt") {
            if (!value(&v))
                return false;
            // The same reading under any locale.
            double rate = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), rate);
            // from_chars must consume the whole text and takes no leading space or plus sign, so
            // "+0.5" fails. The range test is written as a negation so that "nan", which
            // from_chars can read, is refused too.
            if (ec != std::errc() || end != v.data() + v.size() || !(rate >= 0 && rate <= 1)) {
                *error = "--corrupt takes a rate from 0 to 1: " + v;
                return false;
            }
            f.corruptRate = rate;
        } else {
            *error = "unknown option: " + a;
            return false;
        }
    }
    // A given port is 0 to 65535, so a negative one means --port2 was absent, while 0 still asks
    // for a free port. Choosing the default after the loop lets --market or --china come in any
    // position.
    if (o.port2 < 0)
        o.port2 = o.config.market == SimMarketKind::China ? kSimSecondPortChina : kSimSecondPortTaiwan;
    *out = std::move(o);
    return true;
}
