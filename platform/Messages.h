#pragma once
// Numbered window messages between the client's windows and objects.
//
// A receiver is a QObject that also implements MessageHandler. Posted messages
// are queued on the receiver's thread (FIFO per receiver) and silently dropped
// when the receiver is destroyed before delivery. A posted message carries
// values or owned copies only: never a pointer into a buffer that may be freed
// before it is delivered. Sent messages are a synchronous call.
#include <cstdint>

class QObject;

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::uintptr_t;
using LRESULT = std::intptr_t;

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Queues msg for receiver; false when receiver is null or handles no messages.
bool PostMessageTo(QObject* receiver, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Calls the receiver's handler at once; 0 when receiver is null or handles no messages.
LRESULT SendMessageTo(QObject* receiver, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// High word / low word helpers of a 32-bit message parameter.
constexpr unsigned HiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
constexpr unsigned LoWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr std::uintptr_t MakeLong(unsigned lo, unsigned hi)
{
    return static_cast<std::uintptr_t>(((hi & 0xFFFFu) << 16) | (lo & 0xFFFFu));
}
