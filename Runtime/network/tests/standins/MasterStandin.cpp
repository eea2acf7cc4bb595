// A master server on 127.0.0.1 for the tests, over the kit's database
// protocol, one table per game type:
//   master_standin [--port P] --log FILE [--motd TEXT] [--malformed-row] [--ban]
//                  [--redirect M,F --redirect-after K] [--close-after-reply MS]
// A row update without an identifier makes a row and answers 200 and its
// identifier; with one it replaces that row's cells; a removal drops it. A
// query answers the table: cells 0-3 the stand-in's own (row identifier,
// the host's address, its GUID, the time), 4-11 the host's eight, 12 the
// GUID as text. --malformed-row adds a row of 12 cells to every answer;
// --motd sends 202 and the text to each new connection; --ban refuses
// every connection (22); --redirect answers the K-th query and every row
// update after it with 201 and the two addresses instead;
// --close-after-reply closes a querying connection, with its notice, MS
// milliseconds after the answer (later than the client's next frame, so
// that the answer and the notice are messages apart). Every log line
// carries "t", the monotonic clock's seconds (the players log the same
// clock); an update the row it was stored under, a reply its rows' cells.

#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/tests/standins/StandinLog.h"

#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

using namespace TransportKit;

namespace
{

// One host's registration. The identifier is what later updates and removals are matched by; host
// and guid come from the connection that made the row and stay as they were when an update
// replaces the cells.
struct Row
{
    uint32_t id = 0;
    SystemAddress host;
    KitGUID guid;
    std::vector<DatabaseUpdateCell> cells;
};


// Emptiness is tested before the type, so an empty cell logs as null whatever type it carries.
// Cells neither numeric nor text are logged as hex.
nlohmann::json CellValue(const DatabaseCell& cell)
{
    if (cell.isEmpty)
        return nullptr;
    if (cell.type == kCellNumeric)
        return cell.number;
    if (cell.type == kCellText)
        return cell.text;
    return BytesToHex(cell.bytes.data(), cell.bytes.size());
}

// The type is logged beside the value because a null or a hex string alone does not tell which
// type was sent.
nlohmann::json CellJson(const DatabaseUpdateCell& cell)
{
    return {{"column", cell.column}, {"type", int(cell.cell.type)}, {"value", CellValue(cell.cell)}};
}

/// A reply's rows as their cells' values, for the oracle to read the
/// client's hosts from.
nlohmann::json RowsJson(const DatabaseTable& table)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const DatabaseRow& row : table.rows)
    {
        nlohmann::json cells = nlohmann::json::array();
        for (const DatabaseCell& cell : row.cells)
            cells.push_back(CellValue(cell));
        // Empty cells were pushed as null, not skipped, so an index in the logged array is the
        // cell's own index in the row.
        rows.push_back(cells);
    }
    return rows;
}

// Leaves the type at the DatabaseCell default, unlike Text, which has to set it.
DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& text)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = kCellText;
    cell.text = text;
    return cell;
}

void Log(std::FILE* log, nlohmann::json line)
{
    line["t"] = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(log, "%s\n", line.dump().c_str());
    std::fflush(log);
}

} // namespace

constexpr const char* kUsage =
    "usage: master_standin [--port P] [--log FILE] [--motd TEXT] [--malformed-row] [--ban]\n"
    "                      [--redirect M,F --redirect-after K] [--close-after-reply MS]\n"
    "A master server: one table of hosts per game type, over the kit's database\n"
    "protocol. Servers register, update and remove their row; clients query the\n"
    "table. --motd greets each connection, --ban refuses every one, --redirect\n"
    "answers the K-th query and the row updates after it with the two addresses.";

int main(int argc, char** argv)
{
    if (standin::PrintedHelp(argc, argv, kUsage))
        return 0;
    const int port = standin::PortOption(argc, argv);
    std::FILE* log = std::fopen(standin::Option(argc, argv, "--log", "/dev/null").c_str(), "w");
    const std::string motd = standin::Option(argc, argv, "--motd", "");
    const bool malformed = standin::Flag(argc, argv, "--malformed-row");
    const std::string redirect = standin::Option(argc, argv, "--redirect", "");
    // Text that is no number gives 0. As queries are counted from 1, no query then equals it, but
    // row updates are redirected from the start.
    const int redirectAfter = std::atoi(standin::Option(argc, argv, "--redirect-after", "1").c_str());
    RakPeerInterface* peer = RakPeerInterface::GetInstance();
    SocketDescriptor loopback(static_cast<uint16_t>(port), "127.0.0.1");
    // The port test stands before Startup, so the -1 of a bad --port, already cast to 65535 in the
    // descriptor, is never bound.
    if (log == nullptr || port < 0 || !peer->Startup(32, 1, &loopback, 1))
        return 1;
    peer->SetMaximumIncomingConnections(30);
    // Set before the port is announced, so a client that waits for the PORT line finds the ban in
    // force.
    if (standin::Flag(argc, argv, "--ban"))
        peer->AddToBanList("127.0.0.1");
    SystemAddress redirectMaster, redirectFacilitator;
    if (!redirect.empty())
    {
        // Splits at the first comma. Without one, find gives npos: the first substr takes the
        // whole text, and comma + 1 wraps to 0, so the second does too and both addresses are the
        // same.
        const size_t comma = redirect.find(',');
        redirectMaster.FromString(redirect.substr(0, comma).c_str());
        redirectFacilitator.FromString(redirect.substr(comma + 1).c_str());
    }
    // The port is asked of the peer, not taken from the option, since with --port 0 it is known
    // only after Startup.
    standin::AnnouncePort(peer->GetInternalID().port);
    // Keyed by table name. The lookups use operator[], so a query for a name nobody registered
    // makes an empty table and is answered with no rows.
    std::map<std::string, std::vector<Row>> tables;
    // One counter for all tables, and a removed row's number is not handed out again.
    uint32_t nextID = 1;
    int queries = 0;
    const auto start = std::chrono::steady_clock::now();
    // A negative value turns closing off; 0 closes on the same pass of the main loop that
    // answered.
    const int closeAfter = std::atoi(standin::Option(argc, argv, "--close-after-reply", "-1").c_str());
    // Connections to close and when. The query branch adds to it; the main loop closes those that
    // are due.
    std::vector<std::pair<SystemAddress, std::chrono::steady_clock::time_point>> closing;
    auto sendBytes = [&](const std::vector<uint8_t>& bytes, const SystemAddress& to) {
        peer->Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), HIGH_PRIORITY,
                   RELIABLE_ORDERED, 0, to, false);
    };
    auto sendRedirect = [&](const SystemAddress& to) {
        BitStream message;
        message.Write(uint8_t(201));
        WriteSystemAddress(message, redirectMaster);
        WriteSystemAddress(message, redirectFacilitator);
        peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
        Log(log, {{"event", "redirect"}, {"to", to.ToString()}});
    };
    // Handles one message. The loop frees the packet afterwards, so the early returns below need
    // no clean-up.
    auto handle = [&](Packet* packet) {
        const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
        const SystemAddress from = packet->systemAddress;
        if (id == ID_NEW_INCOMING_CONNECTION)
        {
            Log(log, {{"event", "connected"}, {"from", from.ToString()}});
            if (!motd.empty())
            {
                BitStream message;
                message.Write(uint8_t(202));
                // The text follows its length as a 32-bit count, with no terminating zero.
                message.Write(int32_t(motd.size()));
                message.Write(motd.data(), uint32_t(motd.size()));
                peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, from, false);
            }
        }
        else if (id == ID_DATABASE_UPDATE_ROW)
        {
            DatabaseRowUpdate update;
            const bool read = ReadDatabaseRowUpdate(packet->data, packet->length, update);
            nlohmann::json cells = nlohmann::json::array();
            for (const DatabaseUpdateCell& cell : update.cells)
                cells.push_back(CellJson(cell));
            // "row" stays null for an update that is not stored, that is, one that could not be
            // read or was redirected.
            nlohmann::json line = {{"event", "update"}, {"from", from.ToString()}, {"read", read},
                                   {"table", update.table},
                                   {"version", {update.version[0], update.version[1], update.version[2]}},
                                   {"mode", update.mode},
                                   {"rowID", update.hasRowID ? nlohmann::json(update.rowID) : nullptr},
                                   {"cells", cells}, {"row", nullptr}};
            // With --redirect-after 2, updates are stored until the second query arrives and
            // redirected from then on. The query branch tests for equality instead, so the third
            // query gets the table again.
            if (!read || (!redirect.empty() && queries >= redirectAfter))
            {
                Log(log, line);
                if (read)
                    sendRedirect(from);
                return;
            }
            std::vector<Row>& rows = tables[update.table];
            // Without an identifier the predicate fails for each row, so the search ends at
            // rows.end() and a row is made. An identifier this table does not hold takes the same
            // path and is answered with a new one.
            auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return update.hasRowID && r.id == update.rowID; });
            if (row == rows.end())
            {
                rows.push_back({nextID++, from, packet->guid, update.cells});
                line["row"] = rows.back().id;
                BitStream answer;
                answer.Write(uint8_t(200));
                answer.Write(rows.back().id);
                peer->Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, from, false);
            }
            else
            {
                // The cells are replaced as a whole, not merged by column, and no answer is sent:
                // the 200 goes out only for a new row.
                row->cells = update.cells;
                line["row"] = row->id;
            }
            Log(log, line);
        }
        else if (id == ID_DATABASE_REMOVE_ROW && packet->length >= 9)
        {
            const uint16_t tableLength = uint16_t(packet->data[1] << 8 | packet->data[2]);
            // The stated length is cut to the bytes that follow the three in front of the name, so
            // a too large one cannot read past the packet.
            const std::string table(reinterpret_cast<const char*>(packet->data + 3),
                                    std::min<size_t>(tableLength, packet->length - 3));
            // The identifier is taken from the packet's last four bytes, high byte first, wherever
            // the name ends: 00 00 01 02 is row 258.
            const uint8_t* idAt = packet->data + packet->length - 4;
            const uint32_t rowID = uint32_t(idAt[0]) << 24 | idAt[1] << 16 | idAt[2] << 8 | idAt[3];
            Log(log, {{"event", "remove"}, {"table", table}, {"rowID", rowID}});
            std::vector<Row>& rows = tables[table];
            // An identifier not in the table erases nothing; the removal is logged either way and
            // gets no answer.
            rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == rowID; }),
                       rows.end());
        }
        else if (id == ID_DATABASE_QUERY_REQUEST && packet->length >= 6)
        {
            // Counted before the comparison and over all clients and tables, so the default of 1
            // redirects the very first query.
            ++queries;
            // Bytes 1 to 3 are the version, 4 and 5 the name's length, high byte first, and the
            // name starts at 6.
            const uint16_t tableLength = uint16_t(packet->data[4] << 8 | packet->data[5]);
            const std::string table(reinterpret_cast<const char*>(packet->data + 6),
                                    std::min<size_t>(tableLength, packet->length - 6));
            Log(log, {{"event", "query"}, {"from", from.ToString()}, {"table", table},
                      {"version", {packet->data[1], packet->data[2], packet->data[3]}}});
            if (!redirect.empty() && queries == redirectAfter)
            {
                // Returning here also skips the closing list, so a redirected connection is not
                // closed by --close-after-reply.
                sendRedirect(from);
                return;
            }
            DatabaseTable reply;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const Row& row : tables[table])
            {
                DatabaseRow out;
                out.rowID = row.id;
                out.cells = {Number(row.id), Text(row.host.ToString()), Text(row.guid.ToString()),
                             Number(seconds)};
                for (const DatabaseUpdateCell& cell : row.cells)
                    out.cells.push_back(cell.cell);
                // Lands at index 12 only if the host sent eight cells (4 + 8); a host that sent
                // seven has it at 11.
                out.cells.push_back(Text(row.guid.ToString()));
                reply.rows.push_back(out);
            }
            if (malformed)
            {
                DatabaseRow cut;
                cut.rowID = 9999;
                // Twelve default cells, indexes 0 to 11, so the row lacks index 12. It is put
                // first, so a reader meets it before the good rows.
                cut.cells.resize(12);
                reply.rows.insert(reply.rows.begin(), cut);
            }
            std::vector<uint8_t> bytes = {ID_DATABASE_QUERY_REPLY};
            const std::vector<uint8_t> body = WriteDatabaseTable(reply);
            bytes.insert(bytes.end(), body.begin(), body.end());
            sendBytes(bytes, from);
            if (closeAfter >= 0)
                closing.push_back({from, std::chrono::steady_clock::now() + std::chrono::milliseconds(closeAfter)});
            Log(log, {{"event", "reply"}, {"to", from.ToString()}, {"rows", RowsJson(reply)}});
        }
        else
            Log(log, {{"event", "other"}, {"id", id}, {"from", from.ToString()}});
    };
    while (standin::KeepRunning())
    {
        while (Packet* packet = peer->Receive())
        {
            handle(packet);
            peer->DeallocatePacket(packet);
        }
        const auto now = std::chrono::steady_clock::now();
        // The step forward happens only for entries that are kept, since erase already returns the
        // next one.
        for (auto due = closing.begin(); due != closing.end();)
        {
            if (due->second > now)
            {
                ++due;
                continue;
            }
            peer->CloseConnection(due->first, true);
            Log(log, {{"event", "closed"}, {"to", due->first.ToString()}});
            due = closing.erase(due);
        }
        // Keeps the loop from spinning; a due close can be late by about this much.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RakPeerInterface::DestroyInstance(peer);
    std::fclose(log);
    return 0;
}
