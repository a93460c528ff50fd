#pragma once
// RECEIVE_RING: the 60000-byte ring of unscrambled received bytes between the
// reader, which writes what the socket holds, and the parser, which reads it.
// RingWrite is the next byte the reader writes, RingRead the next byte the
// parser reads; both wrap after 59999. Equal indexes mean empty, so at most
// 59999 bytes are held unread.
#include <algorithm>
#include <cstdint>
#include <cstring>

inline constexpr int RECEIVE_RING_SIZE = 60000;

class RECEIVE_RING {
public:
    std::int32_t RingWrite() const { return write_; }
    std::int32_t RingRead() const { return read_; }
    bool Empty() const { return read_ == write_; }
    // What the reader may write without overwriting an unread byte.
    int Free() const { return (read_ - write_ - 1 + RECEIVE_RING_SIZE) % RECEIVE_RING_SIZE; }

    // The reader's side: n bytes (at most Free()), each through decode, in
    // order, in runs up to the ring's end so that the loop over a run is a
    // plain one over two arrays.
    template <class Decode>
    void Write(const std::uint8_t* from, int n, Decode decode)
    {
        int done = 0;
        while (done < n) {
            const int run = std::min(n - done, RECEIVE_RING_SIZE - write_);
            std::uint8_t* to = bytes_ + write_;
            const std::uint8_t* source = from + done;
            for (int i = 0; i < run; ++i)
                to[i] = decode(source[i]);
            write_ = write_ + run >= RECEIVE_RING_SIZE ? 0 : write_ + run;
            done += run;
        }
    }

    // The parser's side: the next unread byte (the ring is not empty).
    std::uint8_t ReadByte()
    {
        const std::uint8_t byte = bytes_[read_];
        if (++read_ >= RECEIVE_RING_SIZE)
            read_ = 0;
        return byte;
    }
    // Up to max unread bytes that lie in one piece (up to the ring's end or
    // the write index), taken as read; their count.
    int ReadRun(int max, const std::uint8_t** run)
    {
        const int end = write_ > read_ ? write_ : RECEIVE_RING_SIZE;
        const int n = std::min(end - read_, max);
        *run = bytes_ + read_;
        read_ += n;
        if (read_ >= RECEIVE_RING_SIZE)
            read_ = 0;
        return n;
    }
    // Every unread byte is dropped.
    void Skip() { read_ = write_; }
    // All 60000 bytes zero; the indexes stay.
    void Clear() { std::memset(bytes_, 0, sizeof bytes_); }

private:
    friend class ServerLinkTestAccess;
    std::uint8_t bytes_[RECEIVE_RING_SIZE] = {};
    std::int32_t write_ = 0;
    std::int32_t read_ = 0;
};
