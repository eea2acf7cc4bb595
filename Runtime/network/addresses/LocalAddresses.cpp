/*
 * Finds this device's IPv4 addresses and sorts public from private ones. The outgoing address
 * comes from asking the system which local address it would use for a route; when that fails after
 * the socket is open, the interface list supplies one instead. The public test runs over that same
 * list, so it sees no more addresses than the list's limit.
 */
#include "Runtime/network/addresses/LocalAddresses.h"

#include "Runtime/core/utilities/LogReport.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

// A documentation address (never routed to anyone): connecting a UDP socket
// to it sends nothing and only picks the route and the local address.
constexpr const char* kRouteProbeAddress = "198.51.100.1";
constexpr uint16_t kRouteProbePort = 80;

std::string FirstListedOrNone()
{
    const std::vector<std::string> addresses = GetIPs();
    return addresses.empty() ? std::string("0.0.0.0") : addresses.front();
}

std::string SystemError(const char* what)
{
    // errno has to be read before another system call changes it, so callers build this text
    // straight after the failure.
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::vector<std::string> GetIPs()
{
    std::vector<std::string> addresses;
    for (uint32_t address : TransportKit::GetInterfaceAddresses())
    {
        char text[INET_ADDRSTRLEN] = {};
        in_addr value{};
        // The interface addresses are already in network byte order, as in_addr expects, so no
        // swap is made.
        value.s_addr = address;
        if (inet_ntop(AF_INET, &value, text, sizeof(text)) == nullptr || std::strcmp(text, "127.0.0.1") == 0)
            continue;
        addresses.push_back(text);
        // Tested after adding, so the list stops at exactly the limit; skipped addresses don't
        // count towards it.
        if (addresses.size() == kMaximumListedAddresses)
            break;
    }
    return addresses;
}

std::string GetLocalIP()
{
    const int socketFd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socketFd < 1)
    {
        ErrorString(SystemError("GetLocalIP: Error setting socket"));
        if (socketFd == 0)
            close(socketFd);
        return "0.0.0.0";
    }
    sockaddr_in probe{};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(kRouteProbePort);
    inet_pton(AF_INET, kRouteProbeAddress, &probe.sin_addr);
    std::string result;
    if (connect(socketFd, reinterpret_cast<sockaddr*>(&probe), sizeof(probe)) != 0)
    {
        LogString(SystemError("GetLocalIP: Error during connect"));
        result = FirstListedOrNone();
    }
    else
    {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        char text[INET_ADDRSTRLEN] = {};
        // Connecting bound the socket to a local address, and getsockname reads back the one the
        // system chose.
        if (getsockname(socketFd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) == nullptr)
        {
            LogString(SystemError("GetLocalIP: Error using getsockname"));
            result = FirstListedOrNone();
        }
        else
            result = text;
    }
    close(socketFd);
    return result;
}

bool IsPublicIPv4(uint32_t networkOrderAddress)
{
    const uint32_t address = ntohl(networkOrderAddress);
    // Each private network's first and last host; its network and broadcast
    // addresses count as public.
    struct Range
    {
        uint32_t first, last;
    };
    static const Range kPrivate[] = {
        {0x0A000001u, 0x0AFFFFFEu}, // 10.0.0.1 .. 10.255.255.254
        {0xA9FE0001u, 0xA9FEFFFEu}, // 169.254.0.1 .. 169.254.255.254
        {0xAC100001u, 0xAC1FFFFEu}, // 172.16.0.1 .. 172.31.255.254
        {0xC0A80001u, 0xC0A8FFFEu}, // 192.168.0.1 .. 192.168.255.254
        {0x7F000001u, 0x7F000001u}, // 127.0.0.1
    };
    for (const Range& range : kPrivate)
    {
        if (address >= range.first && address <= range.last)
            return false;
    }
    return true;
}

bool CheckForPublicAddress()
{
    for (const std::string& text : GetIPs())
    {
        in_addr value{};
        if (inet_pton(AF_INET, text.c_str(), &value) == 1 && IsPublicIPv4(value.s_addr))
            return true;
    }
    // Also the answer when no address is listed.
    return false;
}
