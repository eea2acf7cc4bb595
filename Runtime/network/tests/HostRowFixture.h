#pragma once
// A master server's reply row for one host, as the tests of the host list
// and of its script API feed it: four cells of the master server's own, the
// host's eight, the GUID.

#include "Runtime/network/masterserver/HostEntry.h"

#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"

inline TransportKit::DatabaseCell HostRowCell(TransportKit::DatabaseCellType type, double number,
                                              const std::string& text = "", std::vector<uint8_t> bytes = {})
{
    TransportKit::DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = type;
    cell.number = number;
    cell.text = text;
    cell.bytes = std::move(bytes);
    return cell;
}

/// "Hill Cup", NAT 1, 3.9 players of 9, password protected, "night run",
/// GUID "1234" (left out when withGUID is false).
inline TransportKit::DatabaseRow HostRow(std::vector<uint8_t> addresses, double port, bool withGUID = true)
{
    using TransportKit::kCellNumeric;
    using TransportKit::kCellText;
    TransportKit::DatabaseRow row;
    for (int i = 0; i < 4; ++i)
        row.cells.push_back(HostRowCell(kCellNumeric, i));
    row.cells.push_back(HostRowCell(kCellNumeric, 1));
    row.cells.push_back(HostRowCell(kCellText, 0, "Hill Cup"));
    row.cells.push_back(HostRowCell(kCellNumeric, 3.9));
    row.cells.push_back(HostRowCell(kCellNumeric, 9));
    row.cells.push_back(HostRowCell(kCellNumeric, 1));
    row.cells.push_back(HostRowCell(TransportKit::kCellBinary, 0, "", std::move(addresses)));
    row.cells.push_back(HostRowCell(kCellNumeric, port));
    row.cells.push_back(HostRowCell(kCellText, 0, "night run"));
    if (withGUID)
        row.cells.push_back(HostRowCell(kCellText, 0, "1234"));
    return row;
}
