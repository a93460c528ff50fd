#pragma once
// Whole-block reads and writes on a POSIX file descriptor: the system may
// take or give a block only in part, or be interrupted by a signal.
#include <cstddef>

// True when all n bytes were written; false at the first error or at a write
// that takes nothing (a full disk, a file-size limit), which asking again
// would never end.
bool WriteAllBytes(int fd, const void* data, std::size_t n);
// True when all n bytes were read; false at an error or an early end of file.
bool ReadAllBytes(int fd, void* out, std::size_t n);
