#pragma once
// A local quote server for tests and demos: it listens on 127.0.0.1 only,
// decodes and records every request, answers keep-alives, grants the login of
// its configured accounts, serves the lists and the day page from a seeded
// synthetic market, and injects faults on request.
//
// Everything runs on the thread's Qt event loop: no threads, no busy loops.
// Every queue and record is bounded, and the server stops when it is
// destroyed, when Close() is called, or when its lifetime runs out.
#include "tools/quote-sim/SimCorrupt.h"
#include "tools/quote-sim/SimMarket.h"
#include "tools/quote-sim/SimWire.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct QuoteSimAccount {
    std::string name;
    std::string password;
};

// Faults applied to the reply frames of every connection. The per-frame
// faults (split, garbage, bad length, corrupt zlib, stall) apply to the reply
// types in faultTypes, or to every type when it is empty.
struct QuoteSimFaults {
    std::vector<int> faultTypes;
    int splitPieces = 0;        // > 0: header alone, then the payload in this many writes
    int splitDelayMs = 5;       // pause between the pieces of a split frame
    int garbageBytes = 0;       // bytes that are never a start byte, before every frame
    int badLengthHeader = -1;   // 0 or >= 60000: a bare header with that length before every frame
    bool corruptZlib = false;   // compressed payloads that do not inflate
    bool stallPayloads = false; // header and half the payload, the rest held back
    int stallMs = 0;            // > 0: release a held payload after this long (else ReleaseStalled)
    bool silentKeepAlive = false;       // no answer to keep-alives
    int disconnectAfterRequests = 0;    // > 0: close after that many requests on a connection
    std::string redirectOnLogin;        // non-empty: answer a login by redirecting there
    bool refuseAll = false;             // refuse every login
    bool keepOpenAfterRefusal = false;  // else the connection is closed after a refusal
    // 0..1: the share of replies whose payload is mutated (compressed ones
    // before compression, plain ones as sent), and the chance before each
    // reply of a made-up frame of a random type. The keep-alive answer is
    // never touched. Repeatable from the seed.
    double corruptRate = 0;
};

struct QuoteSimConfig {
    SimMarketKind market = SimMarketKind::Taiwan;
    std::uint64_t seed = 1;
    int stockCount = SimMarket::kDefaultStocks;
    std::vector<QuoteSimAccount> accounts{{"demo", "demo"}};
    std::string newestVersion = "1.17";
    // User stock codes of an account that has not sent a list of its own yet;
    // empty: the first three codes of the market.
    std::vector<std::string> initialUserCodes;
    bool pushDayEnergy = true; // reply 4 right after the all-stock list
    bool pushTrend = false;    // reply 13 after those (the program turns it on)
    int dayBars = SimMarket::kDefaultDayBars;
    int maxConnections = 8;          // further connections are closed at once
    std::size_t maxRecorded = 100000; // recorded requests kept; later ones are counted only
    int lifetimeMs = 0;               // > 0: stop by itself after this long
    // > 0: the market plays: every this many ms each logged-in connection gets
    // an update of the last two day bars (reply 105) for its day pages.
    int playIntervalMs = 0;
    QuoteSimFaults faults;
};

struct QuoteSimRecord {
    int connection = 0; // 1, 2, ... in accept order
    SimRequest request;
};

class QTcpServer;
class QTimer;

class QuoteSimServer {
public:
    explicit QuoteSimServer(QuoteSimConfig config = {});
    ~QuoteSimServer();
    QuoteSimServer(const QuoteSimServer&) = delete;
    QuoteSimServer& operator=(const QuoteSimServer&) = delete;

    // Listens on 127.0.0.1; port 0 picks a free port. False when it cannot.
    bool Listen(std::uint16_t port = 0);
    std::uint16_t Port() const;
    bool IsListening() const;
    // Stops listening and closes every connection.
    void Close();

    const QuoteSimConfig& Config() const { return config_; }
    const SimMarket& Market() const { return market_; }
    QuoteSimFaults& Faults() { return config_.faults; }
    void SetFaults(const QuoteSimFaults& faults) { config_.faults = faults; }
    void SetAccounts(std::vector<QuoteSimAccount> accounts) { config_.accounts = std::move(accounts); }

    // What the server has seen.
    const std::vector<QuoteSimRecord>& Requests() const { return records_; }
    // Short names of the recorded requests ("KA", "HELLO", "LOGIN", ...) of one
    // connection, or of all when connection is 0.
    std::vector<std::string> RequestNames(int connection = 0) const;
    std::size_t DroppedRecords() const { return droppedRecords_; }
    void ClearRequests();
    int ConnectionsAccepted() const { return accepted_; }
    int ConnectionsRejected() const { return rejected_; }
    int OpenConnections() const;
    int LoginsGranted() const { return granted_; }
    int LoginsRefused() const { return refused_; }
    std::size_t SkippedBytes() const { return skippedBytes_; }
    // Socket writes made so far: a split frame shows as several.
    std::size_t WritesMade() const { return writes_; }
    // The address it listens on: always the loopback address.
    std::string ListenAddress() const;
    // The user stock list the server keeps for an account (from request 25).
    std::vector<std::string> UserCodes(const std::string& account) const;
    // Keeps the user stock lists together with another server's, as the
    // service's servers share one account store.
    void ShareUserLists(QuoteSimServer& other) { userLists_ = other.userLists_; }

    // Scripted replies and faults on demand, to every open connection.
    void SendReply(int type, const std::string& payload);      // compressed where the type needs it
    void SendFrameBytes(const std::string& unscrambled);       // raw bytes, scrambled on the way out
    void SendRedirect(const std::string& target);              // reply 255 "d.d.d.d:port"
    void SendServerMessage(const std::string& text, bool line); // reply 240 (line) or 241 (text)
    void ReleaseStalled();
    void DisconnectAll();

    // Called after every decoded request, for tests that answer by script.
    void SetRequestHook(std::function<void(const QuoteSimRecord&)> hook) { hook_ = std::move(hook); }

    struct Connection;

private:
    void OnNewConnection();
    void OnReadable(Connection& c);
    void Handle(Connection& c, const SimRequest& r);
    void HandleLogin(Connection& c, const SimRequest& r);
    void HandlePage(Connection& c, const SimRequest& r);
    void Queue(Connection& c, int type, const std::string& payload);
    void QueueFrame(Connection& c, int type, const std::string& payload);
    // A page for a stock the market does not have gets no reply.
    void QueueIfAny(Connection& c, int type, const std::string& payload)
    {
        if (!payload.empty())
            Queue(c, type, payload);
    }
    void QueueRaw(Connection& c, std::string unscrambled, int delayMs = 0, bool held = false);
    void QueueClose(Connection& c);
    void Pump(Connection& c);
    void Retire(Connection& c);
    void Reap();
    void Play();
    bool FaultApplies(int type) const;
    std::string Garbage(int n);
    std::vector<std::string>& UserList(const std::string& account);

    QuoteSimConfig config_;
    SimMarket market_;
    std::unique_ptr<QTcpServer> server_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<QuoteSimRecord> records_;
    using UserLists = std::vector<std::pair<std::string, std::vector<std::string>>>;
    std::shared_ptr<UserLists> userLists_ = std::make_shared<UserLists>();
    std::function<void(const QuoteSimRecord&)> hook_;
    SimRandom garbage_;
    SimCorruptor corrupt_;
    std::size_t droppedRecords_ = 0;
    std::size_t skippedBytes_ = 0;
    std::size_t writes_ = 0;
    int accepted_ = 0;
    int rejected_ = 0;
    int granted_ = 0;
    int refused_ = 0;
    bool reapQueued_ = false;
    QTimer* play_ = nullptr; // a child of server_
};
