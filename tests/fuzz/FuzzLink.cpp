// The frame parser as the reader feeds it: the server's bytes scrambled,
// arriving in pieces split anywhere, through the receive ring.
#include "FuzzSupport.h"

#include "link/ClientRead.h"
#include "link/LinkSettings.h"
#include "link/ServerLink.h"
#include "platform/ClientSocket.h"
#include "store/Common.h"
#include "tools/quote-sim/SimWire.h"
#include "support/FakeClientSocket.h"
#include "support/ServerLinkTestAccess.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Reads every payload it is given up to and with its NUL, so that a wrong
// length shows as an overrun at once.
class ReadingHost : public ServerLinkHost {
public:
    void Touch(const char* payload, int length)
    {
        if (payload == nullptr || length < 0)
            return;
        for (int i = 0; i <= length; ++i)
            sum += static_cast<unsigned char>(payload[i]);
    }
    void OnPermissionReply(char* p, int n) override { Touch(p, n); }
    void SendToClients(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Touch(reinterpret_cast<const char*>(wParam), msg == UM_PAGE_DATA ? int(lParam & 0xFFFF) : int(lParam));
    }
    void LoadStockNames(char* p, int n) override { Touch(p, n); }
    void LoadEnergyList(char* p, int n, int) override { Touch(p, n); }
    void LoadBuySellList(char* p, int n) override { Touch(p, n); }
    void LoadGainList(int, char* p, int n) override { Touch(p, n); }
    void LoadPickStockList(char* p, int n, int) override { Touch(p, n); }
    void ReceiveWeightPacket(char* p, int n) override { Touch(p, n); }
    void ShowServerMessage(bool, char* p, int n) override { Touch(p, n); }
    unsigned sum = 0;
};

} // namespace

// Input: a count of cuts (0..15), that many 16-bit cut positions, then the
// unscrambled bytes the server sends.
int FuzzFrameParser(const std::uint8_t* data, std::size_t size, int)
{
    FuzzSetUp();
    ModeFlags = MODE_FLAGS{};
    FuzzInput in(data, size);
    std::vector<std::size_t> cuts(in.Byte() % 16);
    for (auto& c : cuts)
        c = in.U16();
    std::string stream = in.Rest();
    SimScrambleReply(stream);
    for (auto& c : cuts)
        c = std::min(c, stream.size());
    cuts.push_back(stream.size());
    std::sort(cuts.begin(), cuts.end());

    ReadingHost host;
    FakeClientSocket socket;
    ServerLink link(host, socket);
    link.Pause = [](DWORD) {};
    link.Lookup = [](const char*, std::uint32_t*) { return false; };
    C_READ_DATA reader(link, socket);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(80);
    socket.Open();
    socket.Connect();
    std::size_t from = 0;
    for (std::size_t to : cuts) {
        if (to > from)
            socket.Feed(stream.data() + from, static_cast<int>(to - from));
        from = to;
        reader.Poll();
        link.ParseReceived();
    }
    socket.Close();
    return 0;
}

// A redirect reply (type 255, plain) of any text, then the next connection:
// the socket is given a dotted address and a port, or nothing at all.
int FuzzRedirect(const std::uint8_t* data, std::size_t size, int)
{
    FuzzSetUp();
    ModeFlags = MODE_FLAGS{};
    ReadingHost host;
    FakeClientSocket socket;
    ServerLink link(host, socket);
    link.Pause = [](DWORD) {};
    link.Lookup = [](const char*, std::uint32_t*) { return false; };
    LinkState(link).NoReconnect = 1;
    C_READ_DATA reader(link, socket);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(80);
    socket.Open();
    socket.Connect();
    const std::string payload(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, REPLY_PAYLOAD_MAX));
    if (payload.empty())
        return 0;
    std::string frame = SimReplyFrame(REPLY_REDIRECT, payload);
    SimScrambleReply(frame);
    socket.Feed(frame.data(), static_cast<int>(frame.size()));
    reader.Poll();
    link.ParseReceived();
    const int opens = socket.OpenCount;
    link.ConnectServer();
    if (socket.OpenCount > opens && (!IsDottedQuad(socket.Address()) || socket.Port() < 1 || socket.Port() > 65535))
        std::abort();
    socket.Close();
    return 0;
}
