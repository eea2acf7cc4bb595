#pragma once
// This device's addresses, for scripts: the address of the interface the
// route to the internet leaves by, the interface list, and the public test.

#include <cstdint>
#include <string>
#include <vector>

/// At most this many addresses are listed.
constexpr size_t kMaximumListedAddresses = 10;

/// The outgoing interface's IPv4 address; without a route the first listed
/// address, else "0.0.0.0".
std::string GetLocalIP();
/// The dotted IPv4 addresses of the interfaces that are up, loopback left
/// out, at most kMaximumListedAddresses.
std::vector<std::string> GetIPs();
/// False for the private, link-local and loopback hosts; true otherwise.
bool IsPublicIPv4(uint32_t networkOrderAddress);
/// Whether this device has a public address: any listed one that is.
bool CheckForPublicAddress();
