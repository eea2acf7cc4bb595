#include "Runtime/network/tests/standins/StandinLog.h"

#include "Runtime/core/utilities/WordUtility.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace standin
{

void AnnouncePort(uint16_t port)
{
    std::printf("PORT %u\n", unsigned(port));
    // Standard output to a pipe is buffered in full, so without the flush the waiting reader would
    // not see the line.
    std::fflush(stdout);
}

namespace
{
// guid: written when given; milliseconds: the kit's clock, written when not negative.
void LogLine(std::FILE* log, const char* event, const char* direction, const TransportKit::SystemAddress& peer,
             const TransportKit::KitGUID* guid, const unsigned char* data, uint32_t length, int64_t milliseconds)
{
    const std::string hex = BytesToHex(data, length);
    const std::string who = guid != nullptr ? ", \"guid\": \"" + guid->ToString() + "\"" : "";
    const std::string time = milliseconds >= 0 ? ", \"ms\": " + std::to_string(milliseconds) : "";
    std::fprintf(log, "{\"event\": \"%s\", \"%s\": \"%s\"%s, \"bytes\": \"%s\"%s}\n", event, direction,
                 peer.ToString().c_str(), who.c_str(), hex.c_str(), time.c_str());
    std::fflush(log);
}
} // namespace

void LogMessage(std::FILE* log, const char* event, const TransportKit::Packet& packet, int64_t milliseconds)
{
    LogLine(log, event, "from", packet.systemAddress, &packet.guid, packet.data, packet.length, milliseconds);
}

void LogSent(std::FILE* log, const char* event, const TransportKit::SystemAddress& to, const unsigned char* data,
             uint32_t length, const TransportKit::KitGUID* guid)
{
    // A negative time leaves "ms" out of the line.
    LogLine(log, event, "to", to, guid, data, length, -1);
}

bool KeepRunning()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The zero timeout makes poll return at once. Nothing to read, or a failed poll, counts as
    // still running.
    if (poll(&input, 1, 0) <= 0)
        return true;
    char byte;
    // At end of input read returns 0, which stops the loop. Bytes that were written are swallowed
    // one per call and do not stop it.
    return read(STDIN_FILENO, &byte, 1) > 0;
}

std::string Option(int argc, char** argv, const char* name, const char* fallback)
{
    // Stops one short of the end, so a name given last, without a value, yields the fallback. The
    // first match wins.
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

int PortOption(int argc, char** argv)
{
    const std::string text = Option(argc, argv, "--port", "0");
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "80x" leaves end at the x and gives -1, as do empty text
    // and 65536.
    return end != text.c_str() && *end == '\0' && port >= 0 && port <= 65535 ? static_cast<int>(port) : -1;
}

bool PrintedHelp(int argc, char** argv, const char* usage)
{
    if (!Flag(argc, argv, "--help"))
        return false;
    std::printf("%s\n"
                "Every stand-in listens on 127.0.0.1 only:\n"
                "  --port P    bind port P (default 0: a free port)\n"
                "  --log FILE  one JSON line per message received and sent (default /dev/null)\n"
                "  --help      this text\n"
                "Once it listens it prints \"PORT n\" on a line of its own (n: the bound port).\n"
                "It runs until its standard input closes: keep a pipe open to it, and close\n"
                "the pipe (or end the process) to stop it. Started with a closed input\n"
                "(< /dev/null) it ends at once.\n",
                usage);
    return true;
}

} // namespace standin
