// The measurement over an ICMP datagram socket, which the kernel allows only
// to the groups net.ipv4.ping_group_range names (as root too). There is no
// raw-socket fallback: it needs privilege, and on loopback it would take its
// own request for the reply.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/network/ping/PingTime.h"

#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

constexpr uint8_t kEchoRequestType = 8;
constexpr uint8_t kPayloadByte = 'X';
constexpr int kReplyTimeoutSeconds = 1;

void ReportSystemError(const char* what, int error)
{
    std::string message = std::string(what) + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
        message += " (ICMP datagram sockets are open only to the groups in net.ipv4.ping_group_range)";
    ErrorString(message);
}

// Reports, closes the socket when there is one, and ends done with -1.
void Fail(PingTime& ping, const char* what, int error, int socketFd)
{
    ReportSystemError(what, error);
    if (socketFd >= 0)
        close(socketFd);
    ping.Finish(-1);
}

} // namespace

EchoRequest BuildEchoRequest()
{
    EchoRequest request{};
    request[0] = kEchoRequestType;
    for (size_t i = 8; i < kEchoRequestSize - 1; ++i)
        request[i] = kPayloadByte;
    // The Internet checksum: the ones' complement of the ones' complement
    // sum of the big-endian 16-bit words.
    uint32_t sum = 0;
    for (size_t i = 0; i < kEchoRequestSize; i += 2)
        sum += uint32_t(request[i]) << 8 | request[i + 1];
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t checksum = static_cast<uint16_t>(~sum);
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum & 0xFF);
    return request;
}

void MeasurePing(PingTime& ping)
{
    ping.Restart();
    const std::string ip = ping.GetIP();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        ping.Finish(-1);
    }
    else if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1)
    {
        ErrorString("Ping: \"" + ip + "\" is not a dotted IPv4 address");
        ping.Finish(-1);
    }
    else
    {
        const int socketFd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        timeval timeout{kReplyTimeoutSeconds, 0};
        if (socketFd < 0)
            Fail(ping, "Ping: Error creating socket", errno, -1);
        else if (setsockopt(socketFd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
            Fail(ping, "Ping: Error setting socket options", errno, socketFd);
        else if (connect(socketFd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
            Fail(ping, "Ping: Error during connect", errno, socketFd);
        else
        {
            const EchoRequest request = BuildEchoRequest();
            const TransportKit::Time start = TransportKit::GetTime();
            const ssize_t sent = send(socketFd, request.data(), request.size(), 0);
            uint8_t reply[kEchoRequestSize];
            if (sent != ssize_t(request.size()))
                Fail(ping, "Ping: Error sending ICMP packet", sent < 0 ? errno : EMSGSIZE, socketFd);
            else
            {
                // Any datagram counts as the reply: the socket takes only
                // echo replies from the connected address.
                const ssize_t received = recv(socketFd, reply, sizeof(reply), 0);
                if (received < 0)
                    Fail(ping, "Ping: Error receiving ICMP packet response. Possibly a timeout.", errno, socketFd);
                else if (received == 0)
                    Fail(ping, "Ping: Nothing to receive", ENODATA, socketFd);
                else
                {
                    const int time = static_cast<int>(TransportKit::GetTime() - start);
                    if (close(socketFd) != 0)
                        ReportSystemError("Ping: Error closing socket", errno);
                    ping.Finish(time);
                }
            }
        }
    }
    ping.Release();
}
