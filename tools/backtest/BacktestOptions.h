#pragma once
// The arguments of the back-test tool, read without running it.
#include <string>

struct BacktestOptions {
    int method = 0;
    bool china = false;
    // Worked out from the code as the decision-record page does; --futures
    // only confirms it.
    bool futures = false;
    std::string code; // the file's name unless --code gives it
    std::string path;
};

// The usage line of the tool.
extern const char* const BACKTEST_USAGE;

// Reads argv[1..argc-1]. False with the text for the user in error when the
// arguments are not usable: a usage error, a code longer than 15 characters,
// or --futures with a code that is no index future.
bool ParseBacktestOptions(int argc, const char* const* argv, BacktestOptions& out, std::string* error);
