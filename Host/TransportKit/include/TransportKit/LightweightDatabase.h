#pragma once
// The kit's small database protocol, which a master server speaks: a client
// queries a table (75), updates a row (76) or removes one (77); the server
// answers a query with its table (78), or an unknown table (79) or a wrong
// password (80). Every multi-byte number is big-endian; a text is a 16-bit
// length and its bytes; binary data a 32-bit length and its bytes.

#include "TransportKit/KitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TransportKit
{

class RakPeerInterface;

constexpr uint8_t ID_DATABASE_QUERY_REQUEST = 75;
constexpr uint8_t ID_DATABASE_UPDATE_ROW = 76;
constexpr uint8_t ID_DATABASE_REMOVE_ROW = 77;
constexpr uint8_t ID_DATABASE_QUERY_REPLY = 78;
constexpr uint8_t ID_DATABASE_UNKNOWN_TABLE = 79;
constexpr uint8_t ID_DATABASE_INCORRECT_PASSWORD = 80;

enum DatabaseCellType : uint8_t
{
    kCellNumeric = 0,
    kCellText = 1,
    kCellBinary = 2,
};

/// One cell: numeric as a double, text, or bytes. A cell of a reply may be
/// empty (no value).
struct DatabaseCell
{
    bool isEmpty = true;
    DatabaseCellType type = kCellNumeric;
    double number = 0.0;
    std::string text;
    std::vector<uint8_t> bytes;
};

/// A cell a row update sets, by its column.
struct DatabaseUpdateCell
{
    std::string column;
    DatabaseCell cell;
};

struct DatabaseRow
{
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells;
};

/// A reply's table: its columns (name and type) and rows.
struct DatabaseTable
{
    std::vector<std::pair<std::string, DatabaseCellType>> columns;
    std::vector<DatabaseRow> rows;
};

/// The request parts the client and the server share.
struct DatabaseRowUpdate
{
    std::string table;
    uint8_t version[3] = {};
    std::string password;
    uint8_t mode = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    std::vector<DatabaseUpdateCell> cells;
};

/// The bytes of a table after the reply's identifier.
std::vector<uint8_t> WriteDatabaseTable(const DatabaseTable& table);
/// Reads a table, every count and length checked against the bytes there;
/// false (and an empty table) for bytes that do not hold a whole table.
bool ReadDatabaseTable(const uint8_t* data, size_t length, DatabaseTable& table);

/// The whole update message (76 first), and its checked reader.
std::vector<uint8_t> WriteDatabaseRowUpdate(const DatabaseRowUpdate& update);
bool ReadDatabaseRowUpdate(const uint8_t* data, size_t length, DatabaseRowUpdate& update);

/// Sends the requests over a peer's connection to the database server.
class LightweightDatabaseClient
{
public:
    void OnAttach(RakPeerInterface& peer) { m_Peer = &peer; }
    void OnDetach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    /// A query for every row and column of the table.
    bool QueryTable(const std::string& table, const uint8_t version[3], const std::string& password,
                    const SystemAddress& server);
    bool UpdateRow(const DatabaseRowUpdate& update, const SystemAddress& server);
    bool RemoveRow(const std::string& table, const std::string& password, uint32_t rowID,
                   const SystemAddress& server);

private:
    bool SendBytes(const std::vector<uint8_t>& bytes, const SystemAddress& server);

    RakPeerInterface* m_Peer = nullptr;
};

} // namespace TransportKit
