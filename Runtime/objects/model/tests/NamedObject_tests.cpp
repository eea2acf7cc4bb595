/*
 * Exercises the name of a NamedObject through TestAsset, a concrete class that adds one integer
 * after it. Assets are created by class ID, so RegisterManagerTestClasses must have run first. The
 * tests write one asset to a buffer and read it into another to check the byte layout and who owns
 * the copied text, then cover renaming and the type tree. Each test destroys the assets it makes.
 */
#include "Runtime/objects/model/NamedObject.h"

#include "Runtime/objects/model/tests/ManagersTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Passes 0 as the instance ID. The cast relies on TestAsset::Produce being registered under this
// class ID.
TestAsset* MakeAsset(MemoryLabel label = kMemBaseObject)
{
    return static_cast<TestAsset*>(Object::CreateByClassID(kTestAssetClassID, 0, label));
}

size_t Align4(size_t size)
{
    // Rounds up to a multiple of four: 5 becomes 8, while 0 and 4 stay as they are.
    return (size + 3) & ~size_t(3);
}
} // namespace

TEST(NamedObject, IsAbstractAndDerivesFromEditorExtension)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(NamedObject));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "NamedObject");
    EXPECT_TRUE(info->isAbstract);
    EXPECT_EQ(Object::GetSuperClassID(ClassID(NamedObject)), ClassID(EditorExtension));
    // An abstract class is registered and can be looked up, but creating it by ID gives null.
    EXPECT_EQ(Object::CreateByClassID(ClassID(NamedObject)), nullptr);
}

TEST(NamedObject, NameRoundTripsThroughABuffer)
{
    // Lengths 0, 5, 3, 2 and 300 leave every remainder modulo four, so each padding width from
    // none to three bytes occurs.
    const std::string names[] = {"", "Crate", "abc", "ab", std::string(300, 'n')};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.size());
        TestAsset* source = MakeAsset();
        source->SetName(name.c_str());
        source->m_Value = 0x1234567;
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        WriteObjectToBuffer(*source, buffer);
        // Count, characters padded to four bytes, then the next field.
        EXPECT_EQ(buffer.size(), 4 + Align4(name.size()) + 4);

        TestAsset* target = MakeAsset(kMemResource);
        // A name already in place shows that reading replaces it, even when the stored name is
        // empty.
        target->SetName("Old name");
        ReadObjectFromBuffer(*target, buffer);
        EXPECT_EQ(std::string(target->GetName()), name);
        EXPECT_EQ(target->m_Value, 0x1234567);

        DestroyObjectAndFree(source);
        DestroyObjectAndFree(target);
    }
}

TEST(NamedObject, NamesAreCopiedUnderTheObjectsLabel)
{
    TestAsset* source = MakeAsset();
    source->SetName("Oil barrel");
    EXPECT_TRUE(source->GetPooledName().IsOwnedCopy());
    EXPECT_EQ(source->GetPooledName().GetCopyLabel(), kMemBaseObject);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(*source, buffer);

    // A different label from the source's, so the check below can tell whose label the copy took.
    TestAsset* target = MakeAsset(kMemResource);
    ReadObjectFromBuffer(*target, buffer);
    EXPECT_EQ(target->GetPooledName().GetCopyLabel(), kMemResource);
    // Destroyed before the target's name is read, which would expose a name still sharing the
    // source's memory.
    DestroyObjectAndFree(source);
    EXPECT_STREQ(target->GetName(), "Oil barrel");
    DestroyObjectAndFree(target);
}

TEST(NamedObject, SetNameKeepsAnEqualNameAndTakesNullAsEmpty)
{
    TestAsset* asset = MakeAsset();
    EXPECT_STREQ(asset->GetName(), "");

    asset->SetName("Street lamp");
    const char* before = asset->GetName();
    // Same characters at another address, so the unchanged pointer below shows that names are
    // compared by content.
    const std::string sameText = "Street lamp";
    asset->SetName(sameText.c_str());
    EXPECT_EQ(asset->GetName(), before);
    EXPECT_EQ(asset->GetPooledName().GetReferenceCount(), 1u);

    asset->SetName("Lamp post");
    EXPECT_STREQ(asset->GetName(), "Lamp post");
    asset->SetName(nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    DestroyObjectAndFree(asset);
}

TEST(NamedObject, TypeTreeDescribesTheNameAsAnAlignedString)
{
    TestAsset* asset = MakeAsset();
    TypeTree tree;
    GenerateTypeTree(*asset, tree);
    const TypeTree* name = tree.FindByPath("m_Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->m_Type.c_str()), "string");
    // The flags are masks, so each is tested by itself and other bits may be set beside it.
    EXPECT_NE(name->m_MetaFlag & kHideInEditorMask, 0u);
    EXPECT_NE(name->m_MetaFlag & kAlignBytesFlag, 0u);
    // The characters sit two levels below the string node, under its Array child.
    const TypeTree* data = tree.FindByPath("m_Name.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data->m_Type.c_str()), "char");
    DestroyObjectAndFree(asset);
}
