// A master server's reply of 1,000 host rows through the kit's checked table
// reader, against a plain C reader of the same format that trusts the bytes
// (it still stops at the end), making the same cells.

#include "Runtime/network/masterserver/HostEntry.h"

#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Times two readers that turn the same bytes into a DatabaseTable. Reply() writes the table once
// with the kit's own writer and hands the same buffer to both benchmarks, which call it before
// their timed loops. Each benchmark also checks the row count on every pass, so a reader that
// stops early is reported as an error instead of as a good time.
constexpr int kRows = 1000;

// Makes a filled cell. Callers give the value that belongs to the type and leave the others at
// zero or empty; text and bytes are taken by value and moved in, which saves a second copy.
TransportKit::DatabaseCell Cell(TransportKit::DatabaseCellType type, double number, std::string text = "",
                                std::vector<uint8_t> bytes = {})
{
    TransportKit::DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = type;
    cell.number = number;
    cell.text = std::move(text);
    cell.bytes = std::move(bytes);
    return cell;
}

const std::vector<uint8_t>& Reply()
{
    static const std::vector<uint8_t> bytes = [] {
        TransportKit::DatabaseTable table;
        for (int i = 0; i < kRows; ++i)
        {
            TransportKit::DatabaseRow row;
            row.rowID = uint32_t(i + 1);
            // The product needs 64 bits: from the fifth row on, 5 × 1000000007 = 5000000035 is
            // past the 32-bit range. The texts run from ten to thirteen digits and differ in every
            // row.
            const std::string guid = std::to_string(1000000007ull * uint64_t(i + 1));
            // Thirteen cells a row, seven numeric, five text and one binary, so a pass reads
            // 13,000 cells and goes through all three kinds of value.
            row.cells = {Cell(TransportKit::kCellNumeric, i + 1), Cell(TransportKit::kCellText, 0, "10.0.0.2:25000"),
                         Cell(TransportKit::kCellText, 0, guid), Cell(TransportKit::kCellNumeric, 12.5),
                         Cell(TransportKit::kCellNumeric, 0), Cell(TransportKit::kCellText, 0, "Hill Cup " + std::to_string(i)),
                         Cell(TransportKit::kCellNumeric, 3), Cell(TransportKit::kCellNumeric, 9),
                         Cell(TransportKit::kCellNumeric, 1),
                         Cell(TransportKit::kCellBinary, 0, "", PackHostAddresses({"10.0.0.2", "192.0.2.9"})),
                         Cell(TransportKit::kCellNumeric, 25000), Cell(TransportKit::kCellText, 0, "night run"),
                         Cell(TransportKit::kCellText, 0, guid)};
            table.rows.push_back(std::move(row));
        }
        return TransportKit::WriteDatabaseTable(table);
    }();
    return bytes;
}

// The baseline: the same layout read by pointer, without the kit's count
// checks, into the same cells.
struct PlainReader
{
    // The next byte to read; every read moves it forward, so a reader serves for one table.
    const uint8_t* at;
    const uint8_t* end;
    uint16_t U16()
    {
        const uint16_t value = uint16_t(at[0] << 8 | at[1]);
        at += 2;
        return value;
    }
    uint32_t U32()
    {
        // The bytes are widened to uint32_t before the shift; as a plain int, a first byte of 0x80
        // or more would be shifted into the sign bit.
        const uint32_t value = uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
        at += 4;
        return value;
    }
    // Walks the layout front to back: the columns, the row count, then each row's ID, cell count
    // and cells. The input must be a complete table, as Reply() makes it, because the end is
    // compared once, after the last row.
    bool Read(TransportKit::DatabaseTable& table)
    {
        // The caller reuses its table between passes and columns are appended, so old contents
        // must go first. This also makes each pass allocate its rows and cells afresh.
        table = TransportKit::DatabaseTable();
        const uint16_t columns = U16();
        for (uint16_t i = 0; i < columns; ++i)
        {
            const uint16_t length = U16();
            // The type byte follows the name directly, at at[length], which is why the step below
            // is length + 1. Reply() adds no columns, so this loop has nothing to do here.
            table.columns.emplace_back(std::string(reinterpret_cast<const char*>(at), length),
                                       TransportKit::DatabaseCellType(at[length]));
            at += length + 1;
        }
        const uint32_t rows = U32();
        table.rows.resize(rows);
        for (TransportKit::DatabaseRow& row : table.rows)
        {
            row.rowID = U32();
            row.cells.resize(U16());
            for (TransportKit::DatabaseCell& cell : row.cells)
            {
                // A cell opens with two bytes, a filled flag (0 means empty) and a type. An empty
                // cell ends there, so the reader must go on to the next cell without looking for a
                // value.
                cell.isEmpty = at[0] == 0;
                cell.type = TransportKit::DatabaseCellType(at[1]);
                at += 2;
                if (cell.isEmpty)
                    continue;
                if (cell.type == TransportKit::kCellNumeric)
                {
                    const uint64_t bits = uint64_t(U32()) << 32 | U32();
                    std::memcpy(&cell.number, &bits, sizeof(bits));
                }
                else if (cell.type == TransportKit::kCellText)
                {
                    const uint16_t length = U16();
                    cell.text.assign(reinterpret_cast<const char*>(at), length);
                    at += length;
                }
                else
                {
                    // Any type other than numeric and text is read as a block of bytes. Its length
                    // takes four bytes, where a text's takes two.
                    const uint32_t length = U32();
                    cell.bytes.assign(at, at + length);
                    at += length;
                }
            }
        }
        return at == end;
    }
};

void BM_KitTableReader(benchmark::State& state)
{
    const std::vector<uint8_t>& reply = Reply();
    TransportKit::DatabaseTable table;
    for (auto _ : state)
    {
        if (!TransportKit::ReadDatabaseTable(reply.data(), reply.size(), table) || table.rows.size() != kRows)
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(table.rows.data());
    }
}

void BM_PlainTableReader(benchmark::State& state)
{
    const std::vector<uint8_t>& reply = Reply();
    TransportKit::DatabaseTable table;
    for (auto _ : state)
    {
        // Built anew on each pass, because Read leaves the position at the end of the buffer.
        PlainReader reader{reply.data(), reply.data() + reply.size()};
        if (!reader.Read(table) || table.rows.size() != kRows)
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(table.rows.data());
    }
}

BENCHMARK(BM_KitTableReader);
BENCHMARK(BM_PlainTableReader);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The kit's time comes first, so the ratio is what its checked reading costs over the plain
    // one. The limit is passed as text, and the exit code stays 0 whatever the ratio is.
    PrintRatio("network_host_table_reader_vs_plain", reporter.Time("BM_KitTableReader"),
               reporter.Time("BM_PlainTableReader"), reporter.Unit("BM_KitTableReader"), "<= 1.5");
    return 0;
}
