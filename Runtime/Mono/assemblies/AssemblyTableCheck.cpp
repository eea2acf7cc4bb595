/*
 * Walks the table stream once, front to back, and tests each column of each row against the heap
 * or table it points into. Run reads the header and all row counts first, because the width of an
 * index column depends on the size of the table it names. It then takes the tables in number
 * order, works out their row width, proves that their rows fit and hands each row to CheckRow. Row
 * counts, offsets and row sizes go straight into the caller's layout, which is therefore partly
 * filled when a check fails.
 */
#include "Runtime/Mono/assemblies/AssemblyTableCheck.h"

#include <algorithm>

namespace AssemblyImage
{
namespace
{
class AssemblyTableCheck
{
public:
    // Keeps references, so the file, metadata and layout must outlive the checker. The layout
    // should come in zeroed: tables missing from the stream are not written to in the count loop
    // and must read as having no rows.
    AssemblyTableCheck(const Bytes& file, const Metadata& metadata, TableLayout& layout)
        : m_File(file), m_Metadata(metadata), m_Rows(layout.rows), m_TableOffsets(layout.offsets),
          m_RowSizes(layout.rowSizes)
    {
    }

    bool Run(std::string& error)
    {
        const Bytes stream(m_File.At(m_Metadata.tables.offset), m_Metadata.tables.size);
        uint32_t heapSizes = 0, validLow = 0, validHigh = 0;
        if (!stream.Has(6, 1) || !stream.U32(8, validLow) || !stream.U32(12, validHigh))
        {
            error = "the table stream's header is cut short";
            return false;
        }
        heapSizes = *stream.At(6);
        // Each flag widens the indexes into one heap from two bytes to four, in every table.
        m_WideStrings = heapSizes & 0x01;
        m_WideGuids = heapSizes & 0x02;
        m_WideBlobs = heapSizes & 0x04;
        const uint64_t valid = validLow | (static_cast<uint64_t>(validHigh) << 32);
        // The row counts start after the 24-byte header, one for each bit set in the mask. A mask
        // of 0x7 puts the counts of tables 0, 1 and 2 at 24, 28 and 32, and the first row at 36.
        size_t at = 24;
        for (int table = 0; table < 64; ++table)
        {
            if (!(valid & (1ull << table)))
                continue;
            // Refused rather than skipped: without a known row width, the tables could not be
            // walked reliably.
            if (table >= kTableCount)
            {
                error = "unknown metadata table 0x" + Hex(table);
                return false;
            }
            if (!stream.U32(at, m_Rows[table]))
            {
                error = "the table stream's row counts are cut short";
                return false;
            }
            at += 4;
        }
        // A flag some compilers set: four bytes of extra data after the counts.
        if (heapSizes & 0x40)
            at += 4;
        // Found once here so that each string column costs a single comparison.
        m_StringsEnd = WholeStringsEnd();
        for (int table = 0; table < kTableCount; ++table)
        {
            // The column widths hang on the row counts alone: worked out once a table, not once a row.
            uint64_t rowSize = 0;
            const std::vector<Column>& columns = ColumnsOf(table);
            // A MethodDef row with narrow indexes comes to 4 + 2 + 2 + 2 + 2 + 2 = 14 bytes.
            for (size_t i = 0; i < columns.size(); ++i)
                rowSize += m_ColumnSizes[i] = static_cast<uint8_t>(ColumnSize(columns[i]));
            // Has(at, 0) proves that at is not past the end, so the subtraction cannot wrap; the
            // product is taken in 64 bits. CheckRow relies on this test, as it ignores the results
            // of its reads.
            if (!stream.Has(at, 0) || rowSize * m_Rows[table] > stream.Size() - at)
            {
                error = "table 0x" + Hex(table) + " runs past the end of its stream";
                return false;
            }
            // The position within the stream becomes a file offset, for checks that read rows
            // through the whole file.
            m_TableOffsets[table] = m_Metadata.tables.offset + at;
            m_RowSizes[table] = static_cast<size_t>(rowSize);
            for (uint32_t row = 0; row < m_Rows[table]; ++row)
            {
                if (!CheckRow(stream, at, table, row, columns, error))
                    return false;
                at += static_cast<size_t>(rowSize);
            }
        }
        return true;
    }

private:
    static std::string Hex(int value)
    {
        const char digits[] = "0123456789abcdef";
        return std::string{digits[(value >> 4) & 15], digits[value & 15]};
    }

    // Row numbers start at 1, so 0xFFFF rows still fit two bytes and 0x10000 rows need four.
    size_t IndexSize(uint8_t table) const { return m_Rows[table] < 0x10000 ? 2 : 4; }
    size_t CodedSize(Coded kind) const
    {
        const CodedIndex& coded = CodedIndexOf(kind);
        uint32_t most = 0;
        for (uint8_t table : coded.tables)
            if (table != kNoTable)
                most = std::max(most, m_Rows[table]);
        // The tag takes bits away from the row number. With two tag bits, 16383 rows in the
        // largest table still fit two bytes, and 16384 make the column four bytes wide.
        return most < (1u << (16 - coded.tagBits)) ? 2 : 4;
    }
    size_t ColumnSize(const Column& column) const
    {
        switch (column.kind)
        {
        case Kind::U16: return 2;
        case Kind::U32: return 4;
        case Kind::String: return m_WideStrings ? 4 : 2;
        case Kind::Guid: return m_WideGuids ? 4 : 2;
        case Kind::Blob: return m_WideBlobs ? 4 : 2;
        case Kind::Index:
        case Kind::List: return IndexSize(column.table);
        case Kind::CodedIndex: return CodedSize(column.coded);
        }
        return 0;
    }
    /// One past the string heap's last terminator: a string starting below
    /// it ends inside the heap, one starting at or past it runs off the end.
    size_t WholeStringsEnd() const
    {
        const Heap& heap = m_Metadata.strings;
        if (!heap.present)
            return 0;
        const uint8_t* bytes = m_File.At(heap.offset);
        size_t end = heap.size;
        // In a ten-byte heap whose last zero is at 7 this stops at 8: index 7 is a valid empty
        // string, index 8 is refused. A heap with no zero gives 0.
        while (end > 0 && bytes[end - 1] != 0)
            --end;
        return end;
    }

    // Index 0 stands for no string and passes even when the heap is absent.
    bool StringIsWhole(uint32_t index) const { return index == 0 || index < m_StringsEnd; }
    /// The blob at index: its bytes and length, when it lies whole inside the heap.
    bool BlobAt(uint32_t index, const uint8_t*& data, uint32_t& length) const
    {
        return HeapEntryAt(m_File, m_Metadata.blobs, index, data, length);
    }

    bool BlobIsWhole(uint32_t index) const
    {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        return index == 0 || BlobAt(index, data, length);
    }

    /// Whether a signature of this table and column may start with first,
    /// the byte that names its kind (the runtime asserts on the others).
    static bool SignatureKindFits(int table, size_t column, uint8_t first)
    {
        // Columns count from 0 in schema order, so these numbers must follow any change to the
        // rows in ColumnsOf.
        switch (table)
        {
        case kField: return column != 2 || first == 0x06;
        // The mask drops the has-this bit: 0x28 and 0x08 both pass.
        case kProperty: return column != 2 || (first & 0x1F) == 0x08;
        // The low four bits are the calling convention; the flags above them, such as 0x20 for
        // has-this, are ignored.
        case kMethodDef: return column != 4 || (first & 0x0F) <= 0x05;
        case kMethodSpec: return column != 1 || first == 0x0A;
        default: return true;
        }
    }

    bool SignatureFits(int table, size_t column, uint32_t index) const
    {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        // Index 0 means no blob, and CheckRow has already refused a broken one through
        // BlobIsWhole, so neither is judged here.
        if (index == 0 || !BlobAt(index, data, length))
            return true;
        // An empty signature fits only where no kind is asked for (0xFF names none).
        return SignatureKindFits(table, column, length == 0 ? 0xFF : data[0]);
    }

    bool CheckRow(const Bytes& stream, size_t at, int table, uint32_t row, const std::vector<Column>& columns,
                  std::string& error)
    {
        for (size_t i = 0; i < columns.size(); ++i)
        {
            const Column& column = columns[i];
            const size_t size = m_ColumnSizes[i];
            uint32_t value = 0;
            if (size == 2)
                stream.U16(at, value);
            else
                stream.U32(at, value);
            at += size;
            const char* fault = nullptr;
            switch (column.kind)
            {
            case Kind::U16:
            case Kind::U32: break;
            case Kind::String:
                if (!StringIsWhole(value))
                    fault = "a string outside the string heap";
                break;
            case Kind::Guid:
                // GUID indexes count 16-byte entries from 1: a 32-byte heap allows 1 and 2, and 0
                // means none.
                if (value != 0 && (!m_Metadata.guids.present || value > m_Metadata.guids.size / 16))
                    fault = "a GUID outside the GUID heap";
                break;
            case Kind::Blob:
                if (!BlobIsWhole(value))
                    fault = "a blob outside the blob heap";
                else if (!SignatureFits(table, i, value))
                    fault = "a signature of the wrong kind";
                break;
            case Kind::Index:
                // Equal to the row count is the last row, as rows count from 1; 0 names no row.
                if (value > m_Rows[column.table])
                    fault = "a row past the end of its table";
                break;
            case Kind::List:
                // Each row's run starts where the previous row's ends.
                if (value > m_Rows[column.table] + 1ull)
                    fault = "a list start past the end of its table";
                else if (value < m_ListStarts[table][i])
                    fault = "a list that starts before the previous row's";
                // Equal starts pass, since they mark an empty run: 1, 4, 4, 6 is accepted, but 5
                // after 6 is not. The slot is per column because TypeDef has two lists.
                m_ListStarts[table][i] = value;
                break;
            case Kind::CodedIndex:
            {
                const CodedIndex& coded = CodedIndexOf(column.coded);
                // For TypeDefOrRef, 0x0D splits into tag 1 and row 3, the third TypeRef. An unused
                // tag passes only when the whole value is 0, and kNoTable must be ruled out before
                // it is used to index the row counts.
                const uint32_t tag = value & ((1u << coded.tagBits) - 1);
                const uint32_t target = value >> coded.tagBits;
                if (tag >= coded.tables.size() || (coded.tables[tag] == kNoTable && value != 0))
                    fault = "a coded index of an unknown kind";
                else if (coded.tables[tag] != kNoTable && target > m_Rows[coded.tables[tag]])
                    fault = "a coded index past the end of its table";
                break;
            }
            }
            if (fault != nullptr)
            {
                // Rows and columns are reported from 1, so the first row's third column reads as
                // row 1, column 3.
                error = std::string(fault) + " (table 0x" + Hex(table) + ", row " + std::to_string(row + 1) +
                        ", column " + std::to_string(i + 1) + ")";
                return false;
            }
        }
        return true;
    }


    const Bytes& m_File;
    const Metadata& m_Metadata;
    std::array<uint32_t, kTableCount>& m_Rows;
    std::array<size_t, kTableCount>& m_TableOffsets;
    std::array<size_t, kTableCount>& m_RowSizes;
    /// The last list start seen per table and column.
    std::array<std::array<uint32_t, 8>, kTableCount> m_ListStarts{};
    /// The widths of the columns of the table being checked (the widest, Assembly and AssemblyRef, has nine).
    std::array<uint8_t, 16> m_ColumnSizes{};
    size_t m_StringsEnd = 0;
    bool m_WideStrings = false;
    bool m_WideGuids = false;
    bool m_WideBlobs = false;
};
} // namespace

// The checker lives for this one call; the layout it filled stays with the caller.
bool CheckAssemblyTables(const Bytes& file, const Metadata& metadata, TableLayout& layout, std::string& error)
{
    return AssemblyTableCheck(file, metadata, layout).Run(error);
}
} // namespace AssemblyImage
