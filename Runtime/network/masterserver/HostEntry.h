#pragma once
// One hosted game of a master server's list, as scripts see it.

#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"

#include <string>
#include <vector>

struct HostEntry
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> IP;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

/// The bytes a registration's address cell carries per address.
constexpr size_t kHostAddressSlot = 16;

/// The hosts of a reply's table (the bytes after 78), of the queried game
/// type. Rows that are not hosts are skipped with a report; a table that
/// cannot be read gives none, with a report.
std::vector<HostEntry> ParseHostList(const uint8_t* data, size_t length, const std::string& gameType);
/// The address cell of a row: a 16-byte slot per address, zero-padded.
std::vector<uint8_t> PackHostAddresses(const std::vector<std::string>& addresses);
