/*
 * Both functions loop until the whole block has moved, retrying calls that a signal interrupted;
 * after a failure, part of the block may already have been transferred.
 */
#include "platform/FileBytes.h"

#include <cerrno>

#include <unistd.h>

bool WriteAllBytes(int fd, const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // If 20 of 32 bytes went out, the next pass writes the last 12.
        p += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAllBytes(int fd, void* out, std::size_t n)
{
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}
