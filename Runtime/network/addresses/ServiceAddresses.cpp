/*
 * Fills in a service's address from a JSON file named by an environment variable, and tells
 * whether a peer is connected to a given address. An address that is already set is kept and the
 * file isn't read. Otherwise the entry is split into host and port, and any failure is logged with
 * its reason.
 */
#include "Runtime/network/addresses/ServiceAddresses.h"

#include "Runtime/core/utilities/LogReport.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// The service's "host" or "host:port", or empty with the reason why not.
std::string ServiceEntry(const char* service, std::string& why)
{
    const char* path = std::getenv("VELTO_NETWORK_SERVICES");
    if (path == nullptr || *path == '\0')
    {
        why = "VELTO_NETWORK_SERVICES names no services file";
        return {};
    }
    std::ifstream file(path);
    // The false turns off exceptions: a missing or malformed file gives a discarded value, which
    // the object test below refuses.
    const nlohmann::json services = nlohmann::json::parse(file, nullptr, false);
    if (!services.is_object())
    {
        why = std::string("the services file ") + path + " is not a JSON object";
        return {};
    }
    const auto entry = services.find(service);
    if (entry == services.end() || !entry->is_string())
    {
        why = std::string("the services file ") + path + " names no \"" + service + "\"";
        return {};
    }
    return entry->get<std::string>();
}
} // namespace

bool ResolveAddress(TransportKit::SystemAddress& address, const char* service, const char* failure)
{
    if (address.binaryAddress != 0 && address.binaryAddress != TransportKit::UNASSIGNED_SYSTEM_ADDRESS.binaryAddress)
        return true;
    std::string why;
    const std::string entry = ServiceEntry(service, why);
    // Work is done on a copy, so the caller's address stays unchanged when resolving fails.
    TransportKit::SystemAddress found = address;
    bool resolved = false;
    if (!entry.empty())
    {
        const size_t colon = entry.rfind(':');
        // Without a colon the position is npos, and substr then takes the whole entry as the host.
        const std::string host = entry.substr(0, colon);
        char* end = nullptr;
        // An entry without a port keeps the one the caller put in address. With one, end shows
        // where the number stopped: "80x" stops at the x and is refused.
        const unsigned long port = colon == std::string::npos ? address.port : std::strtoul(entry.c_str() + colon + 1, &end, 10);
        if (colon != std::string::npos && (end == nullptr || *end != '\0' || port > 65535))
            why = "the port of \"" + entry + "\" is not a number of 0..65535";
        else if (!found.FromString(host.c_str()))
            why = "the host \"" + host + "\" was not found";
        else
        {
            // Set after FromString, so the port chosen above is the one that stays.
            found.port = static_cast<uint16_t>(port);
            resolved = true;
        }
    }
    if (!resolved)
    {
        ErrorString(std::string(failure) + " (" + why + ")");
        return false;
    }
    address = found;
    return true;
}

bool IsConnectedTo(const TransportKit::RakPeerInterface& peer, const TransportKit::SystemAddress& address)
{
    if (!peer.IsActive())
        return false;
    std::vector<TransportKit::SystemAddress> connected;
    peer.GetConnectionList(&connected);
    return std::find(connected.begin(), connected.end(), address) != connected.end();
}
