#pragma once
// Command line of the quote-sim program.
#include "tools/quote-sim/QuoteSimServer.h"

#include <string>
#include <vector>

// The client's ports for the two servers: the first on 80, the second on
// 12584 (Taiwan) or 14850 (China).
inline constexpr int kSimFirstPort = 80;
inline constexpr int kSimSecondPortTaiwan = 12584;
inline constexpr int kSimSecondPortChina = 14850;

struct SimOptions {
    int port1 = kSimFirstPort;
    int port2 = -1; // -1: the market's second port
    QuoteSimConfig config;
    // Faults of the first server only: where it redirects a login.
    std::string redirectFirst;
    int exitAfterSeconds = 0; // 0: run until stopped
    bool verbose = false; // one line per request: its name only, never its text
    bool help = false;
};

// False with a message for an unknown option or a bad value.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* out, std::string* error);

std::string SimUsage();
