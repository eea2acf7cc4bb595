/*
 * Converts database tables, row updates and client requests to and from a flat byte form. Writer
 * appends big-endian numbers and length-prefixed texts and blobs to one buffer; Reader walks the
 * same layout back and remembers a failure, so a decoder can read several fields and test ok once.
 * The table and row-update functions are built from these two, and the client's methods write a
 * request and pass it to SendBytes. Fields carry no names or tags, so a reader has to take them in
 * exactly the order its writer put them.
 */
#include "TransportKit/LightweightDatabase.h"

#include "TransportKit/RakPeerInterface.h"

#include <algorithm>
#include <cstring>

namespace TransportKit
{

namespace
{

class Writer
{
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t value) { bytes.push_back(value); }
    void U16(uint16_t value)
    {
        // High byte first, whatever the machine's own order: 0x1234 goes out as 0x12, 0x34.
        U8(uint8_t(value >> 8));
        U8(uint8_t(value));
    }
    void U32(uint32_t value)
    {
        U16(uint16_t(value >> 16));
        U16(uint16_t(value));
    }
    void Double(double value)
    {
        uint64_t bits;
        // The bits are copied, not the value converted, so fractions and negative zero survive.
        std::memcpy(&bits, &value, sizeof(bits));
        U32(uint32_t(bits >> 32));
        U32(uint32_t(bits));
    }
    // Longer texts are cut at the 16-bit length.
    void Text(const std::string& text)
    {
        const size_t length = std::min<size_t>(text.size(), 0xFFFF);
        U16(uint16_t(length));
        bytes.insert(bytes.end(), text.begin(), text.begin() + length);
    }
    void Bytes(const std::vector<uint8_t>& data)
    {
        // A blob's length takes 32 bits, where a text's takes 16.
        U32(uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    void Cell(const DatabaseCell& cell)
    {
        // Flag, type, then the value. An empty cell still carries its type and ends after these
        // two bytes, the minimum kCellBytes counts on.
        U8(cell.isEmpty ? 0 : 1);
        U8(cell.type);
        if (cell.isEmpty)
            return;
        if (cell.type == kCellNumeric)
            Double(cell.number);
        else if (cell.type == kCellText)
            Text(cell.text);
        else
            Bytes(cell.bytes);
    }
};

// Every read checks the bytes left first; a failed read leaves the reader
// failed for good.
class Reader
{
public:
    Reader(const uint8_t* data, size_t length) : m_Data(data), m_Left(length) {}

    bool ok = true;
    // Zero after a failure, so the count checks then refuse any count above zero.
    size_t Left() const { return ok ? m_Left : 0; }

    const uint8_t* Take(size_t count)
    {
        // Compared with the bytes left before the pointer moves, so a huge count cannot carry it
        // past the end.
        if (!ok || count > m_Left)
        {
            ok = false;
            return nullptr;
        }
        const uint8_t* at = m_Data;
        m_Data += count;
        m_Left -= count;
        return at;
    }
    uint8_t U8()
    {
        const uint8_t* at = Take(1);
        // A failed read gives 0, which is also a valid value: only ok tells the two apart.
        return at != nullptr ? at[0] : 0;
    }
    uint16_t U16()
    {
        const uint8_t* at = Take(2);
        return at != nullptr ? uint16_t(at[0] << 8 | at[1]) : 0;
    }
    uint32_t U32()
    {
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    double Double()
    {
        const uint64_t bits = uint64_t(U32()) << 32 | U32();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    std::string Text()
    {
        const uint16_t length = U16();
        const uint8_t* at = Take(length);
        return at != nullptr ? std::string(reinterpret_cast<const char*>(at), length) : std::string();
    }
    std::vector<uint8_t> Bytes()
    {
        const uint32_t length = U32();
        // Checked before the vector is made, so a false length of 4 GB allocates nothing.
        const uint8_t* at = Take(length);
        return at != nullptr ? std::vector<uint8_t>(at, at + length) : std::vector<uint8_t>();
    }
    bool Cell(DatabaseCell& cell)
    {
        // The writer's flag is 0 or 1: any other byte is no table this
        // kit wrote, and reading it as "not empty" would write back another.
        const uint8_t filled = U8();
        cell.isEmpty = filled == 0;
        const uint8_t type = U8();
        // The type is checked for an empty cell too, since it is kept and would be written back.
        if (filled > 1 || type > kCellBinary)
            ok = false;
        cell.type = DatabaseCellType(type);
        if (!ok || cell.isEmpty)
            return ok;
        if (cell.type == kCellNumeric)
            cell.number = Double();
        else if (cell.type == kCellText)
            cell.text = Text();
        else
            cell.bytes = Bytes();
        return ok;
    }

private:
    const uint8_t* m_Data;
    size_t m_Left;
};

// The fewest bytes one column, row or cell takes: no count may promise more
// items than the bytes left could hold.
constexpr size_t kColumnBytes = 3;
// A row has at least its 4-byte identifier and 2-byte cell count.
constexpr size_t kRowBytes = 6;
// A cell has at least its filled flag and its type.
constexpr size_t kCellBytes = 2;

} // namespace

// Column count, each column's name and type, row count, then each row's identifier, cell count and
// cells. Every row states its own cell count, and neither this nor the reader compares it with the
// number of columns.
std::vector<uint8_t> WriteDatabaseTable(const DatabaseTable& table)
{
    Writer out;
    out.U16(uint16_t(table.columns.size()));
    for (const auto& column : table.columns)
    {
        out.Text(column.first);
        out.U8(column.second);
    }
    out.U32(uint32_t(table.rows.size()));
    for (const DatabaseRow& row : table.rows)
    {
        out.U32(row.rowID);
        out.U16(uint16_t(row.cells.size()));
        for (const DatabaseCell& cell : row.cells)
            out.Cell(cell);
    }
    return out.bytes;
}

// The table is emptied first and again on failure, so the caller gets a whole table or an empty
// one. Bytes left over after the last row are a failure as well.
bool ReadDatabaseTable(const uint8_t* data, size_t length, DatabaseTable& table)
{
    table = DatabaseTable();
    Reader in(data, length);
    const uint16_t columns = in.U16();
    // Dividing avoids an overflowing product. With 10 bytes left, 3 columns pass (10 / 3 is 3) and
    // 4 fail.
    if (columns > in.Left() / kColumnBytes)
        in.ok = false;
    for (uint16_t i = 0; in.ok && i < columns; ++i)
    {
        std::string name = in.Text();
        const uint8_t type = in.U8();
        if (type > kCellBinary)
            in.ok = false;
        table.columns.emplace_back(std::move(name), DatabaseCellType(type));
    }
    const uint32_t rows = in.U32();
    if (rows > in.Left() / kRowBytes)
        in.ok = false;
    // Only after the count check, so the input's own size bounds what is reserved.
    if (in.ok)
        table.rows.reserve(rows);
    for (uint32_t r = 0; in.ok && r < rows; ++r)
    {
        DatabaseRow row;
        row.rowID = in.U32();
        const uint16_t cells = in.U16();
        if (cells > in.Left() / kCellBytes)
            in.ok = false;
        if (in.ok)
            row.cells.resize(cells);
        for (DatabaseCell& cell : row.cells)
        {
            if (!in.Cell(cell))
                break;
        }
        // A row cut short by a failed cell is pushed too, but the failure ends the loop and the
        // whole table is emptied below.
        table.rows.push_back(std::move(row));
    }
    if (!in.ok || in.Left() != 0)
    {
        table = DatabaseTable();
        return false;
    }
    return true;
}

// The row identifier is written only when its flag is 1, so the reader has to take the flag before
// it knows what follows.
std::vector<uint8_t> WriteDatabaseRowUpdate(const DatabaseRowUpdate& update)
{
    Writer out;
    out.U8(ID_DATABASE_UPDATE_ROW);
    for (uint8_t byte : update.version)
        out.U8(byte);
    out.Text(update.table);
    out.Text(update.password);
    out.U8(update.mode);
    out.U8(update.hasRowID ? 1 : 0);
    if (update.hasRowID)
        out.U32(update.rowID);
    out.U16(uint16_t(update.cells.size()));
    for (const DatabaseUpdateCell& cell : update.cells)
    {
        out.Text(cell.column);
        out.Cell(cell.cell);
    }
    return out.bytes;
}

// After a failure update may hold the fields read so far, unlike a table, so callers have to go by
// the result.
bool ReadDatabaseRowUpdate(const uint8_t* data, size_t length, DatabaseRowUpdate& update)
{
    update = DatabaseRowUpdate();
    Reader in(data, length);
    if (in.U8() != ID_DATABASE_UPDATE_ROW)
        return false;
    for (uint8_t& byte : update.version)
        byte = in.U8();
    update.table = in.Text();
    update.password = in.Text();
    update.mode = in.U8();
    const uint8_t hasRowID = in.U8();
    update.hasRowID = hasRowID == 1;
    if (hasRowID > 1)
        in.ok = false;
    if (update.hasRowID)
        update.rowID = in.U32();
    const uint16_t cells = in.U16();
    // Each update cell puts a 2-byte name length before the cell's own two bytes, so 9 bytes left
    // allow 2 cells at most.
    if (cells > in.Left() / (kCellBytes + 2))
        in.ok = false;
    for (uint16_t i = 0; in.ok && i < cells; ++i)
    {
        DatabaseUpdateCell cell;
        cell.column = in.Text();
        // The result can be ignored: a failure also clears ok, which ends the loop and fails the
        // return.
        in.Cell(cell.cell);
        update.cells.push_back(std::move(cell));
    }
    return in.ok && in.Left() == 0;
}

bool LightweightDatabaseClient::SendBytes(const std::vector<uint8_t>& bytes, const SystemAddress& server)
{
    // Reliable and ordered on channel 0, so requests to one server arrive in the order they were
    // made.
    return m_Peer != nullptr && m_Peer->Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()),
                                             HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}

bool LightweightDatabaseClient::QueryTable(const std::string& table, const uint8_t version[3],
                                           const std::string& password, const SystemAddress& server)
{
    Writer out;
    out.U8(ID_DATABASE_QUERY_REQUEST);
    for (int i = 0; i < 3; ++i)
        out.U8(version[i]);
    out.Text(table);
    out.Text(password);
    // No column subset, no filters, no row identifiers: every row and column.
    out.U16(0);
    out.U16(0);
    out.U16(0);
    return SendBytes(out.bytes, server);
}

bool LightweightDatabaseClient::UpdateRow(const DatabaseRowUpdate& update, const SystemAddress& server)
{
    return SendBytes(WriteDatabaseRowUpdate(update), server);
}

bool LightweightDatabaseClient::RemoveRow(const std::string& table, const std::string& password, uint32_t rowID,
                                          const SystemAddress& server)
{
    Writer out;
    // A removal carries no version bytes, unlike a query or an update.
    out.U8(ID_DATABASE_REMOVE_ROW);
    out.Text(table);
    out.Text(password);
    out.U32(rowID);
    return SendBytes(out.bytes, server);
}

} // namespace TransportKit
