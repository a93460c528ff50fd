#pragma once
// ServerLink: the client's one connection to the quote servers. It frames,
// scrambles and sends the requests, reads and unscrambles the replies into the
// receive ring (through its reader C_READ_DATA), parses and inflates them and
// dispatches each by its type; it chooses the server, resolves its name,
// reacts to the socket's events, keeps the link alive and follows redirects.
// Everything runs on the main thread.
//
// The host implements the hooks it needs; every hook has an empty default.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/LinkSettings.h"
#include "link/ReceiveRing.h"
#include "link/WireProtocol.h"
#include "platform/Messages.h"
#include "platform/TickClock.h"
#include "platform/Timer.h"
#include "store/Common.h"

class ClientSocketInterface;
class C_READ_DATA;

// One reply payload: up to 60000 inflated bytes and the NUL after them.
inline constexpr int INFLATE_CAPACITY = 60000;
inline constexpr int MESSAGE_BUFFER_SIZE = INFLATE_CAPACITY + 1;

// Timing of the link, in milliseconds.
inline constexpr DWORD KEEP_ALIVE_PERIOD_MS = 10000;  // reader step asks for a keep-alive
inline constexpr DWORD PROGRESS_REPAINT_MS = 300;     // reader step repaints the bar
inline constexpr DWORD PAYLOAD_TIMEOUT_MS = 15000;    // a payload must complete within this
inline constexpr int KEEP_ALIVES_ALLOWED = 5;         // unanswered keep-alives before the link is dropped
inline constexpr int RECONNECT_FIRST_MS = 1000;       // TimerConnect's initial interval
inline constexpr int RECONNECT_MS = 2000;             // its interval after the first reconnection
inline constexpr int REDIRECT_RECONNECT_MS = 100;     // and after a redirect
// Redirects followed in a row without a granted login; one more is a failed
// connection, so that two servers naming each other cannot loop for ever.
inline constexpr int REDIRECTS_ALLOWED = 5;
inline constexpr DWORD RESOLVE_FAIL_PAUSE_MS = 500;
inline constexpr int SEND_RETRIES = 20;               // a busy socket is offered a frame 21 times
inline constexpr DWORD SEND_RETRY_PAUSE_MS = 100;
inline constexpr int PROGRESS_STEP_BYTES = 100;       // parser repaints the bar every 100 payload bytes

// Payloads are inflated only for client versions above this one.
inline constexpr double FIRST_COMPRESSED_VERSION = 1.04;

// The status bar's panels.
inline constexpr int STATUS_PANEL_LINK = 0;
inline constexpr int STATUS_PANEL_PROGRESS = 1;
inline constexpr int STATUS_PANEL_LOGIN = 2;

// The main window's side of the link. Payload pointers point into the link's
// message buffer: valid only during the call, NUL-terminated after length bytes.
class ServerLinkHost {
public:
    virtual ~ServerLinkHost() = default;

    // The link's events; the main window maps them to its panels and its
    // window messages.
    // The link's state changed: the text the link panel shows (UTF-8), at once.
    virtual void LinkStateChanged(const char* text) { (void)text; }
    // Received bytes wait in the receive ring for the parser (UM_DATA_ARRIVED).
    virtual void DataArrived() {}
    // A connection attempt is due (UM_CONNECT).
    virtual void ConnectDue() {}
    // The user is to be asked for a login (UM_LOGIN).
    virtual void LoginDue() {}
    // The server message given to ShowServerMessage is to be shown (UM_SHOW_SERVER_MESSAGE).
    virtual void ServerMessageDue() {}
    // The reply being received has received of its expected payload bytes;
    // the progress panel draws its bar from the two counters.
    virtual void ProgressChanged(int received, int expected) { (void)received; (void)expected; }

    // The login sequence: the login exchange on an established connection.
    virtual void RequestLogin() {}
    // Reply type 0, plain text as received.
    virtual void OnPermissionReply(char* payload, int length) { (void)payload; (void)length; }

    // Stock windows: a synchronous send to every MDI child in child order,
    // then to every top-level stock window 0..4.
    virtual void SendToClients(UINT msg, WPARAM wParam, LPARAM lParam) { (void)msg; (void)wParam; (void)lParam; }

    // List loaders (their cache files, when caching is on, are already written).
    virtual void LoadStockNames(char* payload, int length) { (void)payload; (void)length; }
    virtual void LoadEnergyList(char* payload, int length, int which) { (void)payload; (void)length; (void)which; }
    virtual void LoadBuySellList(char* payload, int length) { (void)payload; (void)length; }
    virtual void LoadGainList(int which, char* payload, int length) { (void)which; (void)payload; (void)length; }
    virtual void LoadPickStockList(char* payload, int length, int which) { (void)payload; (void)length; (void)which; }
    virtual void SetStockListLoaded(bool loaded) { (void)loaded; }
    // The connection has ended or could not be made (its status text is
    // shown): nothing is being loaded over it any more.
    virtual void LinkDown() {}
    // The all-stock table (name: room for a STOCK_ENTRY name) and the 20 user
    // stock slots, for SendUserStocks.
    virtual bool FindStockName(const char* code, char* name) { (void)code; (void)name; return false; }
    virtual const STOCK_ENTRY* UserStocks() { return nullptr; }

    // The trend chart's packet (reply type 13), when the chart exists.
    virtual void ReceiveWeightPacket(char* payload, int length) { (void)payload; (void)length; }
    // Server messages: the message dialog is cleared and given the payload as
    // one line (type 240) or as a text (type 241); the link then posts
    // UM_SHOW_SERVER_MESSAGE.
    virtual void ShowServerMessage(bool asText, char* payload, int length) { (void)asText; (void)payload; (void)length; }
};

// Name lookup seam: the first IPv4 address of a host name in host byte order.
using HostLookup = std::function<bool(const char* name, std::uint32_t* hostOrderAddress)>;

class ServerLink {
public:
    ServerLink(ServerLinkHost& host, ClientSocketInterface& socket);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // ---- operations of the main window ----
    void SetSettings(const LinkSettings& settings) { settings_ = settings; }
    // Online start: the reader runs, a connection is asked for (UM_CONNECT)
    // and a lost one is retried from now on.
    void Start();
    // The user asks for a new login: no retry, no login, and a connection up
    // or coming up is closed.
    void Relink();
    // The permission reply granted the login: the lists are asked for.
    void LoginGranted();
    // It refused it: no retry, and a corrected login needs a new connection.
    void LoginRefused();
    // The main window is going: the reader ends and is destroyed, the socket closes.
    void Shutdown();

    // ---- requests ----
    // frame: a formatted request frame of length bytes (header included).
    // Writes the length byte, scrambles the frame in place and sends it.
    void SendPacket(char* frame, int length);
    void SendHello();
    void SendKeepAlive();
    // The login request frame (command 24), "kaLV" first for a second-group account.
    void SendLoginRequest(const char* name, const char* password);
    void SendUserStocks();
    void RequestAfterLogin();
    void RequestList(int number);
    void RequestStockData(const char* code, int kind, int windowNumber, int minutes);
    void SendClearContent(int windowNumber);

    // ---- receive path ----
    void CreateReader();               // once; created suspended
    void ParseReceived();              // on UM_DATA_ARRIVED
    int Uncompress(char* payload, int length); // new length or -1
    void DrawProgress();
    RECEIVE_RING& Ring() { return *ReceiveRing; } // the reader writes it, the parser reads it
    const RECEIVE_RING& Ring() const { return *ReceiveRing; }
    void ClearReceiveRing();           // all 60000 bytes zero

    // ---- connection ----
    void ConnectServer();              // on UM_CONNECT
    void TimerConnectTimer();
    void ClientSocketConnecting();
    void ClientSocketConnect();
    void ClientSocketDisconnect();
    void ClientSocketError(int& errorCode);

    ClientSocketInterface& Socket() { return socket_; }
    ServerLinkHost& Host() { return host_; }

    // ---- state (names as the main window knows them) ----
    BYTE LoggedIn() const { return loggedIn_; }
    BYTE NoReconnect() const { return noReconnect_; }
    BYTE RedirectPending() const { return redirectPending_; }
    BYTE SocketFailed() const { return socketFailed_; }
    const char* OwnVersion() const { return ownVersion_; }
    std::int32_t ParserState() const { return parserState_; }
    std::uint8_t ReplyType() const { return replyType_; }
    std::int32_t BytesReceived() const { return bytesReceived_; }
    std::int32_t BytesExpected() const { return bytesExpected_; }
    std::uint16_t AttemptCounter() const { return attemptCounter_; }
    std::int32_t KeepAlivesLeft() const { return keepAlivesLeft_; }
    C_READ_DATA* Reader() const { return reader_.get(); }
    const Timer& TimerConnect() const { return timerConnect_; }
    const LinkSettings& Settings() const { return settings_; }

    HostLookup Lookup;      // name lookup; the system's by default
    // The pause between send retries and after a failed resolution; tests
    // replace it so that no test waits.
    std::function<void(DWORD)> Pause;

private:
    friend class ServerLinkTestAccess;

    void HandleByte(std::uint8_t byte);
    void TakePayload(const std::uint8_t* bytes, int n);
    void Dispatch();
    void DispatchInflated(std::uint8_t type, int length);
    void HandleRedirect(int length);
    void ConnectFailed(); // resolution or open failed: next attempt later
    void ShowLinkStatus(const BiText& text);
    void SuspendReader();
    void ResumeReader();

    ServerLinkHost& host_;
    ClientSocketInterface& socket_;
    BYTE redirectPending_ = 0;
    BYTE loggedIn_ = 0;
    BYTE noReconnect_ = 1;
    BYTE socketFailed_ = 0;
    char ownVersion_[10] = {}; // OWN_VERSION, copied by the constructor
    char redirectAddress_[REDIRECT_TEXT_MAX + 1] = {};
    std::unique_ptr<RECEIVE_RING> ReceiveRing;
    std::unique_ptr<char[]> MessageBuffer; // MESSAGE_BUFFER_SIZE bytes
    std::int32_t parserState_ = -1;  // -1 start byte, 0 type, 1 length low, 2 length high, 3 payload
    std::uint8_t replyType_ = 0;
    std::int32_t payloadLength_ = 0;
    std::int32_t payloadCount_ = 0;
    DWORD payloadStartTick_ = 0;
    std::int32_t bytesReceived_ = 0;
    std::int32_t bytesExpected_ = 0;
    std::uint16_t attemptCounter_ = 0;
    std::int32_t keepAlivesLeft_ = KEEP_ALIVES_ALLOWED;
    std::int32_t redirectsInRow_ = 0; // redirects followed since the last granted login
    std::unique_ptr<C_READ_DATA> reader_;
    Timer timerConnect_;
    LinkSettings settings_;  // the servers; the defaults until the owner sets them
    std::unique_ptr<char[]> spareBuffer_; // MESSAGE_BUFFER_SIZE bytes: Uncompress's output
    bool parsing_ = false;
    DWORD parseNow_ = 0; // the tick count of the current drain of the ring
};
