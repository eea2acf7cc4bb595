// A master server's reply on arbitrary bytes: the kit's table reader, the
// host list made from it, and the row-update reader. Every count and length
// is checked against the bytes left, so no input allocates more than it
// holds, and whatever reads writes back to the same bytes.

#include "Runtime/network/masterserver/HostEntry.h"

#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TransportKit::DatabaseTable table;
    if (TransportKit::ReadDatabaseTable(data, size, table))
    {
        const std::vector<uint8_t> again = TransportKit::WriteDatabaseTable(table);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    const std::vector<HostEntry> hosts = ParseHostList(data, size, "fuzz");
    if (hosts.size() > table.rows.size())
        std::abort();
    for (const HostEntry& host : hosts)
    {
        if (host.IP.size() * kHostAddressSlot > size || host.port == 0)
            std::abort();
    }
    TransportKit::DatabaseRowUpdate update;
    if (TransportKit::ReadDatabaseRowUpdate(data, size, update))
    {
        const std::vector<uint8_t> again = TransportKit::WriteDatabaseRowUpdate(update);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    return 0;
}
