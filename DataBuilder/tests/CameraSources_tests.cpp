// A scene of cameras, a LOD group, an occlusion portal and the scene and
// graphics settings, built from its source and loaded as the player loads
// the main data file; camera_sources_check.py holds the built bytes against
// the classes' layouts.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/player/managers/GraphicsSettings.h"

#include <string>
#include <vector>

namespace
{
// Matches the exact class ID, so an object of a derived class is not found, and that equality is
// what makes the static_cast valid. The result keeps the order of ids, which LoadFile gives in the
// file's order: cameras[0] is the first camera of the main data file.
template <class T>
std::vector<T*> LoadedOfClass(const std::vector<int>& ids)
{
    std::vector<T*> found;
    for (int id : ids)
    {
        // An ID whose object did not load gives null and is skipped, so a failed load shows up as
        // a wrong count in the test.
        Object* object = Object::FindObjectByInstanceID(id);
        if (object != nullptr && object->GetClassID() == T::GetClassIDStatic())
            found.push_back(static_cast<T*>(object));
    }
    return found;
}
} // namespace

TEST_F(DataBuilderTest, CamerasLODGroupsAndSceneSettingsBuildAndLoad)
{
    const std::string data = PathOf("camera-scene");
    {
        // This capture ends with its block, before the next one starts: all captures share one
        // list and one pair of hooks, and a destructor running late would unhook the newer
        // capture.
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(VELTO_CAMERA_SCENE_DIR, data)) << log.Dump();
    }
    // LoadFile takes a name relative to the open folder, so the folder has to be opened first.
    OpenDataFolder(data);
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("mainData");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();

    const std::vector<Camera*> cameras = LoadedOfClass<Camera>(ids);
    ASSERT_EQ(cameras.size(), 2u);
    const Camera& main = *cameras[0];
    EXPECT_EQ(main.GetClearFlags(), kCameraClearSolidColor);
    EXPECT_FLOAT_EQ(main.GetBackgroundColor().g, 0.5f);
    EXPECT_FLOAT_EQ(main.GetNormalizedViewportRect().x, 0.25f);
    EXPECT_FLOAT_EQ(main.GetNormalizedViewportRect().width, 0.5f);
    EXPECT_FLOAT_EQ(main.GetNear(), 0.5f);
    EXPECT_FLOAT_EQ(main.GetFar(), 250.0f);
    EXPECT_FLOAT_EQ(main.GetFieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(main.GetDepth(), -1.0f);
    // 257 is 256 + 1, so bits 0 and 8 of the mask are set and the others are clear.
    EXPECT_EQ(main.GetCullingMask(), 257u);
    EXPECT_EQ(main.GetRenderingPathSetting(), 1);
    EXPECT_FALSE(main.GetUseOcclusionCulling());
    EXPECT_FALSE(main.GetOrthographic());
    // Fields left out keep the class's defaults.
    const Camera& map = *cameras[1];
    EXPECT_TRUE(map.GetOrthographic());
    EXPECT_FLOAT_EQ(map.GetOrthographicSize(), 8.0f);
    EXPECT_FLOAT_EQ(map.GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(map.GetFar(), 1000.0f);
    EXPECT_EQ(map.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(map.GetRenderingPathSetting(), -1);
    EXPECT_TRUE(map.GetUseOcclusionCulling());

    const std::vector<LODGroup*> groups = LoadedOfClass<LODGroup>(ids);
    ASSERT_EQ(groups.size(), 1u);
    const LODGroup& group = *groups[0];
    EXPECT_FLOAT_EQ(group.m_LocalReferencePoint.y, 1.5f);
    EXPECT_FLOAT_EQ(group.m_Size, 3.0f);
    EXPECT_FLOAT_EQ(group.m_ScreenRelativeTransitionHeight, 0.05f);
    EXPECT_TRUE(group.GetEnabled());
    // An ASSERT, because the lines below index levels 0 to 2.
    ASSERT_EQ(group.GetLODs().size(), 3u);
    EXPECT_FLOAT_EQ(group.GetLODs()[1].screenRelativeHeight, 0.2f);
    EXPECT_EQ(group.GetLODs()[0].renderers.size(), 1u);
    // A level without renderers is kept as an empty entry; dropping it would move the last level
    // from index 2 to 1.
    EXPECT_EQ(group.GetLODs()[1].renderers.size(), 0u);
    EXPECT_EQ(group.GetLODs()[2].renderers.size(), 2u);

    const std::vector<SceneSettings*> settings = LoadedOfClass<SceneSettings>(ids);
    ASSERT_EQ(settings.size(), 1u);
    ASSERT_EQ(settings[0]->m_PVSPortalsArray.size(), 1u);
    const std::vector<OcclusionPortal*> portals = LoadedOfClass<OcclusionPortal>(ids);
    ASSERT_EQ(portals.size(), 1u);
    // The settings refer to the portal by reference, so equal instance IDs show that the reference
    // leads to the very portal loaded from this file.
    EXPECT_EQ(settings[0]->m_PVSPortalsArray[0].GetInstanceID(), portals[0]->GetInstanceID());
    EXPECT_EQ(settings[0]->m_PVSObjectsArray.size(), 1u);
    EXPECT_EQ(LoadedOfClass<GraphicsSettings>(ids).size(), 1u);
}
