// The packet capture: one JSON object a line, written whole under a lock so
// that two peers of one process never interleave.

#include "KitCapture.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace TransportKit
{
namespace
{

std::mutex g_CaptureLock;

FILE* CaptureFile()
{
    // The initializer runs once, at the first packet, and other threads wait for it. A null result
    // is kept too, so a failed open is reported once and not tried again.
    static FILE* file = [] {
        const char* path = std::getenv("VELTO_TRANSPORT_CAPTURE");
        if (path == nullptr || *path == '\0')
            return static_cast<FILE*>(nullptr);
        FILE* opened = std::fopen(path, "a");
        if (opened == nullptr)
            ErrorString(std::string("The transport capture cannot open ") + path);
        return opened;
    }();
    return file;
}

} // namespace

void CapturePacket(CaptureDirection direction, const SystemAddress& peer, int reliability, int channel,
                   const unsigned char* data, size_t length)
{
    // With no capture file, the call ends before any text is built.
    FILE* file = CaptureFile();
    if (file == nullptr)
        return;
    static const char kHex[] = "0123456789abcdef";
    std::string line = std::string("{\"direction\":\"") + (direction == CaptureDirection::Sent ? "sent" : "received") +
                       "\",\"peer\":\"" + peer.ToString() + "\",\"reliability\":" + std::to_string(reliability) +
                       ",\"channel\":" + std::to_string(channel) + ",\"bytes\":\"";
    // Two hex digits a byte, plus room for the closing characters.
    line.reserve(line.size() + length * 2 + 4);
    for (size_t i = 0; i < length; ++i)
    {
        // High half first: the byte 0x3c becomes 3, then c.
        line += kHex[data[i] >> 4];
        line += kHex[data[i] & 15];
    }
    line += "\"}\n";
    // The line is already complete here, so the lock is held only for the write and the flush.
    std::lock_guard<std::mutex> lock(g_CaptureLock);
    std::fwrite(line.data(), 1, line.size(), file);
    // Flushing each line keeps it in the file even if the process crashes later.
    std::fflush(file);
}

} // namespace TransportKit
