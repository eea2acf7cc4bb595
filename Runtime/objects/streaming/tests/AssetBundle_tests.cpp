// The bundle object on its own: its registration, stored form, compatibility
// rules and lookups, over objects made in memory.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct BundleScope
{
    BundleScope() : bundle(ProduceObject<AssetBundle>()) {}
    ~BundleScope()
    {
        // Runs on any exit, including a failed assertion, so objects do not leak into later tests.
        // The helpers go before the bundle that refers to them.
        for (Object* object : owned)
            DestroyObjectAndFree(object);
        DestroyObjectAndFree(bundle);
    }
    // A copy would hold the same pointers, and both destructors would destroy the same objects.
    BundleScope(const BundleScope&) = delete;
    BundleScope& operator=(const BundleScope&) = delete;

    // The scope keeps ownership of the returned object, so a test must not destroy it itself.
    template <class T>
    T* Make()
    {
        T* object = ProduceObject<T>();
        owned.push_back(object);
        return object;
    }

    AssetBundle* bundle;
    std::vector<Object*> owned;
};

// Takes a list of entries rather than the capture, so one snapshot can be searched for several
// messages. Both the full text and the mode must match.
bool Contains(const std::vector<ReportCapture::Entry>& entries, const std::string& message, int mode)
{
    for (const ReportCapture::Entry& entry : entries)
    {
        if (entry.message == message && entry.mode == mode)
            return true;
    }
    return false;
}
} // namespace

TEST(AssetBundleObject, IsARegisteredNamedObjectHiddenFromScansAndEditors)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(AssetBundle));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "AssetBundle");
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, ClassID(NamedObject));
    EXPECT_FALSE(info->isAbstract);

    BundleScope scope;
    ASSERT_NE(scope.bundle, nullptr);
    // Literal numbers pin the class ID and the hide flags, so a changed constant fails here.
    EXPECT_EQ(scope.bundle->GetClassID(), 142);
    EXPECT_EQ(scope.bundle->GetHideFlags(), 4);
    EXPECT_TRUE(scope.bundle->IsDependencyScanStop());
    // A new bundle starts with a mark that passes the compatibility check. Mark 0 would be
    // refused.
    EXPECT_EQ(scope.bundle->m_RuntimeCompatibility, 1u);
}

TEST(AssetBundleObject, TypeTreeIsVersionThreeWithTheFieldsInFileOrder)
{
    BundleScope scope;
    TypeTree tree;
    GenerateTypeTree(*scope.bundle, tree);
    EXPECT_EQ(tree.m_Version, 3);

    // Each row gives the depth, field name, type, byte size and flags. Size -1 marks what varies
    // in length: strings, arrays and whatever contains them. AssetInfo is 16 bytes, two ints of 4
    // and a reference of 8. Since rows are compared in order, moving a field breaks the test just
    // as renaming it does.
    const std::vector<FieldRow> expected = {
        {0, "Base", "AssetBundle", -1, 0x0},
        {1, "m_Name", "string", -1, 0x1},
        {1, "m_PreloadTable", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "PPtr<Object>", 8, 0x0},
        {4, "m_FileID", "int", 4, 0x1},
        {4, "m_PathID", "int", 4, 0x1},
        {1, "m_Container", "map", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "pair", -1, 0x0},
        {4, "first", "string", -1, 0x0},
        {4, "second", "AssetInfo", 16, 0x0},
        {5, "preloadIndex", "int", 4, 0x0},
        {5, "preloadSize", "int", 4, 0x0},
        {5, "asset", "PPtr<Object>", 8, 0x0},
        {6, "m_FileID", "int", 4, 0x1},
        {6, "m_PathID", "int", 4, 0x1},
        {1, "m_MainAsset", "AssetInfo", 16, 0x0},
        {2, "preloadIndex", "int", 4, 0x0},
        {2, "preloadSize", "int", 4, 0x0},
        {2, "asset", "PPtr<Object>", 8, 0x0},
        {3, "m_FileID", "int", 4, 0x1},
        {3, "m_PathID", "int", 4, 0x1},
        {1, "m_ScriptCompatibility", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "AssetBundleScriptInfo", -1, 0x0},
        {4, "className", "string", -1, 0x0},
        {4, "nameSpace", "string", -1, 0x0},
        {4, "assemblyName", "string", -1, 0x0},
        {4, "hash", "unsigned int", 4, 0x0},
        {1, "m_ClassCompatibility", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "pair", 8, 0x0},
        {4, "first", "int", 4, 0x0},
        {4, "second", "unsigned int", 4, 0x0},
        {1, "m_RuntimeCompatibility", "unsigned int", 4, 0x0},
    };
    EXPECT_EQ(FlattenTypeTree(tree), expected);
}

TEST(AssetBundleObject, StoresEveryFieldInOrderWithAlignedStrings)
{
    BundleScope scope;
    AssetBundle& bundle = *scope.bundle;
    bundle.SetName("b");
    bundle.m_PreloadTable = {PPtr<Object>::FromInstanceID(10), PPtr<Object>::FromInstanceID(12)};
    // Two entries share a name on purpose. They must be stored in the order of insertion, here the
    // one with asset 12 before the one with asset 10.
    bundle.m_Container.emplace("ab", AssetInfo{0, 2, PPtr<Object>::FromInstanceID(12)});
    bundle.m_Container.emplace("ab", AssetInfo{1, 1, PPtr<Object>::FromInstanceID(10)});
    bundle.m_MainAsset = AssetInfo{1, 1, PPtr<Object>::FromInstanceID(10)};
    bundle.m_ScriptCompatibility = {AssetBundleScriptInfo{"Player", "Game", "Assembly", 0xABCD}};
    bundle.m_ClassCompatibility = {{1, 0x11u}, {4, 0x44u}};
    bundle.m_RuntimeCompatibility = 7;

    // The expected bytes are put together by hand, so an error made alike in writing and reading
    // cannot hide. Tables start with their count, and each container entry is its name, index,
    // size and asset.
    ExpectedStream expected;
    expected.String("b");
    expected.Int(2).Reference(10).Reference(12);
    expected.Int(2).String("ab").Int(0).Int(2).Reference(12).String("ab").Int(1).Int(1).Reference(10);
    expected.Int(1).Int(1).Reference(10);
    expected.Int(1).String("Player").String("Game").String("Assembly").UInt(0xABCD);
    expected.Int(2).Int(1).UInt(0x11).Int(4).UInt(0x44);
    expected.UInt(7);
    const std::vector<UInt8> bytes = WriteObjectBytes(bundle);
    EXPECT_EQ(bytes, expected.Bytes());

    ReportCapture capture;
    BundleScope copy;
    ReadObjectBytes(*copy.bundle, bytes);
    // Writing the copy again compares all fields at once, without a check for each.
    EXPECT_EQ(WriteObjectBytes(*copy.bundle), bytes);
    // Equal names keep their order.
    ASSERT_EQ(copy.bundle->m_Container.count("ab"), 2u);
    // The first entry inserted had size 2 and the second size 1, so a 2 here shows that reading
    // kept their order.
    EXPECT_EQ(copy.bundle->m_Container.begin()->second.preloadSize, 2);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();

    // Data that ends before the last field reads as a bundle of an older runtime.
    std::vector<UInt8> older(bytes.begin(), bytes.end() - 4);
    // The cut of 4 bytes removes exactly the last field, the runtime mark.
    BundleScope old;
    ReadObjectBytes(*old.bundle, older);
    // A fresh bundle starts at 1, so reading must set the 0 itself. That matters because 0 makes
    // the compatibility check refuse old data.
    EXPECT_EQ(old.bundle->m_RuntimeCompatibility, 0u);
    // The field just before the missing one is still read in full.
    EXPECT_EQ(old.bundle->m_ClassCompatibility.size(), 2u);
}

TEST(AssetBundleObject, RemappingVisitsThePreloadTableTheContainerAndTheMainAsset)
{
    BundleScope scope;
    AssetBundle& bundle = *scope.bundle;
    // Each reference has a different ID, so the list of visited IDs shows both the order and a
    // place that was left out.
    bundle.m_PreloadTable = {PPtr<Object>::FromInstanceID(4), PPtr<Object>::FromInstanceID(6)};
    bundle.m_Container.emplace("x", AssetInfo{0, 1, PPtr<Object>::FromInstanceID(8)});
    bundle.m_MainAsset.asset = PPtr<Object>::FromInstanceID(10);

    RecordingIDFunctor functor;
    RemapObjectReferences(bundle, functor);
    std::vector<int> seen;
    for (const auto& entry : functor.m_Seen)
        seen.push_back(entry.first);
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 8, 10}));
    // The functor answers each ID with one 1000 higher, so 6 becomes 1006. The new ID has to be
    // written back into the bundle, not just reported.
    EXPECT_EQ(bundle.m_PreloadTable[1].GetInstanceID(), 1006);
    EXPECT_EQ(bundle.m_Container.begin()->second.asset.GetInstanceID(), 1008);
    EXPECT_EQ(bundle.m_MainAsset.asset.GetInstanceID(), 1010);
}

TEST(AssetBundleObject, CompatibilityFollowsScriptsThenClassesThenTheRuntimeMark)
{
    const std::string kScripts = "The asset bundle 'b' could not be loaded because it references scripts that are not "
                                 "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.";
    const std::string kClasses = "The asset bundle 'b' could not be loaded because it contains run-time classes of "
                                 "incompatible version. Rebuild the AssetBundle to fix this error.";
    const std::string kRuntime = "The asset bundle 'b' could not be loaded because it is not compatible with this "
                                 "newer version of the Velto runtime. Rebuild the AssetBundle to fix this error.";
    struct Case
    {
        const char* what;
        std::vector<AssetBundleScriptInfo> scripts;
        std::vector<std::pair<int, UInt32>> classes;
        UInt32 runtime;
        std::string error;
        int warnings;
    };
    // Every script is checked even after one has failed, hence two warnings for Player and Enemy.
    // Once scripts have failed, classes are not looked at: class 4 with 0x41 against 0x40 adds no
    // second warning. Scripts and classes without a known hash are passed over. Mark 0 refuses a
    // bundle even when its class hashes match.
    const std::vector<Case> cases = {
        {"nothing to check", {}, {}, 1, "", 0},
        {"unknown script", {{"Unknown", "", "A", 5}}, {}, 1, "", 0},
        {"known script, same hash", {{"Player", "Game", "A", 0x20}}, {}, 1, "", 0},
        {"known script, other hash", {{"Player", "Game", "A", 0x21}}, {{4, 0x40}}, 1, kScripts, 1},
        {"every script is checked", {{"Player", "Game", "A", 1}, {"Enemy", "", "A", 2}}, {}, 1, kScripts, 2},
        {"scripts fail before classes", {{"Player", "Game", "A", 1}}, {{4, 0x41}}, 1, kScripts, 1},
        {"class of other hash", {}, {{4, 0x41}, {1, 0x10}}, 1, kClasses, 1},
        {"class the table lacks", {}, {{5, 0x99}}, 1, "", 0},
        {"runtime mark 0", {}, {{4, 0x40}}, 0, kRuntime, 0},
    };

    // The known hashes come from these two objects, so they must stay alive through all the checks
    // below.
    TestScriptingBridge scripts;
    scripts.m_Scripts[{"Player", "Game", "A"}] = 0x20;
    scripts.m_Scripts[{"Enemy", "", "A"}] = 0x30;
    TestPlayerLoop playerLoop;
    playerLoop.m_ClassHashes = {{4, 0x40}, {1, 0x10}};

    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        BundleScope scope;
        scope.bundle->m_ScriptCompatibility = test.scripts;
        scope.bundle->m_ClassCompatibility = test.classes;
        scope.bundle->m_RuntimeCompatibility = test.runtime;
        ReportCapture capture;
        // The old text shows that a successful check empties the string rather than leaving it as
        // it was.
        std::string error = "stale";
        EXPECT_EQ(scope.bundle->CheckCompatibility("b", error), test.error.empty());
        EXPECT_EQ(error, test.error);
        // The refusal text goes back to the caller and is not reported. Only the mismatches are,
        // as warnings.
        EXPECT_EQ(static_cast<int>(capture.Total()), test.warnings) << capture.Dump();
        for (const ReportCapture::Entry& entry : capture.Entries())
            EXPECT_EQ(entry.mode, kLogModeWarning);
    }

    // The texts name the script with its namespace and the class by its name.
    ReportCapture capture;
    BundleScope scope;
    // Enemy has an empty namespace, so its message must show the bare name without a leading dot.
    scope.bundle->m_ScriptCompatibility = {{"Player", "Game", "A", 0x21}, {"Enemy", "", "A", 0x31}};
    std::string error;
    scope.bundle->CheckCompatibility("b", error);
    const std::vector<ReportCapture::Entry> entries = capture.Entries();
    EXPECT_TRUE(Contains(entries,
                         "AssetBundle loading failed because the Game.Player script serialization hash does not match. "
                         "Supported: 00000020, loading: 00000021\n",
                         kLogModeWarning));
    EXPECT_TRUE(Contains(entries,
                         "AssetBundle loading failed because the Enemy script serialization hash does not match. "
                         "Supported: 00000030, loading: 00000031\n",
                         kLogModeWarning));
    // With the scripts still in place the check would stop at them and never reach the class
    // table.
    scope.bundle->m_ScriptCompatibility.clear();
    scope.bundle->m_ClassCompatibility = {{4, 0x41}};
    scope.bundle->CheckCompatibility("b", error);
    EXPECT_TRUE(Contains(capture.Entries(),
                         "AssetBundle loading failed because the Transform class serialization hash does not match. "
                         "Supported: 00000040, loading: 00000041\n",
                         kLogModeWarning));
}

TEST(AssetBundleObject, LookupsIgnoreCaseAndAnswerGameObjectsWithTheirComponents)
{
    BundleScope scope;
    AssetBundle& bundle = *scope.bundle;
    PersistentTestAsset* first = scope.Make<PersistentTestAsset>();
    PersistentTestAsset* second = scope.Make<PersistentTestAsset>();
    GameObject* prop = scope.Make<GameObject>();
    Transform* transform = scope.Make<Transform>();
    // Only prop is listed in the container. The transform can be reached solely as its component.
    prop->AppendComponent(*transform);
    // Both assets have the name "shared". LoadNamed must answer with the one inserted first.
    bundle.m_Container.emplace("shared", AssetInfo{0, 0, PPtr<Object>(first)});
    bundle.m_Container.emplace("shared", AssetInfo{0, 0, PPtr<Object>(second)});
    bundle.m_Container.emplace("prop", AssetInfo{0, 0, PPtr<Object>(prop)});
    // No object has this ID, so the name is listed but cannot be loaded.
    bundle.m_Container.emplace("gone", AssetInfo{0, 0, PPtr<Object>::FromInstanceID(-99998)});

    EXPECT_TRUE(bundle.Contains("SHARED"));
    EXPECT_TRUE(bundle.Contains("Prop"));
    EXPECT_FALSE(bundle.Contains("missing"));

    EXPECT_EQ(bundle.LoadNamed("Shared", ClassID_PersistentTestAsset), first);
    EXPECT_EQ(bundle.LoadNamed("prop", ClassID(GameObject)), prop);
    EXPECT_EQ(bundle.LoadNamed("PROP", ClassID(Transform)), transform);
    // Neither the game object nor its component is of this class, so finding the name is not
    // enough.
    EXPECT_EQ(bundle.LoadNamed("prop", ClassID_PersistentTestAsset), nullptr);
    EXPECT_EQ(bundle.LoadNamed("gone", ClassID(Object)), nullptr);

    std::vector<Object*> all;
    bundle.LoadAllOfType(ClassID_PersistentTestAsset, all);
    // LoadAllOfType returns both assets of the shared name, where LoadNamed stops at the first.
    EXPECT_EQ(all, (std::vector<Object*>{first, second}));
    std::vector<Object*> components;
    bundle.LoadAllOfType(ClassID(Component), components);
    // Asking for the base class Component must also find the derived Transform, and still not the
    // game object that holds it.
    EXPECT_EQ(components, (std::vector<Object*>{transform}));
}

TEST(AssetBundleObject, APreloadSliceOutsideTheTableIsReportedAndLoadsNothing)
{
    BundleScope scope;
    AssetBundle& bundle = *scope.bundle;
    bundle.m_PreloadTable = {PPtr<Object>::FromInstanceID(-99996)};
    // The table has one entry. The slices run past its end, start below zero, start just behind
    // the last entry, overflow, and have a negative size. In the fourth, index plus size would
    // wrap to -2 in 32 bits and pass a plain comparison with the table size.
    const AssetInfo slices[] = {{0, 2, {}}, {-1, 1, {}}, {1, 1, {}}, {0x7fffffff, 0x7fffffff, {}}, {0, -1, {}}};
    for (const AssetInfo& slice : slices)
    {
        ReportCapture capture;
        // The 9 is no valid answer, so the count of 0 below must have been written by the call.
        size_t first = 9;
        size_t count = 9;
        bundle.GetPreloadSlice(slice, first, count);
        EXPECT_EQ(count, 0u);
        bundle.PreloadAsset(slice);
        // GetPreloadSlice and PreloadAsset each report the bad slice once.
        EXPECT_EQ(capture.Count("lies outside the asset bundle's preload table of 1 entries"), 2);
    }
    ReportCapture capture;
    // An empty slice at the very end is allowed, since 1 + 0 does not pass the table size of 1.
    // The slice after it covers the whole table, and its reference to an object that does not
    // exist is not reported either.
    bundle.PreloadAsset(AssetInfo{1, 0, {}});
    bundle.PreloadAsset(AssetInfo{0, 1, {}});
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}
