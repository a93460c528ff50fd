#include "link/ServerLink.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "link/ClientRead.h"
#include "link/LinkTexts.h"
#include "link/StockList.h"
#include "link/W_TCP_Client.h"
#include "platform/ClientSocket.h"
#include "platform/Numbers.h"
#include "store/CacheStore.h"
#include "store/CodeTables.h"

namespace {
// Local frame buffers: a request frame is at most the header and 255 text bytes.
constexpr int kFrameBuffer = 300;
// The user stock list is built in a larger scratch buffer before it is cut to fit.
constexpr int kUserStocksBuffer = 10000;
// The array returned by the host's UserStocks must have at least this many entries, as
// SendUserStocks reads them without another bound.
constexpr int kUserStockSlots = 20;
// A code is at most 15 characters; the server form can be one longer.
constexpr std::size_t kCodeMax = 16;

// The decimal point of a version is a point whatever LC_NUMERIC says.
double VersionNumber(const char* text) { return AtoF(text); }
} // namespace

ServerLink::ServerLink(ServerLinkHost& host, ClientSocketInterface& socket)
    : host_(host), socket_(socket), ReceiveRing(new RECEIVE_RING{}), MessageBuffer(new char[MESSAGE_BUFFER_SIZE]())
{
    std::snprintf(ownVersion_, sizeof ownVersion_, "%s", OWN_VERSION);
    timerConnect_.SetEnabled(false);
    timerConnect_.SetInterval(RECONNECT_FIRST_MS);
    timerConnect_.OnTimer = [this] { TimerConnectTimer(); };
    Pause = [](DWORD ms) { Sleep(ms); };
    socket_.OnConnecting = [this] { ClientSocketConnecting(); };
    socket_.OnConnect = [this] { ClientSocketConnect(); };
    socket_.OnDisconnect = [this] { ClientSocketDisconnect(); };
    socket_.OnError = [this](int& code) { ClientSocketError(code); };
}

ServerLink::~ServerLink()
{
    socket_.OnConnecting = nullptr;
    socket_.OnConnect = nullptr;
    socket_.OnDisconnect = nullptr;
    socket_.OnError = nullptr;
    timerConnect_.OnTimer = nullptr;
    timerConnect_.SetEnabled(false);
    reader_.reset();
}

void ServerLink::ShowLinkStatus(const BiText& text)
{
    host_.LinkStateChanged(Pick(TextRule::B, text));
}

void ServerLink::SuspendReader()
{
    if (reader_ && !reader_->Suspended())
        reader_->Suspend();
}

void ServerLink::ResumeReader()
{
    if (reader_ && reader_->Suspended())
        reader_->Resume();
}

// ---------------------------------------------------------------- requests

void ServerLink::SendPacket(char* frame, int length)
{
    if (ModeFlags.Offline)
        return;
    // This also catches a negative result of snprintf passed on by a builder.
    if (frame == nullptr || length < REQUEST_HEADER_BYTES)
        return;
    // A text the length byte cannot express would desynchronise every later
    // request on the server; the builders never make one, and none is sent.
    if (length - REQUEST_HEADER_BYTES > REQUEST_TEXT_MAX)
        return;
    // The length byte must be in place before scrambling, which covers the whole frame. The
    // builders leave a blank at index 2 for it. The frame is changed in place, so it has to be
    // built anew for another sending.
    frame[2] = char(std::uint8_t(length - REQUEST_HEADER_BYTES));
    ScrambleRequest(frame, std::size_t(length));

    // The retries are counted for the whole frame, not for each part. With 20 retries of 100 ms a
    // busy socket can hold the caller for about 2 seconds. Only -1 is retried; 0 or another
    // negative result ends the sending.
    int sent = 0, retries = 0;
    while (socket_.Connected() && sent < length) {
        const int r = socket_.SendBuf(frame + sent, length - sent);
        if (r > 0) {
            sent += r; // a partial send continues with the rest
            continue;
        }
        if (r != -1 || retries == SEND_RETRIES)
            break;
        ++retries;
        Pause(SEND_RETRY_PAUSE_MS);
    }
}

// The hello frame carries a two-byte length, low byte first, in the two blanks of the format.
// SendPacket would write a one-byte length, so the frame is scrambled and sent here, with a single
// SendBuf call and no retry.
void ServerLink::SendHello()
{
    char frame[32];
    const int n = std::snprintf(frame, sizeof frame, "%c%c  %s", HELLO_START, REQ_HELLO, HELLO_TEXT);
    const int textLength = n - HELLO_HEADER_BYTES;
    frame[2] = char(textLength & 0xFF);
    frame[3] = char((textLength >> 8) & 0xFF);
    ScrambleRequest(frame, std::size_t(n));
    if (socket_.Connected())
        socket_.SendBuf(frame, n);
}

void ServerLink::SendKeepAlive()
{
    char frame[kFrameBuffer];
    const int n = std::snprintf(frame, sizeof frame, "%c%c %s;", REQUEST_START, REQ_KEEP_ALIVE, ownVersion_);
    SendPacket(frame, n);

    if (--keepAlivesLeft_ > 0)
        return;
    if (socket_.Active()) {
        // The disconnect event re-arms TimerConnect; the count stays at 0 so the
        // next keep-alive starts a reconnection itself if none has come up.
        // The server has gone silent, it has not ended the connection: the
        // link has failed and is being retried.
        socketFailed_ = 1;
        socket_.Close();
        return;
    }
    keepAlivesLeft_ = KEEP_ALIVES_ALLOWED;
    if (loggedIn_) {
        SuspendReader();
        host_.ConnectDue();
    }
}

void ServerLink::SendLoginRequest(const char* name, const char* password)
{
    char frame[kFrameBuffer];
    const char* format = ModeFlags.SecondGroup ? "%c%c kaLV%s,%s" : "%c%c %s,%s";
    const int n = std::snprintf(frame, sizeof frame, format, REQUEST_START, REQ_LOGIN, name ? name : "",
                                password ? password : "");
    // snprintf returns the length it wanted to write, so a value of 300 or more means a truncated
    // frame. It is dropped, because a shortened password would still look like a complete request.
    if (n < 0 || n >= int(sizeof frame))
        return;
    SendPacket(frame, n);
}

void ServerLink::SendUserStocks()
{
    if (!loggedIn_)
        return;
    const STOCK_ENTRY* userSlots = host_.UserStocks();
    if (userSlots == nullptr)
        return;
    std::unique_ptr<char[]> frame(new (std::nothrow) char[kUserStocksBuffer]);
    if (!frame)
        return;
    int n = std::snprintf(frame.get(), kUserStocksBuffer, "%c%c ", REQUEST_START, REQ_USER_STOCKS);
    bool taken = false;
    for (int i = 0; i < kUserStockSlots; ++i) {
        const STOCK_ENTRY& slot = userSlots[i];
        if (!IsUserStockCode(slot.code, sizeof slot.code))
            continue;
        std::string code(slot.code, strnlen(slot.code, sizeof slot.code));
        char name[64] = {};
        if (!host_.FindStockName(code.c_str(), name))
            continue;
        InternalToServerCode(code);
        // Whole trailing codes are dropped once the list would not fit one frame.
        const int textLength = n - REQUEST_HEADER_BYTES;
        if (textLength + int(code.size()) + 1 > REQUEST_TEXT_MAX)
            break;
        n += std::snprintf(frame.get() + n, std::size_t(kUserStocksBuffer - n), "%s;", code.c_str());
        taken = true;
    }
    if (!taken)
        n += std::snprintf(frame.get() + n, std::size_t(kUserStocksBuffer - n), ";");
    SendPacket(frame.get(), n);
}

void ServerLink::RequestAfterLogin()
{
    host_.SetStockListLoaded(false);
    if (!loggedIn_)
        return;
    redirectsInRow_ = 0;
    if (ModeFlags.StockCount > 0)
        host_.LoadStockNames(nullptr, -1);
    char frame[kFrameBuffer];
    const int n = std::snprintf(frame, sizeof frame, "%c%c %s", REQUEST_START, REQ_ALL_STOCK, ALL_STOCK_TEXT);
    SendPacket(frame, n);
    for (int list : {0, 2, 3, 4, 6, 5})
        RequestList(list);
}

// Numbers 0 and 1 share one request, since the buy and sell lists come in one reply; this is why
// RequestAfterLogin leaves out 1. Any other number outside 2 to 6 sends nothing.
void ServerLink::RequestList(int number)
{
    char frame[kFrameBuffer];
    int n = 0;
    switch (number) {
    case 0:
    case 1:
        n = std::snprintf(frame, sizeof frame, "%c%c %s;", REQUEST_START, REQ_BUY_SELL, BUY_SELL_TEXT);
        break;
    case 2:
        n = std::snprintf(frame, sizeof frame, "%c%c %s;", REQUEST_START, REQ_GAIN_MONEY, GAIN_MONEY_TEXT);
        break;
    case 3:
        n = std::snprintf(frame, sizeof frame, "%c%c %s;", REQUEST_START, REQ_GAIN_PERCENT, GAIN_PERCENT_TEXT);
        break;
    case 4:
        n = std::snprintf(frame, sizeof frame, "%c%c %s;", REQUEST_START, REQ_REAL_ENERGY, REAL_ENERGY_TEXT);
        break;
    case 5:
        n = std::snprintf(frame, sizeof frame, "%c%c %s %s;", REQUEST_START, REQ_PICK_STOCK, PICK_STOCK_TEXT,
                          PICK_REALTIME_BIG5);
        break;
    case 6:
        n = std::snprintf(frame, sizeof frame, "%c%c %s %s;", REQUEST_START, REQ_PICK_STOCK, PICK_STOCK_TEXT,
                          PICK_AFTER_CLOSE_BIG5);
        break;
    default:
        return;
    }
    SendPacket(frame, n);
}

// For PAGE_QUOTE, code is a whole list of codes and the window number goes in front of it; for the
// other kinds it is one code in the client's form and the window number follows it. minutes is
// used only by the two minute kinds, which share a request type.
void ServerLink::RequestStockData(const char* code, int kind, int windowNumber, int minutes)
{
    if (code == nullptr || kind < PAGE_DAY || kind > PAGE_KIND_LAST_REQUEST)
        return;
    char frame[kFrameBuffer];
    int n = 0;
    if (kind == PAGE_QUOTE) {
        // The list is already in the server's form. Whole trailing codes are
        // dropped until the text fits the length byte.
        const int head = std::snprintf(frame, sizeof frame, "%c%c %d;", REQUEST_START, REQ_QUOTE, windowNumber);
        // The window number and its ";" take part of the text: for window 2 they use 2 of the 255
        // bytes and leave 253.
        const int room = REQUEST_HEADER_BYTES + REQUEST_TEXT_MAX - head;
        std::size_t keep = std::strlen(code);
        if (int(keep) > room) {
            keep = 0;
            // Searches backwards for the last ";" within the room, so the kept part ends with a
            // whole code. If there is none, keep stays 0 and only the window number is sent.
            for (int i = room - 1; i >= 0; --i)
                if (code[i] == ';') {
                    keep = std::size_t(i) + 1;
                    break;
                }
        }
        // No NUL is copied; from here on the frame is described by n alone.
        std::memcpy(frame + head, code, keep);
        n = head + int(keep);
    } else {
        const std::size_t len = std::strlen(code);
        if (len > kCodeMax)
            return;
        std::string serverCode(code, len);
        InternalToServerCode(serverCode);
        switch (kind) {
        case PAGE_DAY:
            n = std::snprintf(frame, sizeof frame, "%c%c %s;%d;", REQUEST_START, REQ_DAY_DATA, serverCode.c_str(),
                              windowNumber);
            break;
        case PAGE_MIN10:
        case PAGE_MIN20:
            n = std::snprintf(frame, sizeof frame, "%c%c %s;%d;%d;", REQUEST_START, REQ_MINUTE_DATA,
                              serverCode.c_str(), windowNumber, minutes);
            break;
        case PAGE_STOCK_MSG:
            n = std::snprintf(frame, sizeof frame, "%c%c %s;%d;", REQUEST_START, REQ_STOCK_MSG,
                              serverCode.c_str(), windowNumber);
            break;
        case PAGE_TICK:
            n = std::snprintf(frame, sizeof frame, "%c%c %s;%d;", REQUEST_START, REQ_TICK, serverCode.c_str(),
                              windowNumber);
            break;
        default:
            return;
        }
    }
    if (n > 0 && n < int(sizeof frame))
        SendPacket(frame, n);
}

void ServerLink::SendClearContent(int windowNumber)
{
    char frame[kFrameBuffer];
    const int n = std::snprintf(frame, sizeof frame, "%c%c %s;%d;", REQUEST_START, REQ_CLEAR_CONTENT,
                                CLEAR_CONTENT_TEXT, windowNumber);
    SendPacket(frame, n);
}

// ---------------------------------------------------------------- receive path

void ServerLink::CreateReader()
{
    if (!reader_)
        reader_ = std::make_unique<C_READ_DATA>(*this, socket_);
}

void ServerLink::ClearReceiveRing() { ReceiveRing->Clear(); }

namespace {
// A handler that runs a nested event loop must not start a second drain of
// the same ring and message buffer.
struct ParseGuard {
    // entered_ takes the flag's old value before the body sets it. Only the outermost guard clears
    // the flag again, so a nested one cannot open the way for a second drain.
    explicit ParseGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~ParseGuard()
    {
        if (entered_)
            flag_ = false;
    }
    bool Entered() const { return entered_; }
    bool& flag_;
    bool entered_;
};
} // namespace

void ServerLink::ParseReceived()
{
    ParseGuard guard(parsing_);
    if (!guard.Entered())
        return;
    SuspendReader();
    // One drain takes no measurable time: the clock is read once for it.
    parseNow_ = GetTickCount();
    RECEIVE_RING& ring = *ReceiveRing;
    while (!ring.Empty()) {
        if (parserState_ == 3) {
            // Payload bytes are taken as one run up to the ring's end or the
            // payload's end; everything the byte-wise rules say still holds.
            const std::uint8_t* run = nullptr;
            const int n = ring.ReadRun(payloadLength_ - payloadCount_, &run);
            TakePayload(run, n);
            continue;
        }
        HandleByte(ring.ReadByte());
    }
    ResumeReader();
}

void ServerLink::HandleByte(std::uint8_t byte)
{
    switch (parserState_) {
    case -1:
        if (byte == REPLY_START)
            parserState_ = 0;
        return;
    case 0:
        replyType_ = std::uint8_t(byte - REPLY_TYPE_OFFSET);
        parserState_ = 1;
        return;
    case 1:
        payloadLength_ = byte;
        parserState_ = 2;
        return;
    case 2:
        payloadLength_ |= std::int32_t(byte) << 8;
        payloadCount_ = 0;
        bytesReceived_ = 0;
        bytesExpected_ = payloadLength_;
        if (payloadLength_ == 0 || payloadLength_ > REPLY_PAYLOAD_MAX) {
            parserState_ = -1;
            return;
        }
        payloadStartTick_ = parseNow_;
        parserState_ = 3;
        return;
    case 3:
        TakePayload(&byte, 1);
        return;
    default:
        parserState_ = -1;
        return;
    }
}

void ServerLink::TakePayload(const std::uint8_t* bytes, int n)
{
    if (n <= 0)
        return;
    if (parseNow_ - payloadStartTick_ > PAYLOAD_TIMEOUT_MS && socket_.Active())
        socket_.Close();
    // The length was checked against the buffer when the header came.
    n = std::min(n, payloadLength_ - payloadCount_);
    std::memcpy(MessageBuffer.get() + payloadCount_, bytes, std::size_t(n));
    int before = payloadCount_;
    payloadCount_ += n;
    // Repaint the bar where a byte-wise count would: at every multiple of 100
    // and one byte before the end.
    const int beforeLast = payloadLength_ - 1;
    int next100 = (before / PROGRESS_STEP_BYTES + 1) * PROGRESS_STEP_BYTES;
    for (;;) {
        int at = next100;
        if (beforeLast > before && beforeLast < at)
            at = beforeLast;
        if (at > payloadCount_)
            break;
        bytesReceived_ = at;
        DrawProgress();
        if (at == next100)
            next100 += PROGRESS_STEP_BYTES;
        before = at;
    }
    bytesReceived_ = payloadCount_;
    if (payloadCount_ >= payloadLength_) {
        parserState_ = -1;
        MessageBuffer[payloadCount_] = '\0';
        Dispatch();
    }
}

void ServerLink::Dispatch()
{
    const std::uint8_t type = replyType_;
    const int length = payloadLength_;
    switch (type) {
    case REPLY_LOGIN:
        host_.OnPermissionReply(MessageBuffer.get(), length);
        return;
    case REPLY_KEEP_ALIVE:
        keepAlivesLeft_ = KEEP_ALIVES_ALLOWED;
        return;
    case REPLY_REDIRECT:
        HandleRedirect(length);
        return;
    default:
        break;
    }
    if (!IsInflatedReply(type))
        return;
    const int inflated = Uncompress(MessageBuffer.get(), length);
    if (inflated < 0)
        return;
    DispatchInflated(type, inflated);
}

void ServerLink::DispatchInflated(std::uint8_t type, int length)
{
    char* payload = MessageBuffer.get();
    const auto toClients = [&](UINT msg, LPARAM lParam) {
        host_.SendToClients(msg, reinterpret_cast<WPARAM>(payload), lParam);
    };
    const auto page = [&](int kind) { toClients(UM_PAGE_DATA, (LPARAM(kind) << 16) | LPARAM(length & 0xFFFF)); };
    const auto cache = [&](ListCache list) {
        if (ModeFlags.SaveCaches)
            WriteScrambledFile(ListCacheFileName(list), payload, length);
    };

    switch (type) {
    case REPLY_STOCK_MSG: page(PAGE_STOCK_MSG); break;
    case REPLY_DAY_DATA: page(PAGE_DAY); break;
    case REPLY_MIN10_DATA: page(PAGE_MIN10); break;
    case REPLY_MIN20_DATA: page(PAGE_MIN20); break;
    case REPLY_TICK: page(PAGE_TICK); break;
    case REPLY_QUOTE: page(PAGE_QUOTE); break;
    case REPLY_DAY_UPDATE: page(PAGE_DAY_UPDATE); break;
    case REPLY_MIN10_UPDATE: page(PAGE_MIN10_UPDATE); break;
    case REPLY_MIN20_UPDATE: page(PAGE_MIN20_UPDATE); break;
    case REPLY_PROFIT: toClients(UM_PROFIT, LPARAM(length)); break;
    case REPLY_FLOW: toClients(UM_FLOW, LPARAM(length)); break;
    case REPLY_MIN10_FLOW: toClients(UM_MIN10_FLOW, LPARAM(length)); break;
    case REPLY_MIN20_FLOW: toClients(UM_MIN20_FLOW, LPARAM(length)); break;
    case REPLY_STOCK_LIST:
        cache(ListCache::StockName);
        host_.LoadStockNames(payload, length);
        break;
    case REPLY_DAY_ENERGY:
        cache(ListCache::EnergyDay);
        host_.LoadEnergyList(payload, length, 0);
        break;
    case REPLY_REAL_ENERGY:
        cache(ListCache::EnergyReal);
        host_.LoadEnergyList(payload, length, 1);
        break;
    case REPLY_BUY_SELL:
        cache(ListCache::BuySellStock);
        host_.LoadBuySellList(payload, length);
        break;
    case REPLY_GAIN_MONEY:
        cache(ListCache::GainMoney);
        host_.LoadGainList(2, payload, length);
        break;
    case REPLY_GAIN_PERCENT:
        cache(ListCache::GainPercent);
        host_.LoadGainList(3, payload, length);
        break;
    case REPLY_PICK_STOCK:
        // The loader writes its own cache: the payload tells which list it is.
        host_.LoadPickStockList(payload, length, 0);
        break;
    case REPLY_WEIGHT_INDEX:
        host_.ReceiveWeightPacket(payload, length);
        break;
    case REPLY_SERVER_LINE:
    case REPLY_SERVER_TEXT:
        host_.ShowServerMessage(type == REPLY_SERVER_TEXT, payload, length);
        host_.ServerMessageDue();
        break;
    default:
        break;
    }
}

int ServerLink::Uncompress(char* payload, int length)
{
    if (payload == nullptr || length < 0)
        return -1;
    if (!(VersionNumber(ownVersion_) > FIRST_COMPRESSED_VERSION))
        return length;
    // The message buffer's payload is inflated into the spare buffer, which
    // then becomes the message buffer: the same bytes end up there without
    // a copy. Any other payload gets the inflated bytes copied over it.
    const bool inMessageBuffer = payload == MessageBuffer.get();
    if (!spareBuffer_)
        spareBuffer_.reset(new (std::nothrow) char[MESSAGE_BUFFER_SIZE]);
    if (!spareBuffer_)
        return -1;
    uLongf outLength = INFLATE_CAPACITY;
    if (uncompress(reinterpret_cast<Bytef*>(spareBuffer_.get()), &outLength, reinterpret_cast<const Bytef*>(payload),
                   uLong(length)) != Z_OK)
        return -1;
    // Both buffers have room for INFLATE_CAPACITY bytes and the NUL (MESSAGE_BUFFER_SIZE).
    if (inMessageBuffer) {
        spareBuffer_[outLength] = '\0';
        MessageBuffer.swap(spareBuffer_);
    } else {
        std::memcpy(payload, spareBuffer_.get(), outLength);
        payload[outLength] = '\0';
    }
    return int(outLength);
}

void ServerLink::DrawProgress() { host_.ProgressChanged(bytesReceived_, bytesExpected_); }

// ---------------------------------------------------------------- connection

void ServerLink::HandleRedirect(int length)
{
    // Obeyed only for a dotted IPv4 address and a port; any other text leaves
    // the next connection to the normal rotation.
    std::string address;
    int port = 0;
    if (++redirectsInRow_ > REDIRECTS_ALLOWED) {
        // Servers that keep sending the client on: a failed connection,
        // retried along the rotation after the normal pause.
        redirectsInRow_ = 0;
        redirectAddress_[0] = '\0';
        redirectPending_ = 0;
        socketFailed_ = 1;
        if (socket_.Active())
            socket_.Close();
        return;
    }
    if (ParseRedirect(MessageBuffer.get(), std::size_t(length), &address, &port)) {
        std::snprintf(redirectAddress_, sizeof redirectAddress_, "%s:%d", address.c_str(), port);
        redirectPending_ = 1;
    } else {
        redirectAddress_[0] = '\0';
        redirectPending_ = 0;
    }
    timerConnect_.SetInterval(REDIRECT_RECONNECT_MS);
    if (socket_.Active())
        socket_.Close();
}

void ServerLink::ConnectFailed()
{
    redirectPending_ = 0;
    Pause(RESOLVE_FAIL_PAUSE_MS);
    ShowLinkStatus(TEXT_RESOLVE_FAILED);
    if (!noReconnect_)
        timerConnect_.SetEnabled(true);
    ++attemptCounter_;
    host_.LinkDown();
}

void ServerLink::ConnectServer()
{
    if (socket_.Active())
        return;
    if (redirectPending_) {
        ShowLinkStatus(TEXT_RESOLVING);
        std::string address;
        int port = 0;
        const bool usable = ParseRedirect(redirectAddress_, strnlen(redirectAddress_, sizeof redirectAddress_),
                                          &address, &port);
        redirectPending_ = 0;
        if (usable) {
            socket_.SetAddress(address);
            socket_.SetPort(port);
            socket_.SetHost("");
            if (!socket_.Open())
                ConnectFailed();
            return;
        }
        // A redirect that names no usable address: the normal choice.
    }
    const std::string target = ServerTarget(attemptCounter_, ModeFlags.ChinaMarket != 0, settings_);
    ShowLinkStatus(TEXT_RESOLVING);

    W_TCP_Client tcp(Lookup);
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    if (tcp.Resolve(target.c_str(), &address, &port)) {
        socket_.SetHost("");
        socket_.SetAddress(tcp.AddressText(address));
        socket_.SetPort(port);
        if (!socket_.Open())
            ConnectFailed();
        return;
    }
    ConnectFailed();
}

void ServerLink::TimerConnectTimer()
{
    timerConnect_.SetEnabled(false);
    host_.ConnectDue();
    timerConnect_.SetInterval(RECONNECT_MS);
}

void ServerLink::ClientSocketConnecting() { ShowLinkStatus(TEXT_CONNECTING); }

void ServerLink::ClientSocketConnect()
{
    keepAlivesLeft_ = KEEP_ALIVES_ALLOWED;
    SendKeepAlive();
    SendHello();
    ShowLinkStatus(TEXT_CONNECTED);
    if (!loggedIn_ && !socket_.Active()) {
        host_.LoginDue();
        return;
    }
    SuspendReader();
    host_.RequestLogin();
    ReceiveRing->Skip();
    parserState_ = -1;
    ResumeReader();
}

void ServerLink::ClientSocketError(int& errorCode)
{
    errorCode = 0;
    socketFailed_ = 1;
    socket_.Close();
}

void ServerLink::ClientSocketDisconnect()
{
    if (socketFailed_) {
        socketFailed_ = 0;
        ShowLinkStatus(TEXT_LINK_FAILED);
    } else if (noReconnect_) {
        ShowLinkStatus(TEXT_OFFLINE);
    } else {
        ShowLinkStatus(TEXT_SERVER_CLOSED);
    }
    if (!noReconnect_)
        timerConnect_.SetEnabled(true);
    ++attemptCounter_;
    host_.LinkDown();
}

// ---------------------------------------------------------------- operations

void ServerLink::Start()
{
    ResumeReader();
    host_.ConnectDue();
    noReconnect_ = 0;
}

void ServerLink::Relink()
{
    noReconnect_ = 1;
    timerConnect_.SetEnabled(false);
    loggedIn_ = 0;
    // Also a connection still coming up: left alone it would log in with the
    // old account while the login dialog is open, and the new login would
    // find the socket busy.
    if (socket_.Active())
        socket_.Close();
}

void ServerLink::LoginGranted()
{
    loggedIn_ = 1;
    RequestAfterLogin();
}

void ServerLink::LoginRefused()
{
    loggedIn_ = 0;
    noReconnect_ = 1;
    // A corrected login must travel on a new connection, also when the server
    // keeps this one open after the refusal.
    if (socket_.Active())
        socket_.Close();
}

void ServerLink::Shutdown()
{
    if (reader_)
        reader_->Terminate();
    // The window is going: no reconnection may be scheduled by the close below.
    noReconnect_ = 1;
    timerConnect_.SetEnabled(false);
    if (socket_.Active())
        socket_.Close();
    // The reader stops before the link it drives goes away.
    reader_.reset();
}
