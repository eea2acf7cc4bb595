/*
 * Checks the lookups between tags, layers, sorting layers and their names, and how a TagManager is
 * read from and written to a buffer. A test sets up a TagManagerScope, which puts a fresh manager
 * in its slot and registers the built-in names, then calls free functions and static methods that
 * work on this shared state. Stored data passes through StoredTagManager: Read turns it into a
 * buffer for the manager, and Write turns the manager's buffer back into the struct. Where reports
 * are counted, the OutputCapture is opened after the scope, so that the setup adds nothing to the
 * count.
 */
#include "Runtime/objects/model/TagManager.h"

#include "Runtime/objects/model/tests/ManagersTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The stored layout of a TagManager, to build and take apart its buffers.
struct StoredTagManager
{
    std::vector<std::string> tags;
    std::string layers[kLayerCount];
    std::vector<SortingLayerEntry> sortingLayers;

    // Order and alignment must match what the manager itself transfers, because the buffer is
    // matched by position and not by name: the layers all go by "layer" here, while the manager's
    // type tree has names such as "Builtin Layer 7" and "User Layer 8".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tags, "tags");
        for (std::string& layer : layers)
        {
            transfer.Transfer(layer, "layer");
            // A string can end at any byte; the padding keeps the next field at the offset where
            // the manager reads it.
            transfer.Align();
        }
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

SortingLayerEntry Layer(const char* name, UInt32 userID, UInt32 uniqueID)
{
    SortingLayerEntry entry;
    entry.name = name;
    entry.userID = userID;
    entry.uniqueID = uniqueID;
    return entry;
}

// A TagManager in slot 2 with the built-in tags and layers, for each test.
struct TagManagerScope
{
    TagManagerScope()
    {
        // Clears the slots first, so that a manager left by earlier code cannot stand beside the
        // new one.
        DestroyAllManagers();
        manager = static_cast<TagManager*>(Object::CreateByClassID(ClassID(TagManager)));
        SetManagerInSlot(kTagManagerSlot, manager);
        // Comes after the slot is filled, since registering the defaults also resets the sorting
        // layers of the manager found in the slot.
        RegisterDefaultTagsAndLayers();
    }
    ~TagManagerScope()
    {
        DestroyAllManagers();
        // The names are looked up without going through the manager object, so destroying it is
        // not enough: registering the built-ins again keeps one test's names from showing up in
        // the next.
        RegisterDefaultTagsAndLayers();
    }

    // Takes a non-const reference because the one Transfer method serves both directions and so is
    // not const.
    void Read(StoredTagManager& stored)
    {
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        WriteStructToBuffer(stored, buffer);
        ReadObjectFromBuffer(*manager, buffer);
    }
    StoredTagManager Write()
    {
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        WriteObjectToBuffer(*manager, buffer);
        StoredTagManager stored;
        ReadStructFromBuffer(stored, buffer);
        return stored;
    }

    // Not deleted here directly; DestroyAllManagers disposes of it through the slot.
    TagManager* manager;
};
} // namespace

TEST(TagManager, BuiltinTagsAndLayersLookUpBothWays)
{
    TagManagerScope scope;
    struct Entry
    {
        const char* name;
        int number;
    };
    // The numbers have a gap at 4, which the test uses further down as a tag without a name.
    const Entry tags[] = {{"Untagged", 0}, {"Respawn", 1}, {"Finish", 2}, {"EditorOnly", 3},
                          {"MainCamera", 5}, {"Player", 6}, {"GameController", 7}};
    for (const Entry& tag : tags)
    {
        EXPECT_EQ(NameToTag(tag.name), tag.number) << tag.name;
        EXPECT_EQ(TagToName(tag.number), tag.name);
        EXPECT_EQ(TagManager::StringToTag(tag.name), tag.number);
        EXPECT_EQ(TagManager::TagToString(tag.number), tag.name);
    }
    const Entry layers[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const Entry& layer : layers)
    {
        EXPECT_EQ(NameToLayer(layer.name), layer.number) << layer.name;
        EXPECT_EQ(LayerToName(static_cast<unsigned>(layer.number)), layer.name);
    }

    // A failed lookup is an ordinary answer, -1 or an empty name, and must log nothing.
    OutputCapture capture;
    EXPECT_EQ(NameToTag("Enemy"), -1);
    EXPECT_EQ(TagToName(4), "");
    EXPECT_EQ(TagToName(20000), "");
    // Layer names are compared with their case: "Water" is layer 4, "water" is not found.
    EXPECT_EQ(NameToLayer("water"), -1);
    EXPECT_EQ(NameToLayer(""), -1);
    // These indices are within range but have no name, which is no error, unlike an index of 32 or
    // more.
    for (unsigned unnamed : {3u, 6u, 7u, 31u})
        EXPECT_EQ(LayerToName(unnamed), "");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST(TagManager, LayerIndexOutOfBoundsIsReported)
{
    TagManagerScope scope;
    // 32 is the first index past the table. 0xFFFFFFFF is what -1 becomes as unsigned, so a bounds
    // check done on signed numbers would let it through.
    for (unsigned index : {32u, 0xFFFFFFFFu})
    {
        OutputCapture capture;
        EXPECT_EQ(LayerToName(index), "");
        // An assertion that ends the test, because the next line reads the first report.
        ASSERT_EQ(capture.Reports().size(), 1u);
        const OutputCapture::Report& report = capture.Reports()[0];
        EXPECT_EQ(report.message, "Layer index out of bounds");
        EXPECT_EQ(report.mode, kLogModeError);
        EXPECT_EQ(report.line, 149);
        EXPECT_EQ(report.file, "");
    }
}

TEST(TagManager, DuplicateRegistrationKeepsTheFirstAndIsLogged)
{
    struct Case
    {
        bool layer;
        int number;
        const char* name;
        const char* message;
        int line;
    };
    // Two ways to collide, for tags and for layers: a known name under a new number ("Respawn" as
    // 20000), and a new name for a number in use ("Other" as 1). Each has its own message, and in
    // both the text carries the name passed in.
    const Case cases[] = {
        {false, 20000, "Respawn", "Default GameObject Tag: Respawn already registered", 66},
        {false, 1, "Other", "Default GameObject Tag for name: Other already registered", 69},
        {true, 9, "Water", "Default GameObject BitMask: Water already registered", 168},
        {true, 0, "Ground", "Default GameObject BitMask for name: Ground already registered", 173},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Built anew for each case, since a registration changes the shared tables and could make
        // a later case collide differently.
        TagManagerScope scope;
        OutputCapture capture;
        if (c.layer)
            RegisterDefaultLayer(c.number, c.name);
        else
            RegisterDefaultTag(c.number, c.name);

        ASSERT_EQ(capture.Reports().size(), 1u);
        const OutputCapture::Report& report = capture.Reports()[0];
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(report.mode, kLogModeLog);
        EXPECT_EQ(report.line, c.line);
        EXPECT_EQ(report.file, "");
        // The report points at the manager in the slot, although registering is a free function.
        EXPECT_EQ(report.instanceID, scope.manager->GetInstanceID());
    }

    TagManagerScope scope;
    OutputCapture capture;
    RegisterDefaultTag(1, "Other");
    RegisterDefaultLayer(0, "Ground");
    RegisterDefaultLayer(9, "Water");
    // The refused name leaves both directions as they were: 1 is still "Respawn" and "Respawn" is
    // still 1.
    EXPECT_EQ(TagToName(1), "Respawn");
    EXPECT_EQ(NameToTag("Respawn"), 1);
    EXPECT_EQ(LayerToName(0), "Default");
    EXPECT_EQ(NameToLayer("Water"), 4);
    // The two directions are kept apart: "Water" still leads to 4, but number 9 had no name yet
    // and gets this one despite the logged collision.
    EXPECT_EQ(LayerToName(9), "Water");
}

TEST(TagManager, ReadingRegistersTheProjectsTagsAndUserLayers)
{
    TagManagerScope scope;
    StoredTagManager stored;
    // Tags are numbered by their place in the list, from 20000 on: "Enemy" is 20000 and "Coin"
    // 20001. The empty last name registers nothing.
    stored.tags = {"Enemy", "Coin", ""};
    // Slots below 8 belong to the built-in layers. Names stored there, in a used slot (0) as well
    // as in an unnamed one (3), are skipped without a report.
    stored.layers[0] = "Ground";
    stored.layers[3] = "Hidden";
    stored.layers[8] = "Enemies";
    stored.layers[31] = "Last";
    stored.sortingLayers = {Layer("Default", 0, 0), Layer("Front", 3, 30)};

    OutputCapture capture;
    scope.Read(stored);

    EXPECT_EQ(NameToTag("Enemy"), 20000);
    EXPECT_EQ(NameToTag("Coin"), 20001);
    EXPECT_EQ(TagToName(20002), "");
    EXPECT_EQ(NameToTag("Untagged"), 0);
    EXPECT_EQ(NameToLayer("Enemies"), 8);
    EXPECT_EQ(NameToLayer("Last"), 31);
    EXPECT_EQ(NameToLayer("Hidden"), -1);
    EXPECT_EQ(NameToLayer("Ground"), -1);
    EXPECT_EQ(LayerToName(0), "Default");
    EXPECT_EQ(LayerToName(3), "");
    EXPECT_TRUE(capture.Reports().empty());

    const StoredTagManager written = scope.Write();
    EXPECT_EQ(written.tags, stored.tags);
    // Writing takes the built-in slots from the registered names, so what was stored in slots 0
    // and 3 does not survive a round trip.
    EXPECT_EQ(written.layers[0], "Default");
    EXPECT_EQ(written.layers[3], "");
    EXPECT_EQ(written.layers[8], "Enemies");
    EXPECT_EQ(written.layers[31], "Last");
    ASSERT_EQ(written.sortingLayers.size(), 2u);
    EXPECT_EQ(written.sortingLayers[1].name, "Front");
    EXPECT_EQ(written.sortingLayers[1].userID, 3u);
    EXPECT_EQ(written.sortingLayers[1].uniqueID, 30u);
}

// The second read starts from an empty list of project tags: "Enemy" is gone, and "Coin" gets the
// number 20000 that "Enemy" had.
TEST(TagManager, ReadingReplacesTheTagsOfAnEarlierRead)
{
    TagManagerScope scope;
    StoredTagManager first;
    first.tags = {"Enemy", ""};
    scope.Read(first);
    StoredTagManager second;
    second.tags = {"Coin"};
    scope.Read(second);

    EXPECT_EQ(NameToTag("Enemy"), -1);
    EXPECT_EQ(NameToTag("Coin"), 20000);
    // The second list was stored without an empty last name, yet one is added on writing.
    EXPECT_EQ(scope.Write().tags, (std::vector<std::string>{"Coin", ""}));
}

TEST(TagManager, TagListIsWrittenWithOneTrailingEmptyName)
{
    TagManagerScope scope;
    EXPECT_EQ(scope.Write().tags, std::vector<std::string>{""});
    // Registered in reverse, to show that the written order follows the numbers and not the order
    // of the calls. 30001 lies outside the written range and is left out.
    RegisterDefaultTag(20001, "Coin");
    RegisterDefaultTag(20000, "Enemy");
    RegisterDefaultTag(30001, "OutOfRange");
    EXPECT_EQ(scope.Write().tags, (std::vector<std::string>{"Enemy", "Coin", ""}));
}

TEST(TagManager, DefaultSortingLayerIsFoundOrInsertedOnReading)
{
    struct Case
    {
        const char* what;
        std::vector<SortingLayerEntry> stored;
        std::vector<std::string> expectedNames;
        int expectedDefaultIndex;
    };
    // A missing default layer goes in at the front, so "A", "B" becomes "Default", "A", "B" with
    // index 0. One already in the list stays where it is, and the index points to it.
    const Case cases[] = {
        {"no default", {Layer("A", 5, 50), Layer("B", 7, 70)}, {"Default", "A", "B"}, 0},
        {"default in the middle", {Layer("A", 5, 50), Layer("Default", 0, 0), Layer("B", 7, 70)},
         {"A", "Default", "B"}, 1},
        {"empty", {}, {"Default"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TagManagerScope scope;
        StoredTagManager stored;
        stored.sortingLayers = c.stored;
        scope.Read(stored);

        std::vector<std::string> names;
        for (const SortingLayerEntry& entry : scope.manager->m_SortingLayers)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.expectedNames);
        EXPECT_EQ(scope.manager->m_DefaultSortingLayerIndex, c.expectedDefaultIndex);
    }
}

// A layer's value is its distance from the default layer: with the default at index 1, "A" at
// index 0 has -1 and "B" at index 2 has 1.
TEST(TagManager, SortingLayersAreAddressedByValue)
{
    TagManagerScope scope;
    scope.manager->m_SortingLayers = {Layer("A", 5, 50), Layer("Default", 0, 0), Layer("B", 7, 70)};
    scope.manager->m_DefaultSortingLayerIndex = 1;

    EXPECT_EQ(TagManager::GetSortingLayerValueFromName("A"), -1);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromName("Default"), 0);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromName("B"), 1);
    // An unknown name gives 0, the same value as the default layer, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(TagManager::GetSortingLayerValueFromName("Bx"), 0);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromName(""), 0);

    // With the default at index 1, the value 2 means index 3, past the end, and -2 means index -1;
    // both give user ID 0 and an empty name. The last value is the smallest int, written as a
    // difference because its positive digits do not fit an int.
    const struct
    {
        int value;
        int userID;
        const char* name;
    } byValue[] = {{-1, 5, "A"}, {0, 0, "Default"}, {1, 7, "B"}, {2, 0, ""}, {-2, 0, ""}, {-2147483647 - 1, 0, ""}};
    for (const auto& c : byValue)
    {
        EXPECT_EQ(TagManager::GetSortingLayerUserIDFromValue(c.value), c.userID) << c.value;
        EXPECT_EQ(TagManager::GetSortingLayerNameFromValue(c.value), c.name) << c.value;
    }

    EXPECT_EQ(TagManager::GetSortingLayerUniqueIDFromUserID(7), 70);
    EXPECT_EQ(TagManager::GetSortingLayerUniqueIDFromUserID(9), 0);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromUniqueID(50), -1);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromUniqueID(70), 1);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromUniqueID(99), 0);

    // With no manager in the slot the static lookups still answer, with the values used for
    // unknown layers.
    SetManagerInSlot(kTagManagerSlot, nullptr);
    EXPECT_EQ(TagManager::GetSortingLayerValueFromName("B"), 0);
    EXPECT_EQ(TagManager::GetSortingLayerNameFromValue(1), "");
}

TEST(TagManager, RegisteringDefaultsResetsTheSlottedManagersSortingLayers)
{
    TagManagerScope scope;
    scope.manager->m_SortingLayers = {Layer("A", 5, 50), Layer("B", 7, 70)};
    // Set to something other than 0, so that the reset of the index can be seen.
    scope.manager->m_DefaultSortingLayerIndex = 1;
    RegisterDefaultTagsAndLayers();
    ASSERT_EQ(scope.manager->m_SortingLayers.size(), 1u);
    EXPECT_EQ(scope.manager->m_SortingLayers[0].name, "Default");
    EXPECT_EQ(scope.manager->m_SortingLayers[0].userID, 0u);
    EXPECT_EQ(scope.manager->m_DefaultSortingLayerIndex, 0);
}

TEST(TagManager, TypeTreeNamesTheStoredFields)
{
    TagManagerScope scope;
    TypeTree tree;
    GenerateTypeTree(*scope.manager, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "TagManager");

    const TypeTree* tags = tree.FindByPath("tags");
    ASSERT_NE(tags, nullptr);
    // Wrapped in std::string so that the characters are compared and not the pointers.
    EXPECT_EQ(std::string(tags->m_Type.c_str()), "vector");
    EXPECT_NE(tags->m_MetaFlag & 0x800u, 0u);
    // 7 is the last built-in slot and 8 the first user slot; the flag bit tested here is set on
    // the former and clear on the latter.
    const TypeTree* builtin = tree.FindByPath("Builtin Layer 7");
    ASSERT_NE(builtin, nullptr);
    EXPECT_NE(builtin->m_MetaFlag & 0x10u, 0u);
    const TypeTree* user = tree.FindByPath("User Layer 8");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_MetaFlag & 0x10u, 0u);
    EXPECT_NE(user->m_MetaFlag & kAlignBytesFlag, 0u);
    // The names end at 31, in step with the layer slots.
    EXPECT_EQ(tree.FindByPath("User Layer 32"), nullptr);
    const TypeTree* entry = tree.FindByPath("m_SortingLayers.Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->m_Type.c_str()), "SortingLayerEntry");
    const TypeTree* userID = tree.FindByPath("m_SortingLayers.Array.data.userID");
    ASSERT_NE(userID, nullptr);
    EXPECT_EQ(std::string(userID->m_Type.c_str()), "unsigned int");
    EXPECT_NE(tree.FindByPath("m_SortingLayers.Array.data.uniqueID"), nullptr);
}

TEST(TagManager, IsAConcreteGlobalManagerThatStopsDependencyScans)
{
    TagManagerScope scope;
    EXPECT_TRUE(scope.manager->IsDerivedFromClassID(ClassID(GlobalGameManager)));
    EXPECT_TRUE(scope.manager->IsDependencyScanStop());
    EXPECT_STREQ(scope.manager->GetName(), "TagManager");
    // The global accessor returns the object in the slot, not a copy.
    EXPECT_EQ(GetTagManagerPtr(), scope.manager);
}
