#include "Runtime/network/tests/standins/StandinLog.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace standin
{

void AnnouncePort(uint16_t port)
{
    std::printf("PORT %u\n", unsigned(port));
    std::fflush(stdout);
}

void LogMessage(std::FILE* log, const char* event, const TransportKit::Packet& packet, int64_t milliseconds)
{
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (uint32_t i = 0; i < packet.length; ++i)
    {
        hex += kDigits[packet.data[i] >> 4];
        hex += kDigits[packet.data[i] & 15];
    }
    const std::string time = milliseconds >= 0 ? ", \"ms\": " + std::to_string(milliseconds) : "";
    std::fprintf(log, "{\"event\": \"%s\", \"from\": \"%s\", \"guid\": \"%s\", \"bytes\": \"%s\"%s}\n",
                 event, packet.systemAddress.ToString().c_str(), packet.guid.ToString().c_str(), hex.c_str(),
                 time.c_str());
    std::fflush(log);
}

bool KeepRunning()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
        return true;
    char byte;
    return read(STDIN_FILENO, &byte, 1) > 0;
}

std::string Option(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return fallback;
}

bool Flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

} // namespace standin
