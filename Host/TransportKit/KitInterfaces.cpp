// The local interface list behind GetInternalID.

#include "KitPeer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace TransportKit
{
namespace
{

std::mutex g_TestLock;
// While this is not empty it replaces the machine's own list; setting an empty vector brings that
// back.
std::vector<uint32_t> g_TestAddresses;

} // namespace

void SetInterfaceAddressesForTesting(const std::vector<uint32_t>& networkOrderAddresses)
{
    std::lock_guard<std::mutex> lock(g_TestLock);
    g_TestAddresses = networkOrderAddresses;
}

std::vector<uint32_t> GetInterfaceAddresses()
{
    {
        std::lock_guard<std::mutex> lock(g_TestLock);
        if (!g_TestAddresses.empty())
            return g_TestAddresses;
    }
    std::vector<uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the pointer is tested before its family.
        // Addresses stay in network order.
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) != 0)
            addresses.push_back(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(list);
    return addresses;
}

// The first usable address in list order wins, so the result depends on the order the system lists
// its interfaces in.
uint32_t FirstInterfaceAddress()
{
    for (uint32_t address : GetInterfaceAddresses())
    {
        // Neither loopback nor the unspecified address names this machine
        // to another one.
        if ((ntohl(address) >> 24) != 127 && address != 0)
            return address;
    }
    // Also reached when the interfaces could not be listed, as the list is then empty.
    return htonl(INADDR_LOOPBACK);
}

} // namespace TransportKit
