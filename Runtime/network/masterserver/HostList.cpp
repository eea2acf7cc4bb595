#include "Runtime/network/masterserver/HostEntry.h"

#include "Runtime/network/manager/NetworkLog.h"

#include <cstring>

using TransportKit::DatabaseCell;

namespace
{
// Cells 0-3 are the master server's own; 4-11 the registration's; 12 the GUID.
enum HostColumn
{
    kNatCell = 4,
    kNameCell,
    kPlayersCell,
    kLimitCell,
    kPasswordCell,
    kAddressCell,
    kPortCell,
    kCommentCell,
    kGUIDCell,
    kHostCells,
};

bool Holds(const DatabaseCell& cell, TransportKit::DatabaseCellType type)
{
    return !cell.isEmpty && cell.type == type;
}

// A numeric cell truncated to int; out-of-range and empty values read 0.
int Whole(const DatabaseCell& cell)
{
    if (!Holds(cell, TransportKit::kCellNumeric) || !(cell.number > -2147483649.0 && cell.number < 2147483648.0))
        return 0;
    return static_cast<int>(cell.number);
}
} // namespace

std::vector<HostEntry> ParseHostList(const uint8_t* data, size_t length, const std::string& gameType)
{
    std::vector<HostEntry> hosts;
    TransportKit::DatabaseTable table;
    if (!TransportKit::ReadDatabaseTable(data, length, table))
    {
        NetworkError(nullptr, "Received a host list from the master server that cannot be read (%zu bytes)", length);
        return hosts;
    }
    for (const TransportKit::DatabaseRow& row : table.rows)
    {
        const std::vector<DatabaseCell>& cells = row.cells;
        if (cells.size() < kHostCells || !Holds(cells[kNameCell], TransportKit::kCellText) ||
            !Holds(cells[kAddressCell], TransportKit::kCellBinary) || Whole(cells[kPortCell]) == 0 ||
            !Holds(cells[kGUIDCell], TransportKit::kCellText))
        {
            NetworkError(nullptr, "Received malformed data in the host list from the master server\n");
            continue;
        }
        HostEntry host;
        host.useNat = Whole(cells[kNatCell]);
        host.gameType = gameType;
        host.gameName = cells[kNameCell].text;
        host.connectedPlayers = Whole(cells[kPlayersCell]);
        host.playerLimit = Whole(cells[kLimitCell]);
        host.port = Whole(cells[kPortCell]);
        host.passwordProtected = Holds(cells[kPasswordCell], TransportKit::kCellNumeric) && cells[kPasswordCell].number != 0.0;
        host.comment = Holds(cells[kCommentCell], TransportKit::kCellText) ? cells[kCommentCell].text : std::string();
        host.guid = cells[kGUIDCell].text;
        const std::vector<uint8_t>& slots = cells[kAddressCell].bytes;
        if (slots.size() % kHostAddressSlot != 0)
            NetworkError(nullptr, "Malformed data inside IP information packet. Size was %f", double(slots.size()));
        else
        {
            for (size_t at = 0; at < slots.size(); at += kHostAddressSlot)
            {
                const char* slot = reinterpret_cast<const char*>(slots.data() + at);
                const std::string address(slot, strnlen(slot, kHostAddressSlot));
                if (address.empty())
                    break;
                host.IP.push_back(address);
            }
        }
        hosts.push_back(std::move(host));
    }
    return hosts;
}

std::vector<uint8_t> PackHostAddresses(const std::vector<std::string>& addresses)
{
    std::vector<uint8_t> slots(addresses.size() * kHostAddressSlot, 0);
    for (size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(slots.data() + i * kHostAddressSlot, addresses[i].data(),
                    std::min(addresses[i].size(), kHostAddressSlot - 1));
    return slots;
}
