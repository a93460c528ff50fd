#pragma once
// The hostile middlebox of --corrupt: mutates reply payloads and makes up
// frames of random types, from its own seeded generator so that a run is
// repeatable. The keep-alive answer is never touched, or the client would
// drop a link that is otherwise fine and the run would test reconnecting only.
#include "tools/quote-sim/SimMarket.h"

#include <cstddef>
#include <cstdint>
#include <string>

class SimCorruptor {
public:
    explicit SimCorruptor(std::uint64_t seed) : random_(seed ^ 0xC0BB0C7ED5EEDull) {}

    // True with probability rate (0..1).
    bool Roll(double rate);
    // A few edits of the bytes: flipped and replaced bytes, inserted runs of
    // digits, signs, separators or raw bytes, removed and repeated stretches.
    // The result is never empty and never longer than maxLength.
    void Mutate(std::string& bytes, std::size_t maxLength);
    // A reply type for an injected frame: any type but the keep-alive answer.
    int InjectedType();
    // An injected frame's payload: a mutation of like (a payload of the
    // connection) or, now and then, raw random bytes.
    std::string InjectedPayload(const std::string& like, std::size_t maxLength);

private:
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random_.Next() % n); }
    std::string Piece();

    SimRandom random_;
};
