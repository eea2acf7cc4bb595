#include "Runtime/player/resources/BuiltinResourceManager.h"

#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/player/resources/BuiltinResourceTable.h"
#include "Runtime/player/resources/tests/BuiltinStandIns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
/// Drops an object from memory the way unloading does: its place in its file stays.
void UnloadFromMemory(Object* object)
{
    // The table entry goes first, while the object can still be read; a later lookup by its ID
    // then cannot return freed memory.
    Object::RemoveFromInstanceIDTable(object);
    Object::DeleteWithoutEvents(object);
}

class BuiltinResourceTest : public PersistentManagerTest
{
protected:
    /// Writes the resource file with objects of the classes at their file IDs
    /// and drops them from memory, so lookups load them.
    void WriteResourceFile(const std::vector<std::pair<int, int>>& classAndFileIDs)
    {
        // create_directory returns false for a directory that already exists, so a test can call
        // this helper once.
        ASSERT_TRUE(std::filesystem::create_directory(PathOf("Library")));
        std::vector<PersistentManager::WriteObject> written;
        for (const auto& [classID, fileID] : classAndFileIDs)
        {
            // File objects have the positive IDs of their place in the file.
            const int instanceID =
                m_Manager->GetInstanceIDFromPathAndFileID(BuiltinResourceManager::kResourceFilePath, fileID);
            Object* object = Object::CreateByClassID(classID, instanceID);
            ASSERT_NE(object, nullptr);
            written.push_back({object, fileID});
        }
        // The list holds bare pointers, so the objects must live until the write is done and are
        // unloaded only afterwards.
        ASSERT_TRUE(m_Manager->WriteFile(BuiltinResourceManager::kResourceFilePath, written));
        for (const PersistentManager::WriteObject& entry : written)
            UnloadFromMemory(entry.object);
    }

    void TearDown() override
    {
        for (int classID : {ClassID_Font, ClassID_Material, ClassID_Texture2D, ClassID_Mesh})
        {
            // The objects are gathered into a separate list first, so deleting them does not
            // disturb the search.
            std::vector<Object*> loaded;
            Object::FindObjectsOfClass(classID, &loaded, false);
            for (Object* object : loaded)
                UnloadFromMemory(object);
        }
        PersistentManagerTest::TearDown();
    }

    // Each test gets its own fixture object and so an unfilled table, separate from the one
    // GetBuiltinResourceManager returns.
    BuiltinResourceManager m_Table;
};

// A lookup in an unfilled table is a silent miss, unlike an entry that exists but fails to load.
TEST_F(BuiltinResourceTest, NothingIsFoundBeforeTheTableIsFilled)
{
    ReportCapture capture;
    EXPECT_FALSE(m_Table.IsReady());
    for (const char* name : {"Arial.ttf", "Internal-Halo.shader", "Internal-GUITexture.shader", "Normal-Diffuse.shader"})
        EXPECT_EQ(m_Table.FindResource(ClassID_Font, name), nullptr) << name;
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}

TEST_F(BuiltinResourceTest, TableIsSortedByNameThenClassWithStableInstanceIDs)
{
    m_Table.InitializeResources();
    EXPECT_TRUE(m_Table.IsReady());
    EXPECT_EQ(m_Table.GetResourcePath(), "Library/velto default resources");
    const std::vector<BuiltinResourceManager::Resource>& resources = m_Table.GetResources();
    ASSERT_EQ(resources.size(), kBuiltinResourceRowCount);
    for (size_t i = 1; i < resources.size(); ++i)
    {
        // The order must be strict: the same name may repeat only with a rising class ID, so a
        // duplicate pair of name and class fails here. strcmp compares bytes, which puts
        // upper-case letters before lower-case ones.
        const int order = std::strcmp(resources[i - 1].name, resources[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && resources[i - 1].classID < resources[i].classID))
            << resources[i - 1].name << " before " << resources[i].name;
    }
    for (const BuiltinResourceManager::Resource& resource : resources)
    {
        EXPECT_NE(resource.instanceID, 0) << resource.name;
        // This equality ties the table to the file: the ID alone is enough for the persistent
        // manager to find the object's place.
        EXPECT_EQ(resource.instanceID,
                  m_Manager->GetInstanceIDFromPathAndFileID("Library/velto default resources", resource.fileID));
    }

    // The three entries of the default font, one per class; unregistered
    // classes (shaders here) carry -1.
    int fontEntries = 0;
    for (const BuiltinResourceManager::Resource& resource : resources)
    {
        if (std::strcmp(resource.name, "Arial.ttf") == 0)
            ++fontEntries;
        if (std::strcmp(resource.name, "Internal-ErrorShader.shader") == 0)
        {
            // Comparing with the lookup by name instead of a literal -1 keeps the check valid if a
            // Shader class is registered.
            EXPECT_EQ(resource.classID, Object::GetClassIDByName("Shader"));
        }
    }
    EXPECT_EQ(fontEntries, 3);
}

TEST_F(BuiltinResourceTest, OneNameGivesTheObjectOfTheAskedClass)
{
    WriteResourceFile({{ClassID_Font, 10102}, {ClassID_Material, 10100}, {ClassID_Texture2D, 10103}});
    m_Table.InitializeResources();

    ReportCapture capture;
    const struct
    {
        int classID;
        int fileID;
    } cases[] = {{ClassID_Font, 10102}, {ClassID_Material, 10100}, {ClassID_Texture2D, 10103}};
    for (const auto& c : cases)
    {
        Object* found = m_Table.FindResource(c.classID, "Arial.ttf");
        ASSERT_NE(found, nullptr) << c.classID;
        EXPECT_EQ(found->GetClassID(), c.classID);
        EXPECT_EQ(found->GetInstanceID(),
                  m_Manager->GetInstanceIDFromPathAndFileID("Library/velto default resources", c.fileID));
        // Asked again it is the object in memory.
        EXPECT_EQ(m_Table.FindResource(c.classID, "Arial.ttf"), found);
    }
    // Three classes share this name, so the typed call can only give the font by taking the class
    // ID from its template argument.
    EXPECT_EQ(m_Table.GetResource<StandInFont>("Arial.ttf")->GetClassID(), ClassID_Font);

    // No such entry: null without a report.
    EXPECT_EQ(m_Table.FindResource(ClassID_Mesh, "Arial.ttf"), nullptr);
    // Names match by exact case.
    EXPECT_EQ(m_Table.FindResource(ClassID_Font, "arial.ttf"), nullptr);
    EXPECT_EQ(m_Table.FindResource(ClassID_Font, "Missing.ttf"), nullptr);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}

TEST_F(BuiltinResourceTest, AnEntryThatDoesNotLoadAsItsClassIsReportedEveryTime)
{
    // "Sphere.fbx" holds a texture where a mesh belongs; "Cube.fbx" is not in the file.
    WriteResourceFile({{ClassID_Texture2D, 10200}});
    m_Table.InitializeResources();

    ReportCapture capture;
    // The second attempt shows that a failed load is not remembered: two attempts give two reports
    // for each name. A wrong class and an absent object end in the same message.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_EQ(m_Table.FindResource(ClassID_Mesh, "Sphere.fbx"), nullptr);
        EXPECT_EQ(m_Table.FindResource(ClassID_Mesh, "Cube.fbx"), nullptr);
    }
    EXPECT_EQ(capture.Count("The resource Sphere.fbx could not be loaded from the resource file!"), 2)
        << capture.Dump();
    EXPECT_EQ(capture.Count("The resource Cube.fbx could not be loaded from the resource file!"), 2);
}

TEST(BuiltinResourceManager, OneTableForTheProcess)
{
    EXPECT_EQ(&GetBuiltinResourceManager(), &GetBuiltinResourceManager());
}

} // namespace
