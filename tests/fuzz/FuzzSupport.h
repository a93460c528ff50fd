#pragma once
// What every fuzz target shares: one application on the offscreen platform,
// a private settings and data folder for the process, and a reader that
// turns the fuzzer's bytes into a bounded script of operations.
#include <cstddef>
#include <cstdint>
#include <string>

// Reads fields from the input; past its end every read gives zero bytes.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t U16()
    {
        const std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | (Byte() << 8));
    }
    // A field: a 16-bit length (cut to what is left), then that many bytes.
    std::string Field()
    {
        std::size_t n = U16();
        n = n < size_ - Used() ? n : size_ - Used();
        std::string s(reinterpret_cast<const char*>(data_ + Used()), n);
        pos_ += n;
        return s;
    }
    std::string Rest()
    {
        std::string s(reinterpret_cast<const char*>(data_ + Used()), size_ - Used());
        pos_ = size_;
        return s;
    }

private:
    std::size_t Used() const { return pos_ < size_ ? pos_ : size_; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Creates, once per process, the application, the settings folder (as
// OSTRAND_CONFIG_DIR) and the data folder, which becomes the working folder,
// and answers every message box and modal dialog at once.
void FuzzSetUp();
// The process's data folder (absolute, no trailing slash).
const std::string& FuzzDataDir();
// Replaces a file by bytes; parent folders are made.
void FuzzWriteFile(const std::string& path, const std::string& bytes);
// Removes every file and folder under the data folder, so that one input
// never reads what another left.
void FuzzClearDataDir();
// Runs the posted events and queued messages a few rounds.
void FuzzPumpEvents();
// An all-stock lookup that knows every non-empty code, by the name "FUZZ".
bool FuzzFindStock(const char* code, char name[16]);

// The entry points, one per target ("which" picks the reply, page, file or value).
int FuzzFrameParser(const std::uint8_t* data, std::size_t size, int which);
int FuzzRedirect(const std::uint8_t* data, std::size_t size, int which);
int FuzzSocketPath(const std::uint8_t* data, std::size_t size, int which);
int FuzzMainReply(const std::uint8_t* data, std::size_t size, int which);
int FuzzListCache(const std::uint8_t* data, std::size_t size, int which);
int FuzzPage(const std::uint8_t* data, std::size_t size, int which);
int FuzzCacheFile(const std::uint8_t* data, std::size_t size, int which);
int FuzzRegistryValue(const std::uint8_t* data, std::size_t size, int which);
// Draws a page (ClientPage number) with nothing loaded, at 640 x 400.
void FuzzDrawPage(int page);
