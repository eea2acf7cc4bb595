#include "Runtime/objects/serialize/InstanceIDPlaceTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace
{
struct PlaceOperation
{
    int instanceID;
    /// -1 erases.
    int fileIndex;
    int pathID;
};

/// Runs the operations on the table and on a std::map side by side; every
/// ID touched so far is checked every few operations and at the end.
void CheckPlaceTableAgainstMap(const std::vector<PlaceOperation>& operations)
{
    NodePool pool("place table test", 1024, kMemSerialization);
    InstanceIDPlaceTable table(pool);
    std::map<int, SerializedObjectIdentifier> oracle;
    std::vector<int> touched;
    const auto checkTouched = [&] {
        for (int id : touched)
        {
            SerializedObjectIdentifier place;
            place.localIdentifierInFile = 12345;
            const auto found = oracle.find(id);
            ASSERT_EQ(table.Find(id, place), found != oracle.end()) << "instance ID " << id;
            ASSERT_EQ(table.Contains(id), found != oracle.end()) << "instance ID " << id;
            if (found != oracle.end())
                ASSERT_EQ(place, found->second) << "instance ID " << id;
            else
                ASSERT_EQ(place.localIdentifierInFile, 12345) << "a miss must leave the place alone";
        }
        ASSERT_EQ(table.Size(), oracle.size());
    };
    for (size_t i = 0; i < operations.size(); ++i)
    {
        const PlaceOperation& operation = operations[i];
        touched.push_back(operation.instanceID);
        if (operation.fileIndex < 0)
            EXPECT_EQ(table.Erase(operation.instanceID), oracle.erase(operation.instanceID) != 0)
                << operation.instanceID;
        else
        {
            SerializedObjectIdentifier place;
            place.serializedFileIndex = operation.fileIndex;
            place.localIdentifierInFile = operation.pathID;
            table.Set(operation.instanceID, place);
            oracle[operation.instanceID] = place;
        }
        if (i % 64 == 0 || operations.size() < 64)
            checkTouched();
    }
    checkTouched();
}
} // namespace

TEST(InstanceIDPlaceTable, AgreesWithAnOrderedMap)
{
    const std::vector<std::vector<PlaceOperation>> cases = {
        // A file's run of IDs, rebound and erased; file index 0 is a place too.
        {{10002, 0, 1}, {10004, 0, 2}, {10006, 3, 3}, {10004, 5, 9}, {10004, -1, 0}, {10006, -1, 0}, {10008, 0, 4}},
        // IDs the pages never take: odd, negative, the largest.
        {{-10002, 1, 1}, {7, 2, 2}, {2147483647, 3, 3}, {-2147483647 - 1, 4, 4}, {7, -1, 0}, {-10002, 5, 5}},
        // The last place of a page goes and the page with it; then it comes back.
        {{510, 1, 1}, {512, 1, 2}, {514, 1, 3}, {512, -1, 0}, {510, -1, 0}, {514, -1, 0}, {512, 2, 7}},
        // The largest even ID, far past every page before it.
        {{2147483646, 1, 1}, {2, 1, 2}, {2147483646, -1, 0}, {2147483646, 3, 3}},
        // Erasing what was never there.
        {{8, -1, 0}, {8, 1, 1}, {8, -1, 0}, {8, -1, 0}, {99999998, -1, 0}, {-4, -1, 0}},
    };
    for (const auto& operations : cases)
        CheckPlaceTableAgainstMap(operations);

    std::mt19937 random(11);
    std::uniform_int_distribution<int> id(-200, 6000);
    std::uniform_int_distribution<int> file(-1, 3);
    std::vector<PlaceOperation> mixed;
    for (int i = 0; i < 4000; ++i)
        mixed.push_back({id(random), file(random), i});
    CheckPlaceTableAgainstMap(mixed);
}
