// Addresses, GUIDs and the clock.

#include "TransportKit/KitTypes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <strings.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace TransportKit
{

const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;
const KitGUID UNASSIGNED_KIT_GUID;

std::string SystemAddress::ToString(bool writePort) const
{
    if (binaryAddress == 0xFFFFFFFFu && port == 0xFFFF)
        return "UNASSIGNED_SYSTEM_ADDRESS";
    char text[INET_ADDRSTRLEN + 8];
    in_addr address{};
    address.s_addr = binaryAddress;
    inet_ntop(AF_INET, &address, text, INET_ADDRSTRLEN);
    std::string result = text;
    if (writePort)
        result += ":" + std::to_string(port);
    return result;
}

bool SystemAddress::FromString(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    if (strncasecmp(text, "localhost", 9) == 0)
    {
        // s_addr holds network byte order, hence htonl; port is kept in host order, so ToString
        // prints it unconverted.
        binaryAddress = htonl(INADDR_LOOPBACK);
        return true;
    }
    std::string host = text;
    const size_t colon = host.find(':');
    std::string portText;
    if (colon != std::string::npos)
    {
        portText = host.substr(colon + 1);
        host.resize(colon);
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1)
    {
        // Without a port in the text the member keeps its earlier value. A bad port, such as
        // 70000, returns before either member has changed.
        if (!portText.empty())
        {
            char* end = nullptr;
            const unsigned long value = std::strtoul(portText.c_str(), &end, 10);
            if (*end != '\0' || value > 65535)
                return false;
            port = static_cast<uint16_t>(value);
        }
        binaryAddress = address.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Not a dotted address, so the name is looked up, which can block the caller. The hints limit
    // the results to IPv4, which makes the sockaddr_in cast below valid; the first result is
    // taken.
    if (getaddrinfo(text, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    binaryAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

std::string KitGUID::ToString() const
{
    if (g == UNASSIGNED_KIT_GUID.g)
        return "UNASSIGNED_KIT_GUID";
    return std::to_string(g);
}

bool KitGUID::FromString(const char* text)
{
    // strtoull would skip leading blanks and accept a sign, turning -1 into the largest value, so
    // the first character must be a digit.
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    // strtoull sets errno on overflow but never clears it, so an older ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE)
        return false;
    g = value;
    return true;
}

Time GetTime()
{
    using namespace std::chrono;
    // The steady clock ignores changes to the wall clock. Its starting point is unspecified, so
    // only differences between two times have meaning.
    return static_cast<Time>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace TransportKit
