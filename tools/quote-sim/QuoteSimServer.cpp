/*
 * Plays the server side of the quote protocol on a loopback TCP port, with one Connection per
 * client. Bytes read in OnReadable become requests, Handle picks the answer, and Queue, QueueFrame
 * and QueueRaw turn it into scrambled chunks that Pump writes in order. The faults in config_ act
 * along that path by damaging, splitting, delaying or holding frames. A connection that ends is
 * marked dead by Retire and erased later by Reap, so loops over connections_ and code holding a
 * Connection reference survive a disconnect in mid-call. Sockets and timers need a running Qt
 * event loop.
 */
#include "tools/quote-sim/QuoteSimServer.h"

#include "tools/quote-sim/ListPayloads.h"
#include "tools/quote-sim/MinutePayloads.h"
#include "tools/quote-sim/PagePayloads2.h"
#include "tools/quote-sim/PagePayloads.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace {

// Output held for a client that does not read is capped; beyond it frames are
// dropped rather than grown without bound.
constexpr std::size_t kMaxQueuedBytes = 8u << 20;
// Bytes Qt buffers from one client before the kernel holds the rest.
constexpr qint64 kReadBufferSize = 1 << 16;
// The most user stock codes an account keeps, as the client's slots.
constexpr std::size_t kUserSlots = 20;
// Day pages a connection keeps updated while the market plays: one per stock window.
constexpr std::size_t kPlayedPages = 5;
// The after-close and realtime words of request 36 travel as Big5 in every mode.
const std::string kAfterCloseWord = "\xBD\x4C\xAB\xE1"; // 盤後
const std::string kRealtimeWord = "\xA7\x59\xAE\xC9";   // 即時
// Any non-empty payload answers a keep-alive; its content is not read.
const std::string kKeepAliveAnswer = "OK";

} // namespace

// One client's state. It lives on the heap behind a unique_ptr, so the raw pointers captured by
// the signal handlers stay valid when connections_ grows.
struct QuoteSimServer::Connection {
    struct Chunk {
        std::string bytes; // already scrambled
        int delayMs = 0;
        // A held chunk blocks those behind it until ReleaseStalled is called or stallMs runs out.
        bool held = false;
        bool close = false;
    };

    int id = 0;
    QTcpSocket* socket = nullptr;
    QTimer* timer = nullptr; // paces delayed and held chunks; a child of the socket
    SimRequestDecoder decoder;
    std::deque<Chunk> out;
    // Sum of the byte sizes in out, checked against kMaxQueuedBytes; code that removes chunks must
    // keep it in step.
    std::size_t queuedBytes = 0;
    int requests = 0;
    bool loggedIn = false;
    // Set when Pump reaches the close chunk, not when the close is queued; from then on nothing
    // more is queued or handled.
    bool closing = false;
    // Set by Retire together with socket = nullptr, so test it before touching the socket.
    bool dead = false;
    std::string account;
    // The day pages it asked for, newest last, each with the count of updates
    // sent: update k of a page is step k of its stock, however the timer ran.
    std::vector<std::pair<std::string, int>> dayPages;
};

// The later members are built from config_, so it must be declared before them in the class. The
// garbage generator gets a seed of its own, which keeps its draws apart from those of corrupt_.
QuoteSimServer::QuoteSimServer(QuoteSimConfig config)
    : config_(std::move(config)),
      market_(config_.market, config_.seed, config_.stockCount),
      server_(std::make_unique<QTcpServer>()),
      garbage_(config_.seed ^ 0x6A5B4C3D2E1Full),
      corrupt_(config_.seed)
{
    // This bounds only the connections waiting to be fetched; the limit on open ones is enforced
    // in OnNewConnection, which counts and aborts the surplus.
    server_->setMaxPendingConnections(config_.maxConnections + 2);
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { OnNewConnection(); });
}

QuoteSimServer::~QuoteSimServer()
{
    for (auto& c : connections_) {
        if (!c->socket)
            continue;
        // Signals are cut before abort(), which would otherwise emit disconnected and run Retire
        // on a half-destroyed server.
        QObject::disconnect(c->socket, nullptr, nullptr, nullptr);
        c->timer->stop();
        QObject::disconnect(c->timer, nullptr, nullptr, nullptr);
        c->socket->abort();
        // Deletes the timer too, as the socket's child. The sockets go before server_, which is
        // their QObject parent.
        delete c->socket;
        c->socket = nullptr;
    }
    connections_.clear();
    server_.reset();
}

bool QuoteSimServer::Listen(std::uint16_t port)
{
    // A repeated call succeeds without changing the port or restarting the timers.
    if (server_->isListening())
        return true;
    // Port 0 lets the system choose a free port, which Port() then reports.
    if (!server_->listen(QHostAddress(QHostAddress::LocalHost), port))
        return false;
    if (config_.lifetimeMs > 0)
        QTimer::singleShot(config_.lifetimeMs, server_.get(), [this] { Close(); });
    if (config_.playIntervalMs > 0) {
        // The timer outlives Close, so listening again restarts it instead of connecting Play a
        // second time.
        if (!play_) {
            play_ = new QTimer(server_.get());
            QObject::connect(play_, &QTimer::timeout, server_.get(), [this] { Play(); });
        }
        play_->start(config_.playIntervalMs);
    }
    return true;
}

std::uint16_t QuoteSimServer::Port() const { return server_->isListening() ? server_->serverPort() : 0; }

bool QuoteSimServer::IsListening() const { return server_->isListening(); }

std::string QuoteSimServer::ListenAddress() const
{
    return server_->isListening() ? server_->serverAddress().toString().toStdString() : std::string();
}

void QuoteSimServer::Close()
{
    server_->close();
    if (play_)
        play_->stop();
    for (auto& c : connections_) {
        if (c->dead)
            continue;
        c->out.clear();
        // abort() drops unsent data and can emit disconnected, which already runs Retire; the call
        // below then finds the connection dead and returns.
        c->socket->abort();
        Retire(*c);
    }
}

std::vector<std::string> QuoteSimServer::RequestNames(int connection) const
{
    std::vector<std::string> names;
    // Ids start at 1, which leaves 0 free to mean every connection.
    for (const QuoteSimRecord& r : records_)
        if (connection == 0 || r.connection == connection)
            names.push_back(SimRequestName(r.request));
    return names;
}

void QuoteSimServer::ClearRequests()
{
    records_.clear();
    droppedRecords_ = 0;
}

// Connections that are retired but not yet reaped are left out; closing ones still count against
// maxConnections.
int QuoteSimServer::OpenConnections() const
{
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [](const auto& c) { return !c->dead; }));
}

// Unlike UserList, a lookup here creates no entry, so an account that has not logged in gives an
// empty list.
std::vector<std::string> QuoteSimServer::UserCodes(const std::string& account) const
{
    for (const auto& [name, codes] : *userLists_)
        if (name == account)
            return codes;
    return {};
}

std::vector<std::string>& QuoteSimServer::UserList(const std::string& account)
{
    for (auto& [name, codes] : *userLists_)
        if (name == account)
            return codes;
    // The first use of an account stores the configured codes, or the first three stocks of the
    // market when none are configured. A list the client has emptied is found above and stays
    // empty.
    std::vector<std::string> codes = config_.initialUserCodes;
    if (codes.empty())
        for (std::size_t i = 0; i < market_.Stocks().size() && i < 3; ++i)
            codes.push_back(market_.Stocks()[i].code);
    userLists_->emplace_back(account, std::move(codes));
    return userLists_->back().second;
}

void QuoteSimServer::OnNewConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is drained.
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        if (OpenConnections() >= config_.maxConnections) {
            ++rejected_;
            s->abort();
            s->deleteLater();
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->id = ++accepted_;
        c->socket = s;
        c->timer = new QTimer(s);
        c->timer->setSingleShot(true);
        s->setReadBufferSize(kReadBufferSize);
        // The handlers below use the socket as their context, so they end with it; Retire also
        // disconnects them before Reap frees the object.
        Connection* raw = c.get();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, raw] { OnReadable(*raw); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, raw] { Retire(*raw); });
        QObject::connect(c->timer, &QTimer::timeout, s, [this, raw] {
            // The timeout opens the gate of the front chunk, and Pump then sends it. The queue can
            // be empty here if it was cleared while the timer ran.
            if (!raw->out.empty()) {
                if (raw->out.front().held)
                    raw->out.front().held = false;
                else
                    raw->out.front().delayMs = 0;
            }
            Pump(*raw);
        });
        connections_.push_back(std::move(c));
        // Bytes may already be waiting.
        if (s->bytesAvailable() > 0)
            OnReadable(*raw);
    }
}

void QuoteSimServer::OnReadable(Connection& c)
{
    if (c.dead)
        return;
    const QByteArray data = c.socket->readAll();
    std::vector<SimRequest> got;
    // The decoder's count is a running total, so only the growth during this call is added.
    const std::size_t before = c.decoder.SkippedBytes();
    c.decoder.Feed(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()), got);
    skippedBytes_ += c.decoder.SkippedBytes() - before;
    for (const SimRequest& r : got) {
        // One read can hold several requests; an earlier one may have ended the connection, and
        // the rest are then ignored.
        if (c.dead || c.closing)
            break;
        QuoteSimRecord rec{c.id, r};
        if (records_.size() < config_.maxRecorded)
            records_.push_back(rec);
        else
            ++droppedRecords_;
        ++c.requests;
        Handle(c, r);
        // The hook runs after Handle, so the answers to this request have already been queued or
        // written.
        if (hook_)
            hook_(rec);
        // The close is queued behind the answers, so the last request counted still gets its
        // reply. Hellos and keep-alives count as requests too.
        if (!c.dead && !c.closing && config_.faults.disconnectAfterRequests > 0 &&
            c.requests >= config_.faults.disconnectAfterRequests)
            QueueClose(c);
    }
}

void QuoteSimServer::Handle(Connection& c, const SimRequest& r)
{
    if (r.start == kSimHelloStart)
        return; // the hello needs no answer
    if (r.command == kCmdKeepAlive) {
        if (!config_.faults.silentKeepAlive)
            Queue(c, kReplyKeepAlive, kKeepAliveAnswer);
        return;
    }
    if (r.command == kCmdLogin) {
        HandleLogin(c, r);
        return;
    }
    // Nothing but keep-alives and the login is served before a granted login.
    if (!c.loggedIn)
        return;
    switch (r.command) {
    case kCmdAllStock:
        Queue(c, kReplyStockList, SimAllStockPayload(market_));
        if (config_.pushDayEnergy)
            Queue(c, kReplyDayEnergy, SimDayEnergyPayload(market_));
        // The trend packet, too, comes without a request.
        if (config_.pushTrend)
            Queue(c, kReplyWeightIndex, SimWeightPayload(market_));
        break;
    case kCmdBuySell: Queue(c, kReplyBuySell, SimBuySellPayload(market_)); break;
    case kCmdGainMoney: Queue(c, kReplyGainMoney, SimGainMoneyPayload(market_)); break;
    case kCmdGainPercent: Queue(c, kReplyGainPercent, SimGainPercentPayload(market_)); break;
    case kCmdRealEnergy: Queue(c, kReplyRealEnergy, SimRealEnergyPayload(market_)); break;
    case kCmdPickStock:
        // The after-close word wins if both are present, and a text with neither gets no answer.
        if (r.text.find(kAfterCloseWord) != std::string::npos)
            Queue(c, kReplyPickStock, SimPickPayload(market_, false));
        else if (r.text.find(kRealtimeWord) != std::string::npos)
            Queue(c, kReplyPickStock, SimPickPayload(market_, true));
        break;
    case kCmdUserStocks: {
        // "c1;c2;...;" or ";" for none: the server keeps it for the next login.
        std::vector<std::string> codes;
        std::size_t pos = 0;
        while (pos < r.text.size() && codes.size() < kUserSlots) {
            std::size_t end = r.text.find(';', pos);
            if (end == std::string::npos)
                end = r.text.size();
            // Empty tokens are skipped: "A;;B;" gives A and B, and ";" gives an empty list. Codes
            // are stored unchecked, duplicates included.
            if (end > pos)
                codes.push_back(r.text.substr(pos, end - pos));
            pos = end + 1;
        }
        // Replaces the whole list; codes missing from the request are forgotten.
        UserList(c.account) = std::move(codes);
        break;
    }
    case kCmdDayData: HandlePage(c, r); break;
    case kCmdMinuteData:
        // "code;window;minutes;": the bars (16 or 17), then their comments and storage figures (18 or 19).
        for (const auto& [type, payload] : SimMinuteReplies(market_, r.text))
            Queue(c, type, payload);
        break;
    case kCmdStockMsg: QueueIfAny(c, kReplyStockMsg, SimStockMsgPayload(market_, r.text)); break;
    case kCmdTick: QueueIfAny(c, kReplyTick, SimTickPayload(market_, r.text)); break;
    case kCmdQuote: QueueIfAny(c, kReplyQuote, SimQuotePayload(market_, r.text)); break;
    default: break; // a clear needs no answer
    }
}

void QuoteSimServer::HandleLogin(Connection& c, const SimRequest& r)
{
    // "name,password", or "kaLVname,password" for the second customer group.
    std::string text = r.text;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (text.rfind("kaLV", 0) == 0)
        text.erase(0, 4);
    const std::size_t comma = text.find(',');
    const std::string name = text.substr(0, comma);
    // Only the first comma splits: "u1,a,b" is the name u1 with the password "a,b". A text without
    // a comma becomes the name alone and is refused below.
    const std::string password = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    c.account = name;

    const QuoteSimFaults& f = config_.faults;
    // The redirect comes before the account check, so such a login counts as neither granted nor
    // refused.
    if (!f.redirectOnLogin.empty()) {
        Queue(c, kReplyRedirect, f.redirectOnLogin);
        return;
    }
    const bool known = comma != std::string::npos && !f.refuseAll &&
                       std::any_of(config_.accounts.begin(), config_.accounts.end(), [&](const QuoteSimAccount& a) {
                           return a.name == name && a.password == password;
                       });
    if (known) {
        ++granted_;
        c.loggedIn = true;
        // UserList creates the account's list on its first login, so the tail carries the starting
        // codes.
        Queue(c, kReplyLogin, market_.PermissionWord() + ";" + SimLoginTail(config_.newestVersion, UserList(name)));
    } else {
        ++refused_;
        c.loggedIn = false;
        Queue(c, kReplyLogin, market_.RefusalText());
        // The close follows the refusal in the queue, so the client receives the text first. Kept
        // open, the connection can try another login.
        if (!f.keepOpenAfterRefusal)
            QueueClose(c);
    }
}

void QuoteSimServer::HandlePage(Connection& c, const SimRequest& r)
{
    // "code;window;": the reply carries the code, not the window.
    const std::string code = r.text.substr(0, r.text.find(';'));
    const std::string day = SimDayDataPayload(market_, code, config_.dayBars);
    // An unknown code gets no reply and is not added to the pages that Play updates.
    if (day.empty())
        return;
    // The profit record draws the chart, so it follows the bars and their
    // energy records: the first drawing shows the energy and storage bands.
    Queue(c, kReplyDayData, day);
    Queue(c, kReplyFlow, SimFlowPayload(market_, code, config_.dayBars));
    Queue(c, kReplyProfit, SimProfitPayload(market_, code));
    auto& pages = c.dayPages;
    // A page asked for again moves to the newest place and restarts its count at 0, matching the
    // fresh bars just sent.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const auto& p) { return p.first == code; }),
                pages.end());
    pages.emplace_back(code, 0);
    // With A to E kept, asking for F drops A, the page requested longest ago.
    if (pages.size() > kPlayedPages)
        pages.erase(pages.begin());
}

void QuoteSimServer::Play()
{
    for (auto& c : connections_) {
        if (c->dead || c->closing || !c->loggedIn)
            continue;
        // The count is raised before use, so the first update is step 1. dayBars must match the
        // value used in HandlePage, since the update describes the newest bars of that same
        // series.
        for (auto& [code, step] : c->dayPages)
            Queue(*c, kReplyDayUpdate, SimDayUpdatePayload(market_, code, ++step, config_.dayBars));
    }
}

bool QuoteSimServer::FaultApplies(int type) const
{
    const auto& t = config_.faults.faultTypes;
    // An empty list means the faults apply to every reply type.
    return t.empty() || std::find(t.begin(), t.end(), type) != t.end();
}

std::string QuoteSimServer::Garbage(int n)
{
    std::string g;
    for (int i = 0; i < n; ++i) {
        std::uint8_t b = static_cast<std::uint8_t>(garbage_.Next());
        // The test is on the unscrambled byte, as QueueRaw scrambles the garbage like the rest of
        // the stream.
        if (b == kSimReplyStart)
            b = 0; // never a start byte, or the client would take it for a frame
        g.push_back(static_cast<char>(b));
    }
    return g;
}

void QuoteSimServer::Queue(Connection& c, int type, const std::string& payload)
{
    if (c.dead || c.closing)
        return;
    const double rate = config_.faults.corruptRate;
    std::string mutated;
    const std::string* out = &payload;
    // Keep-alive answers are exempt from random corruption, though the fixed faults in QueueFrame
    // can still reach them.
    if (rate > 0 && type != kReplyKeepAlive) {
        // The injected frame is an extra one ahead of the real reply. The second roll is separate,
        // so one reply can be preceded by an injection and be mutated as well.
        if (corrupt_.Roll(rate))
            QueueFrame(c, corrupt_.InjectedType(), corrupt_.InjectedPayload(payload, kSimMaxInflated));
        if (corrupt_.Roll(rate)) {
            mutated = payload;
            // The size limit depends on the type: a plain payload travels as it is and must fit
            // the reply length, while others are compressed afterwards and are bounded by their
            // inflated size.
            corrupt_.Mutate(mutated, SimIsPlainType(type) ? kSimMaxReplyLength : kSimMaxInflated);
            out = &mutated;
        }
    }
    QueueFrame(c, type, *out);
    Pump(c);
}

void QuoteSimServer::QueueFrame(Connection& c, int type, const std::string& payload)
{
    // Plain types skip compression, so an empty plain payload leaves nothing to frame and is
    // dropped below. That check also makes wire[0] valid.
    std::string wire = SimIsPlainType(type) ? payload : SimCompress(payload);
    if (wire.empty() || wire.size() > kSimMaxReplyLength)
        return; // cannot be framed; SendFrameBytes sends such frames on purpose
    const QuoteSimFaults& f = config_.faults;
    const bool applies = FaultApplies(type);
    if (applies && f.corruptZlib && !SimIsPlainType(type))
        wire[0] = 0; // compression method 0: zlib refuses the stream
    if (applies && f.garbageBytes > 0)
        QueueRaw(c, Garbage(f.garbageBytes));
    // An extra header with the wrong length goes out before the real frame. A length of 0 is a
    // usable setting; negative turns the fault off.
    if (applies && f.badLengthHeader >= 0)
        QueueRaw(c, SimReplyHeader(type, static_cast<std::size_t>(f.badLengthHeader)));
    const std::string header = SimReplyHeader(type, wire.size());
    if (applies && f.stallPayloads) {
        // For a 5-byte wire, 2 bytes leave with the header and 3 are held; for a single byte, the
        // header leaves alone. A stall takes precedence over splitting.
        const std::size_t half = wire.size() / 2;
        QueueRaw(c, header + wire.substr(0, half));
        QueueRaw(c, wire.substr(half), 0, true);
    } else if (applies && f.splitPieces > 0) {
        QueueRaw(c, header);
        const std::size_t pieces = std::min<std::size_t>(static_cast<std::size_t>(f.splitPieces), wire.size());
        // Rounded up so the steps cover the wire: 10 bytes in 4 pieces give a step of 3 and pieces
        // of 3, 3, 3 and 1. With 9 bytes only three pieces result, so splitPieces is an upper
        // limit.
        const std::size_t step = (wire.size() + pieces - 1) / pieces;
        // The delay is at least 1 ms so that each piece waits for the timer and gets its own
        // write.
        for (std::size_t pos = 0; pos < wire.size(); pos += step)
            QueueRaw(c, wire.substr(pos, step), std::max(f.splitDelayMs, 1));
    } else {
        QueueRaw(c, header + wire);
    }
}

void QuoteSimServer::QueueRaw(Connection& c, std::string unscrambled, int delayMs, bool held)
{
    // A chunk that would pass the cap is dropped whole; one that fills it exactly is still
    // accepted.
    if (c.dead || c.closing || c.queuedBytes + unscrambled.size() > kMaxQueuedBytes)
        return;
    // Scrambling happens here, once per chunk, so callers pass plain bytes and Pump writes them
    // unchanged.
    SimScrambleReply(unscrambled);
    c.queuedBytes += unscrambled.size();
    Connection::Chunk k;
    k.bytes = std::move(unscrambled);
    k.delayMs = delayMs;
    k.held = held;
    c.out.push_back(std::move(k));
}

// The close takes its place in the queue, so delayed or held chunks ahead of it put it off.
void QuoteSimServer::QueueClose(Connection& c)
{
    if (c.dead || c.closing)
        return;
    Connection::Chunk k;
    k.close = true;
    c.out.push_back(std::move(k));
    Pump(c);
}

// Sends from the front until the queue is empty or a chunk must wait. Calling it again at any time
// is harmless, so each function that queues can simply call it afterwards.
void QuoteSimServer::Pump(Connection& c)
{
    while (!c.dead && !c.out.empty()) {
        Connection::Chunk& k = c.out.front();
        if (k.held) {
            // With stallMs at 0 no timer starts, and only ReleaseStalled lets the chunk go.
            if (config_.faults.stallMs > 0 && !c.timer->isActive())
                c.timer->start(config_.faults.stallMs);
            return;
        }
        if (k.delayMs > 0) {
            // A countdown already running is left alone; restarting it on each new reply could put
            // the chunk off indefinitely.
            if (!c.timer->isActive())
                c.timer->start(k.delayMs);
            return;
        }
        if (k.close) {
            // Whatever was queued behind the close is discarded.
            c.out.clear();
            c.queuedBytes = 0;
            // Set before disconnectFromHost, which may emit disconnected at once and run Retire
            // within this call.
            c.closing = true;
            c.socket->disconnectFromHost(); // writes what is pending, then closes
            return;
        }
        // The bytes are moved out and the chunk is popped before the write, since k refers into
        // the queue and a disconnect during write or flush clears it. The loop condition then sees
        // dead.
        const std::string bytes = std::move(k.bytes);
        c.out.pop_front();
        c.queuedBytes -= bytes.size();
        c.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        c.socket->flush();
        ++writes_;
    }
}

void QuoteSimServer::Retire(Connection& c)
{
    // Several paths can end the same connection, so a second call does nothing.
    if (c.dead)
        return;
    c.dead = true;
    c.out.clear();
    c.queuedBytes = 0;
    c.timer->stop();
    QObject::disconnect(c.timer, nullptr, nullptr, nullptr);
    QObject::disconnect(c.socket, nullptr, nullptr, nullptr);
    // Retire may be running inside one of this socket's own signals, so deletion waits for the
    // event loop; the timer goes with it.
    c.socket->deleteLater();
    c.socket = nullptr;
    // One pass serves all connections retired before it runs.
    if (!reapQueued_) {
        reapQueued_ = true;
        QTimer::singleShot(0, server_.get(), [this] { Reap(); });
    }
}

void QuoteSimServer::Reap()
{
    reapQueued_ = false;
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(), [](const auto& c) { return c->dead; }),
                       connections_.end());
}

// Reaches clients that have not logged in as well; Queue skips the dead and closing ones.
void QuoteSimServer::SendReply(int type, const std::string& payload)
{
    for (auto& c : connections_)
        Queue(*c, type, payload);
}

// Bypasses QueueFrame, so the caller supplies the header and neither compression nor the
// configured faults apply. Scrambling and the byte cap still do.
void QuoteSimServer::SendFrameBytes(const std::string& unscrambled)
{
    for (auto& c : connections_) {
        QueueRaw(*c, unscrambled);
        Pump(*c);
    }
}

void QuoteSimServer::SendRedirect(const std::string& target) { SendReply(kReplyRedirect, target); }

void QuoteSimServer::SendServerMessage(const std::string& text, bool line)
{
    SendReply(line ? kReplyServerLine : kReplyServerText, text);
}

void QuoteSimServer::ReleaseStalled()
{
    for (auto& c : connections_) {
        if (c->dead)
            continue;
        for (auto& k : c->out)
            k.held = false;
        // A timer running for a front chunk without a delay was counting the stall. Left running,
        // it could fire later and cancel the delay of a chunk that has since reached the front; a
        // timer pacing a real delay is kept.
        if (c->timer->isActive() && !c->out.empty() && c->out.front().delayMs == 0)
            c->timer->stop();
        Pump(*c);
    }
}

void QuoteSimServer::DisconnectAll()
{
    for (auto& c : connections_) {
        if (c->dead || c->closing)
            continue;
        // With the queue emptied, the close is the only chunk and takes effect at once. Bytes
        // already handed to the socket are still written, unlike in Close.
        c->out.clear();
        c->queuedBytes = 0;
        QueueClose(*c);
    }
}
