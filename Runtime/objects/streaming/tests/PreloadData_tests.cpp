/*
 * Checks the preload list object in four stages: its class registration, the type tree it reports,
 * the bytes it stores, and the remapping of its references. A small scope owns the object under
 * test and destroys it when the test ends. The asset list is filled with bare instance IDs, so no
 * asset has to exist behind them.
 */
#include "Runtime/objects/streaming/PreloadData.h"

#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct PreloadDataScope
{
    PreloadDataScope() : data(ProduceObject<PreloadData>()) {}
    ~PreloadDataScope() { DestroyObjectAndFree(data); }
    // Two scopes holding one pointer would destroy the same object twice, so copying is ruled out.
    PreloadDataScope(const PreloadDataScope&) = delete;
    PreloadDataScope& operator=(const PreloadDataScope&) = delete;

    PreloadData* data;
};

void SetAssets(PreloadData& data, std::initializer_list<int> instanceIDs)
{
    // Emptied first, so the list holds exactly the given IDs in the given order.
    data.m_Assets.clear();
    for (int id : instanceIDs)
        data.m_Assets.push_back(PPtr<Object>::FromInstanceID(id));
}
} // namespace

TEST(PreloadData, IsARegisteredNamedObjectWhereDependencyScansStop)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(PreloadData));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "PreloadData");
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, ClassID(NamedObject));
    EXPECT_FALSE(info->isAbstract);

    PreloadDataScope scope;
    ASSERT_NE(scope.data, nullptr);
    EXPECT_EQ(scope.data->GetClassID(), ClassID(PreloadData));
    EXPECT_TRUE(scope.data->IsDependencyScanStop());
    EXPECT_TRUE(scope.data->m_Assets.empty());
}

TEST(PreloadData, TypeTreeListsTheNameThenTheAssetReferences)
{
    PreloadDataScope scope;
    // Entries whose length depends on their content expect size -1. A reference has the fixed size
    // 8, the sum of its two 4-byte children.
    const std::vector<FieldRow> expected = {
        {0, "Base", "PreloadData", -1, 0x0},
        {1, "m_Name", "string", -1, 0x1},
        {1, "m_Assets", "vector", -1, 0x0},
        {2, "Array", "Array", -1, 0x0},
        {3, "size", "int", 4, 0x0},
        {3, "data", "PPtr<Object>", 8, 0x0},
        {4, "m_FileID", "int", 4, 0x1},
        {4, "m_PathID", "int", 4, 0x1},
    };
    EXPECT_EQ(FlattenTypeTree(*scope.data), expected);
}

TEST(PreloadData, StoresTheAlignedNameThenTheCountAndEveryReference)
{
    PreloadDataScope scope;
    scope.data->SetName("level");
    SetAssets(*scope.data, {10, -24, 0});

    ExpectedStream expected;
    // The zero reference is stored and counted like the others, which makes the count 3.
    expected.String("level").Int(3).Reference(10).Reference(-24).Reference(0);
    const std::vector<UInt8> bytes = WriteObjectBytes(*scope.data);
    EXPECT_EQ(bytes, expected.Bytes());

    LogCapture capture;
    PreloadDataScope copy;
    ReadObjectBytes(*copy.data, bytes);
    EXPECT_STREQ(copy.data->GetName(), "level");
    ASSERT_EQ(copy.data->m_Assets.size(), 3u);
    EXPECT_EQ(copy.data->m_Assets[1].GetInstanceID(), -24);
    // Writing the copy again also covers the references 10 and 0, which are not compared one by
    // one.
    EXPECT_EQ(WriteObjectBytes(*copy.data), bytes);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(PreloadData, RemappingVisitsAndRewritesEveryAsset)
{
    PreloadDataScope scope;
    SetAssets(*scope.data, {4, 6});
    RecordingIDFunctor functor;
    RemapObjectReferences(*scope.data, functor);

    ASSERT_EQ(functor.m_Seen.size(), 2u);
    // The functor sees the old IDs in list order, and the list then holds its answers: 4 becomes
    // 1004 and 6 becomes 1006.
    EXPECT_EQ(functor.m_Seen[0].first, 4);
    EXPECT_EQ(functor.m_Seen[1].first, 6);
    EXPECT_EQ(scope.data->m_Assets[0].GetInstanceID(), 1004);
    EXPECT_EQ(scope.data->m_Assets[1].GetInstanceID(), 1006);
}
