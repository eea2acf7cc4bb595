#pragma once
// Shared by the audio benchmarks: bytes in memory read through
// libvorbisfile's callbacks (and, by the same reads and seeks, mpg123's).

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

/// A read position in bytes held elsewhere.
struct Memory
{
    const std::vector<uint8_t>* bytes;
    size_t at;
};

inline size_t OggRead(void* to, size_t size, size_t count, void* data)
{
    Memory& m = *static_cast<Memory*>(data);
    const size_t n = std::min(size * count, m.bytes->size() - m.at);
    std::memcpy(to, m.bytes->data() + m.at, n);
    m.at += n;
    return size ? n / size : 0;
}

inline int OggSeek(void* data, ogg_int64_t offset, int whence)
{
    Memory& m = *static_cast<Memory*>(data);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m.at) : m.bytes->size();
    if (base + offset < 0 || base + offset > static_cast<int64_t>(m.bytes->size()))
        return -1;
    m.at = static_cast<size_t>(base + offset);
    return 0;
}

inline long OggTell(void* data)
{
    return static_cast<long>(static_cast<Memory*>(data)->at);
}

/// libvorbisfile's callbacks over a Memory.
inline ov_callbacks MemoryCallbacks()
{
    return ov_callbacks{&OggRead, &OggSeek, nullptr, &OggTell};
}
