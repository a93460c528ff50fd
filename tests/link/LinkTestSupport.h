#pragma once
// Shared pieces of the link tests: a host that records every hook, a server
// side coder written from the wire formulas (not from the client's code), and
// a fixture with a fake socket.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/ClientRead.h"
#include "link/ServerLink.h"
#include "link/WireScramble.h"
#include "platform/ClientSocket.h"
#include "store/Common.h"
#include "store/ProgressBar.h"
#include "support/FakeClientSocket.h"
#include "support/ServerLinkTestAccess.h"
#include "support/TestEnvironment.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---- the server's side of the scramblers ----
inline std::uint8_t ServerDecodeRequestByte(std::uint8_t x)
{
    // Undoes the mask first and the addend second, the reverse of the client's order. The outer
    // cast wraps the difference into a byte, so -1 becomes 255.
    return std::uint8_t(std::uint8_t(x ^ kRequestMask) - kRequestAddend);
}
inline std::uint8_t ServerEncodeReplyByte(std::uint8_t y)
{
    // The sum is cut to a byte before the mask is applied, so 256 becomes 0. The client reverses
    // this by masking and then subtracting.
    return std::uint8_t(std::uint8_t(y + kReplySubtrahend) ^ kReplyMask);
}

// One client frame as a server reads it.
struct DecodedFrame {
    // 7 marks a frame with a one-byte length, 6 one with a two-byte length.
    std::uint8_t start = 0;
    std::uint8_t command = 0;
    int length = 0; // the length field
    std::string text;
};

// Splits the unscrambled client stream into frames; stops at anything malformed.
inline std::vector<DecodedFrame> DecodeClientStream(const Bytes& wire, bool* clean = nullptr)
{
    Bytes plain;
    // Each byte is coded independently of its position, so the stream can be unscrambled whole
    // before it is split.
    for (auto x : wire)
        plain.push_back(ServerDecodeRequestByte(x));
    std::vector<DecodedFrame> frames;
    std::size_t i = 0;
    bool ok = true;
    while (i < plain.size()) {
        DecodedFrame f;
        f.start = plain[i];
        if (f.start == 7 && i + 3 <= plain.size()) {
            f.command = plain[i + 1];
            f.length = plain[i + 2];
            i += 3;
        } else if (f.start == 6 && i + 4 <= plain.size()) {
            f.command = plain[i + 1];
            // The low byte comes first: 0x2C followed by 0x01 is 300.
            f.length = plain[i + 2] | (plain[i + 3] << 8);
            i += 4;
        } else {
            ok = false;
            break;
        }
        // A frame whose text is cut short is not returned. The frames before it are kept and the
        // stream is reported as not clean.
        if (i + std::size_t(f.length) > plain.size()) {
            ok = false;
            break;
        }
        f.text.assign(reinterpret_cast<const char*>(plain.data() + i), std::size_t(f.length));
        i += std::size_t(f.length);
        frames.push_back(f);
    }
    // An empty stream counts as clean.
    if (clean)
        *clean = ok;
    return frames;
}

// A reply frame as the server writes it: plain header and payload, scrambled.
inline Bytes PlainReply(int type, const Bytes& payload, int lengthField = -1)
{
    // A length of zero or more replaces the real one, so a test can send a header that disagrees
    // with its payload.
    const int len = lengthField >= 0 ? lengthField : int(payload.size());
    // The length is written low byte first: a payload of 300 bytes gives 0x2C, 0x01. Only the
    // lower 16 bits are stored.
    Bytes f = {8, std::uint8_t(type + 24), std::uint8_t(len & 0xFF), std::uint8_t((len >> 8) & 0xFF)};
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}
inline Bytes ScrambleForClient(const Bytes& plain)
{
    Bytes out;
    for (auto y : plain)
        out.push_back(ServerEncodeReplyByte(y));
    return out;
}
inline Bytes Compressed(const std::string& text)
{
    // The buffer starts at zlib's worst-case size. The compress call then sets n to the size used,
    // and the buffer is cut to that.
    uLongf n = compressBound(uLong(text.size()));
    Bytes out(n);
    compress(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(n);
    return out;
}

// ---- recording host ----
// One progress report: the counters the panel draws its bar from.
struct ProgressReport {
    int received = 0;
    int expected = 0;
    bool Cleared() const { return ProgressBarCleared(received, expected); }
};

// ---- recording host ----
struct HostCall {
    std::string hook;
    UINT msg = 0;
    // The payload length for hooks that go through Record, the unchanged message parameter for
    // SendToClients.
    LPARAM lParam = 0;
    // Stays -1 for hooks without a list selector.
    int which = -1;
    std::string payload;
};

class RecordingHost : public ServerLinkHost {
public:
    // Each event is recorded as the window message or the panel text the
    // main window maps it to.
    void LinkStateChanged(const char* text) override { status.push_back({STATUS_PANEL_LINK, text}); }
    void DataArrived() override { PostToMainWindow(UM_DATA_ARRIVED); }
    void ConnectDue() override { PostToMainWindow(UM_CONNECT); }
    void LoginDue() override { PostToMainWindow(UM_LOGIN); }
    void ServerMessageDue() override { PostToMainWindow(UM_SHOW_SERVER_MESSAGE); }
    void PostToMainWindow(UINT msg) { posted.push_back(msg); }
    void ProgressChanged(int received, int expected) override { paints.push_back({received, expected}); }
    void RequestLogin() override
    {
        ++requestLogins;
        if (onRequestLogin)
            onRequestLogin();
    }
    void OnPermissionReply(char* payload, int length) override { Record("login", payload, length); }
    void SendToClients(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        const char* p = reinterpret_cast<const char*>(wParam);
        HostCall c;
        c.hook = "clients";
        c.msg = msg;
        c.lParam = lParam;
        const int len = msg == UM_PAGE_DATA ? int(lParam & 0xFFFF) : int(lParam);
        c.payload.assign(p, std::size_t(len));
        calls.push_back(c);
    }
    void LoadStockNames(char* payload, int length) override { Record("stocks", payload, length); }
    void LoadEnergyList(char* payload, int length, int which) override { Record("energy", payload, length, which); }
    void LoadBuySellList(char* payload, int length) override { Record("buysell", payload, length); }
    void LoadGainList(int which, char* payload, int length) override { Record("gain", payload, length, which); }
    void LoadPickStockList(char* payload, int length, int which) override { Record("pick", payload, length, which); }
    void SetStockListLoaded(bool loaded) override { stockListLoaded = loaded ? 1 : 0; }
    bool FindStockName(const char* code, char* name) override
    {
        for (const auto& e : table)
            if (std::strcmp(e.code, code) == 0) {
                std::memcpy(name, e.name, sizeof e.name);
                return true;
            }
        return false;
    }
    const STOCK_ENTRY* UserStocks() override { return userSlots; }
    void ReceiveWeightPacket(char* payload, int length) override { Record("weight", payload, length); }
    void ShowServerMessage(bool asText, char* payload, int length) override
    {
        Record(asText ? "msgtext" : "msgline", payload, length);
    }

    void Record(const char* hook, const char* payload, int length, int which = -1)
    {
        HostCall c;
        c.hook = hook;
        c.which = which;
        if (payload && length > 0) {
            c.payload.assign(payload, std::size_t(length));
            // Reads one byte past the payload, so the link must hand over a buffer with room for a
            // terminator. A null or empty payload skips the check and is still recorded with its
            // length.
            EXPECT_EQ(payload[length], '\0') << "payload of " << hook << " is not NUL-terminated";
        }
        c.lParam = LPARAM(length);
        calls.push_back(c);
    }
    void AddStock(const char* code, const char* name)
    {
        STOCK_ENTRY e{};
        // Codes and names that are too long are cut to the field and stay terminated.
        std::snprintf(e.code, sizeof e.code, "%s", code);
        std::snprintf(e.name, sizeof e.name, "%s", name);
        table.push_back(e);
    }
    std::string LastStatus(int panel = 0) const
    {
        // Searches from the newest entry back. A panel without any text gives an empty string.
        for (auto it = status.rbegin(); it != status.rend(); ++it)
            if (it->first == panel)
                return it->second;
        return {};
    }

    std::vector<UINT> posted;
    std::vector<std::pair<int, std::string>> status;
    std::vector<ProgressReport> paints;
    std::vector<HostCall> calls;
    std::vector<STOCK_ENTRY> table;
    STOCK_ENTRY userSlots[20] = {};
    int requestLogins = 0;
    // -1 means the hook was never called, which differs from a reported false.
    int stockListLoaded = -1;
    std::function<void()> onRequestLogin;
};

// The test environment around each test, and a link over a fake socket.
class LinkTest : public ::testing::Test {
protected:
    LinkTest()
    {
        link.Pause = [this](DWORD ms) { pauses.push_back(ms); };
        link.Lookup = [](const char*, std::uint32_t*) { return false; };
    }

    // Opens and connects the fake socket with the link's handlers running,
    // then forgets what the connect burst sent.
    void ConnectNow()
    {
        socket.SetAddress("127.0.0.1");
        socket.SetPort(80);
        socket.Open();
        socket.Connect();
        // Only the sent bytes, status texts and posted messages are cleared. Hook calls, painted
        // progress, login requests and pauses from the connect remain recorded.
        socket.Sent.clear();
        socket.SendCalls.clear();
        host.status.clear();
        host.posted.clear();
    }
    // Gives the bytes to the link as the reader step would and parses them.
    void Receive(const Bytes& plainReply)
    {
        socket.Feed(ScrambleForClient(plainReply));
        reader.Poll();
        // Called directly, because the recording host does not act on the message that would
        // normally lead here.
        link.ParseReceived();
    }
    std::vector<DecodedFrame> SentFrames()
    {
        bool clean = false;
        auto f = DecodeClientStream(socket.Sent, &clean);
        EXPECT_TRUE(clean) << "client stream does not split into frames";
        return f;
    }

    TestEnvironment env;
    RecordingHost host;
    FakeClientSocket socket;
    // Declared after host and socket, whose references it keeps, and before the reader, which
    // refers to it.
    ServerLink link{host, socket};
    C_READ_DATA reader{link, socket};
    std::vector<DWORD> pauses;
};
