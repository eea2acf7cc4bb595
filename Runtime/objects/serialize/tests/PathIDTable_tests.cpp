#include "Runtime/objects/serialize/PathIDTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace
{
/// Runs the operations on the table and on a std::map side by side; every
/// path ID touched so far is checked every few operations and at the end.
void CheckPathIDTableAgainstMap(const std::vector<std::pair<int, int>>& operations)
{
    NodePool pool("path ID table test", 1024, kMemSerialization);
    PathIDTable table(pool);
    std::map<int, int> oracle;
    std::vector<int> touched;
    const auto checkTouched = [&] {
        for (int id : touched)
        {
            const auto found = oracle.find(id);
            ASSERT_EQ(table.Find(id), found != oracle.end() ? found->second : 0) << "path ID " << id;
        }
    };
    for (size_t i = 0; i < operations.size(); ++i)
    {
        const auto [pathID, instanceID] = operations[i];
        touched.push_back(pathID);
        if (instanceID == 0)
        {
            table.Erase(pathID);
            oracle.erase(pathID);
        }
        else
        {
            const auto found = oracle.find(pathID);
            EXPECT_EQ(table.Set(pathID, instanceID), found != oracle.end() ? found->second : 0) << pathID;
            oracle[pathID] = instanceID;
        }
        if (i % 64 == 0 || operations.size() < 64)
            checkTouched();
    }
    checkTouched();
    const std::vector<std::pair<int, int>> expected(oracle.begin(), oracle.end());
    EXPECT_EQ(table.SortedPairs(), expected);
    table.Clear();
    for (int id : touched)
        EXPECT_EQ(table.Find(id), 0);
    EXPECT_TRUE(table.SortedPairs().empty());
}
} // namespace

TEST(PathIDTable, AgreesWithAnOrderedMap)
{
    // (path ID, instance ID); instance ID 0 erases.
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        // Dense from 1 up, rebound and erased.
        {{1, 2}, {2, 4}, {3, 6}, {2, 8}, {2, 0}, {3, 0}, {4, 10}},
        // Path IDs the array never takes: 0, negative, huge.
        {{0, 2}, {-5, 4}, {2147483647, 6}, {-2147483647 - 1, 8}, {0, 0}, {-5, 10}},
        // Far beyond the entries first (the map), then reached as the array grows.
        {{20000, 2}, {6000, 4}, {1, 6}, {4000, 8}, {8000, 10}, {12000, 12}, {16000, 14}, {19999, 16}},
        // Erasing what was never there.
        {{7, 0}, {7, 2}, {7, 0}, {7, 0}, {99999999, 0}},
    };
    for (const auto& operations : cases)
        CheckPathIDTableAgainstMap(operations);

    // A place the map took, reached later by the array as the file's entries grow.
    std::vector<std::pair<int, int>> migrating = {{6000, 2}};
    for (int pathID = 1; pathID <= 1100; ++pathID)
        migrating.emplace_back(pathID, 2 * pathID + 10);
    migrating.insert(migrating.end(), {{5000, 4}, {6001, 6}, {6000, 0}, {6000, 8}});
    CheckPathIDTableAgainstMap(migrating);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> path(-50, 30000);
    std::uniform_int_distribution<int> id(0, 5);
    std::vector<std::pair<int, int>> mixed;
    for (int i = 0; i < 3000; ++i)
        mixed.emplace_back(i % 3 == 0 ? path(random) : i / 2, 2 * id(random));
    CheckPathIDTableAgainstMap(mixed);
}
