/*
 * Checks that the database decoders are strict about flag bytes. The test finds each flag by
 * encoding two values that differ in that flag, then overwrites the byte and decodes again, so it
 * needs no fixed offsets. What is accepted must encode back to the same bytes.
 */
#include "TransportKit/LightweightDatabase.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace TransportKit;

namespace
{
// Where two encodings first differ: the byte of the flag that tells them apart.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // If one encoding is a prefix of the other, or both are equal, this ends at the shorter size,
    // which the caller's ASSERT_LT turns into a failure before the index is used.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

// The two variants differ just in the emptiness flag and the text, so the first differing byte is
// the flag as long as it is written ahead of the text.
DatabaseTable OneCellTable(bool empty)
{
    DatabaseTable table;
    table.columns.emplace_back("Name", kCellText);
    DatabaseRow row;
    row.rowID = 7;
    DatabaseCell cell;
    cell.type = kCellText;
    cell.isEmpty = empty;
    cell.text = empty ? "" : "ab";
    row.cells.push_back(cell);
    table.rows.push_back(row);
    return table;
}

DatabaseRowUpdate OneCellUpdate(bool withRowID)
{
    DatabaseRowUpdate update;
    update.table = "hosts";
    update.hasRowID = withRowID;
    update.rowID = withRowID ? 9 : 0;
    DatabaseUpdateCell cell;
    cell.column = "Name";
    cell.cell.isEmpty = true;
    update.cells.push_back(cell);
    return update;
}
} // namespace

// A flag byte is 0 or 1 as the writer writes it; any other value is refused,
// so whatever reads writes back to the same bytes.
TEST(KitDatabase, FlagBytesOtherThanZeroOrOneAreRefused)
{
    const std::vector<uint8_t> filledCell = WriteDatabaseTable(OneCellTable(false));
    const size_t cellFlag = FirstDifference(filledCell, WriteDatabaseTable(OneCellTable(true)));
    const std::vector<uint8_t> withRowID = WriteDatabaseRowUpdate(OneCellUpdate(true));
    const size_t rowIDFlag = FirstDifference(withRowID, WriteDatabaseRowUpdate(OneCellUpdate(false)));
    ASSERT_LT(cellFlag, filledCell.size());
    ASSERT_LT(rowIDFlag, withRowID.size());
    // Confirms that the byte found holds 1, as a set flag should, before the loop overwrites it.
    ASSERT_EQ(filledCell[cellFlag], 1);
    ASSERT_EQ(withRowID[rowIDFlag], 1);

    // The value 1 is the control: it rewrites the original byte, so a refusal of the others is due
    // to the flag and not to the patching.
    for (const uint8_t flag : {uint8_t(1), uint8_t(2), uint8_t(0x3f), uint8_t(0xff)})
    {
        SCOPED_TRACE(int(flag));
        std::vector<uint8_t> table = filledCell;
        table[cellFlag] = flag;
        DatabaseTable read;
        EXPECT_EQ(ReadDatabaseTable(table.data(), table.size(), read), flag == 1);
        if (flag == 1)
        {
            EXPECT_EQ(WriteDatabaseTable(read), table);
        }

        std::vector<uint8_t> update = withRowID;
        update[rowIDFlag] = flag;
        DatabaseRowUpdate readUpdate;
        EXPECT_EQ(ReadDatabaseRowUpdate(update.data(), update.size(), readUpdate), flag == 1);
        if (flag == 1)
        {
            EXPECT_EQ(WriteDatabaseRowUpdate(readUpdate), update);
        }
    }
}
