/*
 * Makes 16 random bytes into a UUID and prints such bytes as hexadecimal. CreateUUID asks
 * getrandom first, then /dev/urandom, and mixes clock, process id and a counter if both fail,
 * after reporting it. The version and variant bits are stamped last, whichever source filled the
 * bytes.
 */
#include "Runtime/core/utilities/UUID.h"

#include "Runtime/core/utilities/LogReport.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace
{
bool FillFromKernel(uint8_t* out, size_t size)
{
    size_t filled = 0;
    while (filled < size)
    {
        // The call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // carries on from what is already filled.
        ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    if (filled == size)
        return true;

    // Kernels without getrandom still have the device.
    int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        return false;
    // Starts again from the first byte; anything getrandom delivered is overwritten.
    filled = 0;
    while (filled < size)
    {
        ssize_t got = read(device, out + filled, size - filled);
        // A read of 0 means end of file and counts as failure, since retrying it could loop
        // forever.
        if (got <= 0)
        {
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    close(device);
    return filled == size;
}

// Last resort: still unique within the process (counter) and unlikely to
// repeat across processes (clock, process id), though not unpredictable.
void FillFromClock(uint8_t* out, size_t size)
{
    static std::atomic<uint64_t> counter{0};
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The counter separates calls that get the same clock reading: its multiplier is odd, so
    // different counts give different products modulo 2^64.
    uint64_t state = static_cast<uint64_t>(now.tv_sec) * 1000000007ull ^ static_cast<uint64_t>(now.tv_nsec) ^
                     (static_cast<uint64_t>(getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    for (size_t i = 0; i < size; ++i)
    {
        // splitmix64 step
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        out[i] = static_cast<uint8_t>(z ^ (z >> 31));
    }
}
} // namespace

UUIDBytes CreateUUID()
{
    UUIDBytes bytes{};
    if (!FillFromKernel(bytes.data(), bytes.size()))
    {
        ErrorString("Could not read the kernel's random source; the UUID falls back to the clock");
        FillFromClock(bytes.data(), bytes.size());
    }
    // The high half of byte 6 becomes 4 and the top two bits of byte 8 become 10: 0xAB turns into
    // 0x4B here, and 0xFF into 0xBF below. UUIDToString reverses the bytes of each word, so the 4
    // appears as the eleventh digit of its text.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

std::string UUIDToString(const UUIDBytes& bytes)
{
    char text[33];
    for (int word = 0; word < 4; ++word)
    {
        const uint8_t* b = bytes.data() + word * 4;
        uint32_t value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        // Each call writes eight digits and a NUL, which the next word overwrites; the last NUL
        // takes the 33rd character.
        std::snprintf(text + word * 8, 9, "%08x", value);
    }
    return std::string(text, 32);
}
