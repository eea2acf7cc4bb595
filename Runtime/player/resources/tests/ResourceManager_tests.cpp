/*
 * Checks how a ResourceManager stores, sorts, searches and remaps its path entries and dependency
 * records, and how it walks those records. The tests fill it either from bytes built by StoredForm
 * or directly through SetEntries, then compare plain instance IDs, so the objects behind the IDs
 * matter only where loading is tested. There a fake persistent manager records the loads. The last
 * test puts the manager into its process-wide slot and must empty the slot again, because it also
 * checks the behaviour without a manager.
 */
#include "Runtime/player/resources/ResourceManager.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the order of the range, so comparisons check the order of entries as well as their
// content; an empty range gives an empty list.
std::vector<int> IDsOf(ResourceManager::Range range)
{
    std::vector<int> ids;
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second.GetInstanceID());
    return ids;
}

// Sets references by number only, and keeps the dependencies in the order given.
ResourceManager_Dependency Record(int object, std::vector<int> dependencies)
{
    ResourceManager_Dependency record;
    record.m_Object.SetInstanceID(object);
    for (int id : dependencies)
        record.m_Dependencies.push_back(PPtr<Object>::FromInstanceID(id));
    return record;
}

/// The stored form of a container and dependency records, references in memory form.
ExpectedStream StoredForm(const std::vector<std::pair<std::string, int>>& container,
                          const std::vector<ResourceManager_Dependency>& records)
{
    // Both lists start with their count, and each record repeats that for its dependencies.
    // Nothing is sorted here, so a test can describe unsorted input and sorted output with the
    // same helper.
    ExpectedStream stream;
    stream.Int(static_cast<SInt32>(container.size()));
    for (const auto& [path, id] : container)
        stream.String(path).Reference(id);
    stream.Int(static_cast<SInt32>(records.size()));
    for (const ResourceManager_Dependency& record : records)
    {
        stream.Reference(record.m_Object.GetInstanceID()).Int(static_cast<SInt32>(record.m_Dependencies.size()));
        for (const PPtr<Object>& dependency : record.m_Dependencies)
            stream.Reference(dependency.GetInstanceID());
    }
    return stream;
}
} // namespace

TEST(ResourceManager, TypeTreeMatchesTheStoredLayout)
{
    ManagerScope<ResourceManager> resources;
    // A row holds depth, field name, type name, byte size and flags. The size is -1 where it
    // varies, as for strings and arrays; a PPtr has 8, the sum of its two 4-byte ints.
    const std::vector<FieldRow> expected = {
        {0, "Base", "ResourceManager", -1, 0x0},
        {1, "m_Container", "map", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "pair", -1, 0x0},
        {4, "first", "string", -1, 0x0},
        {4, "second", "PPtr<Object>", 8, 0x0},
        {5, "m_FileID", "int", 4, 0x1},
        {5, "m_PathID", "int", 4, 0x1},
        {1, "m_DependentAssets", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "ResourceManager_Dependency", -1, 0x0},
        {4, "m_Object", "PPtr<Object>", 8, 0x0},
        {5, "m_FileID", "int", 4, 0x1},
        {5, "m_PathID", "int", 4, 0x1},
        {4, "m_Dependencies", "vector", -1, 0x0},
        {5, "Array", "Array", -1, 0x0},
        {6, "size", "int", 4, 0x0},
        {6, "data", "PPtr<Object>", 8, 0x0},
        {7, "m_FileID", "int", 4, 0x1},
        {7, "m_PathID", "int", 4, 0x1},
    };
    TypeTree tree;
    GenerateTypeTree(*resources, tree);
    EXPECT_EQ(FlattenTypeTree(tree), expected);
    EXPECT_EQ(resources->GetClassID(), 147);
    EXPECT_TRUE(resources->IsDependencyScanStop());
    EXPECT_EQ(Object::GetClassIDByName("ResourceManager"), 147);
    EXPECT_EQ(Object::GetSuperClassID(147), ClassID(GlobalGameManager));
}

TEST(ResourceManager, ReadKeepsEqualPathsInStoredOrderAndSortsDependencies)
{
    // Equal paths out of ID order, a path that sorts before them by bytes, and
    // dependency records out of order.
    const std::vector<std::pair<std::string, int>> container = {
        {"textures/hero", 40}, {"textures/hero", 20}, {"textures/hera", 60}, {"Textures/Caps", 80}};
    const std::vector<ResourceManager_Dependency> records = {Record(40, {20}), Record(20, {60, 40})};
    ManagerScope<ResourceManager> resources;
    {
        LogCapture capture;
        ReadObjectBytes(*resources, StoredForm(container, records).Bytes());
        EXPECT_TRUE(capture.Entries().empty());
    }

    // By bytes 'T' sorts before 't' and "hera" before "hero", which gives 80, 60; the two equal
    // paths then stay as stored, 40 before 20, although 20 is the smaller ID.
    EXPECT_EQ(IDsOf(resources->AllEntries()), (std::vector<int>{80, 60, 40, 20}));
    ASSERT_EQ(resources->GetDependentAssets().size(), 2u);
    EXPECT_EQ(resources->GetDependentAssets()[0].m_Object.GetInstanceID(), 20);
    EXPECT_EQ(resources->GetDependentAssets()[1].m_Object.GetInstanceID(), 40);

    // Written back in path order with the records sorted.
    const std::vector<std::pair<std::string, int>> pathOrder = {
        {"Textures/Caps", 80}, {"textures/hera", 60}, {"textures/hero", 40}, {"textures/hero", 20}};
    // Only the records are sorted, by object ID. The dependencies inside a record keep their
    // order: 20 still lists 60 before 40.
    EXPECT_EQ(WriteObjectBytes(*resources), StoredForm(pathOrder, {records[1], records[0]}).Bytes());

    // A second read replaces the container instead of adding to it.
    ReadObjectBytes(*resources, StoredForm({{"a", 2}}, {}).Bytes());
    EXPECT_EQ(IDsOf(resources->AllEntries()), std::vector<int>{2});
    // The second stream holds no records, so the two from the first read must be gone.
    EXPECT_TRUE(resources->GetDependentAssets().empty());
}

// The query is lower-cased and then has to equal the whole stored path. "Textures/Caps" becomes
// "textures/caps", which differs from the stored spelling, so an entry stored with capitals is not
// found by any spelling. A prefix such as "textures/her" finds nothing either.
TEST(ResourceManager, FindPathEntriesLowerCasesOnlyTheQuery)
{
    ManagerScope<ResourceManager> resources;
    ReadObjectBytes(*resources,
                    StoredForm({{"textures/hero", 40}, {"textures/hero", 20}, {"Textures/Caps", 80}, {"ui", 10}}, {})
                        .Bytes());
    const struct
    {
        const char* query;
        std::vector<int> found;
    } cases[] = {
        {"Textures/Hero", {40, 20}},
        {"textures/hero", {40, 20}},
        {"TEXTURES/HERO", {40, 20}},
        {"textures/her", {}},
        {"Textures/Caps", {}},
        {"textures/caps", {}},
        {"", {}},
        {"UI", {10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDsOf(resources->FindPathEntries(c.query)), c.found) << c.query;
}

TEST(ResourceManager, RemapShowsEveryReference)
{
    ManagerScope<ResourceManager> resources;
    ResourceManager::Container container{{"a", PPtr<Object>::FromInstanceID(2)},
                                         {"b", PPtr<Object>::FromInstanceID(4)}};
    resources->SetEntries(container, {Record(6, {8, 10})});
    // Notes each ID it is shown and answers with that ID plus 1000, so 10 becomes 1010. The order
    // seen is the container first, then each record's object followed by its dependencies.
    RecordingIDFunctor functor;
    RemapObjectReferences(*resources, functor);

    std::vector<int> seen;
    for (const auto& [id, flags] : functor.m_Seen)
        seen.push_back(id);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_EQ(IDsOf(resources->AllEntries()), (std::vector<int>{1002, 1004}));
    EXPECT_EQ(resources->GetDependentAssets()[0].m_Object.GetInstanceID(), 1006);
    EXPECT_EQ(resources->GetDependentAssets()[0].m_Dependencies[1].GetInstanceID(), 1010);
}

TEST(ResourceManager, CollectDependenciesEndsOnCyclesAndLoadsNothing)
{
    FakePersistentManager files;
    ManagerScope<ResourceManager> resources;
    // 2 needs 4 and 6, 4 needs 2 (a cycle) and 8; 8 has no record.
    resources->SetEntries({}, {Record(4, {2, 8}), Record(2, {4, 6})});

    std::set<int> ids;
    // Traced: 2 goes in, then 4, whose record leads back to 2, already present, and on to 8; last
    // comes 6. The set doubles as the list of visited assets, which is what ends the cycle.
    resources->CollectDependencies(2, ids);
    EXPECT_EQ(ids, (std::set<int>{2, 4, 6, 8}));
    EXPECT_TRUE(files.m_Loads.empty());

    // An asset already in the set adds nothing more.
    std::set<int> seeded{4};
    // Because 4 counts as visited, its record is not followed and 2 and 8 stay out. A caller that
    // reuses a set gets only what the new asset adds.
    resources->CollectDependencies(4, seeded);
    EXPECT_EQ(seeded, std::set<int>{4});

    // Without a record only the asset itself.
    std::set<int> alone;
    resources->CollectDependencies(12, alone);
    EXPECT_EQ(alone, std::set<int>{12});
}

TEST(ResourceManager, PreloadDependenciesLoadsDepthFirstOnce)
{
    FakePersistentManager files;
    files.m_OnDisk = {1002, 1004, 1006, 1008};
    ManagerScope<ResourceManager> resources;
    // 1002 -> [1004, 1008], 1004 -> [1006, 1002], 1006 -> [1004]: cycles both ways.
    resources->SetEntries({}, {Record(1002, {1004, 1008}), Record(1004, {1006, 1002}), Record(1006, {1004})});

    // The asset itself is the caller's to load; a dependency is loaded each
    // time it is met, but its own dependencies are walked once.
    resources->PreloadDependencies(1002);
    // 1004 is loaded and walked first, which loads 1006; that one needs 1004, already in memory,
    // so no second load is recorded. Next 1004 asks for 1002, which the caller has not loaded, and
    // finally 1008 follows from the first record.
    EXPECT_EQ(files.m_Loads, (std::vector<int>{1004, 1006, 1002, 1008}));
    // 1008 has to leave memory too, since a load of an object still in memory would not show up in
    // the check below.
    for (int id : {1002, 1004, 1006, 1008})
        DestroyObjectAndFree(Object::FindObjectByInstanceID(id));

    // An asset without a record loads nothing.
    files.m_Loads.clear();
    resources->PreloadDependencies(1008);
    EXPECT_TRUE(files.m_Loads.empty());
}

TEST(ResourceManager, PlayerLoopLookupsGoThroughTheSlottedManager)
{
    std::vector<int> found;
    std::set<int> collected;
    // Needs an empty slot, so a test that fills it has to clear it. Without a manager a path finds
    // nothing, while collecting still yields the asset itself.
    ASSERT_EQ(GetResourceManagerPtr(), nullptr);
    FindResourceEntries("a", found);
    CollectResourceDependencies(2, collected);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(collected, std::set<int>{2});

    ManagerScope<ResourceManager> resources;
    SetManagerInSlot(kResourceManagerSlot, resources.get());
    resources->SetEntries({{"a", PPtr<Object>::FromInstanceID(2)}, {"b", PPtr<Object>::FromInstanceID(4)}},
                          {Record(2, {6})});
    EXPECT_EQ(&GetResourceManager(), resources.get());

    FindResourceEntries("A", found);
    EXPECT_EQ(found, std::vector<int>{2});
    found.clear();
    // Here the empty path means every entry, in path order, whereas FindPathEntries gives nothing
    // for it.
    FindResourceEntries("", found);
    EXPECT_EQ(found, (std::vector<int>{2, 4}));

    // The set still holds 2 from the call without a manager; left in, it would count as visited
    // and 6 would not be reached.
    collected.clear();
    CollectResourceDependencies(2, collected);
    EXPECT_EQ(collected, (std::set<int>{2, 6}));
    // Emptied while the manager is still alive, so the slot does not outlast the object it points
    // to.
    SetManagerInSlot(kResourceManagerSlot, nullptr);
}
