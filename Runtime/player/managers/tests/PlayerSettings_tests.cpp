#include "Runtime/player/managers/PlayerSettings.h"

#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
void AppendBools(ExpectedStream& stream, std::initializer_list<bool> values)
{
    for (bool value : values)
        stream.Bool(value);
}
} // namespace

TEST(PlayerSettings, TypeTreeListsTheFieldsInStoredOrder)
{
    ManagerScope<PlayerSettings> player;
    const std::vector<FieldRow> expected = {
        {0, "Base", "PlayerSettings", -1, 0x0},
        {1, "AndroidProfiler", "bool", 1, 0x0},
        {1, "defaultScreenOrientation", "int", 4, 0x0},
        {1, "targetDevice", "int", 4, 0x0},
        {1, "targetGlesGraphics", "int", 4, 0x0},
        {1, "targetResolution", "int", 4, 0x0},
        {1, "accelerometerFrequency", "int", 4, 0x0},
        {1, "companyName", "string", -1, 0x0},
        {1, "productName", "string", -1, 0x0},
        {1, "defaultCursor", "PPtr<Texture2D>", 8, 0x0},
        {2, "m_FileID", "int", 4, 0x1},
        {2, "m_PathID", "int", 4, 0x1},
        {1, "cursorHotspot", "Vector2f", 8, 0x200000},
        {2, "x", "float", 4, 0x200000},
        {2, "y", "float", 4, 0x200000},
        {1, "defaultScreenWidth", "int", 4, 0x0},
        {1, "defaultScreenHeight", "int", 4, 0x0},
        {1, "defaultScreenWidthWeb", "int", 4, 0x0},
        {1, "defaultScreenHeightWeb", "int", 4, 0x0},
        {1, "m_RenderingPath", "int", 4, 0x0},
        {1, "m_MobileRenderingPath", "int", 4, 0x0},
        {1, "m_ActiveColorSpace", "int", 4, 0x0},
        {1, "m_MTRendering", "bool", 1, 0x0},
        {1, "m_MobileMTRendering", "bool", 1, 0x0},
        {1, "m_UseDX11", "bool", 1, 0x0},
        {1, "m_Stereoscopic3D", "bool", 1, 0x0},
        {1, "iosShowActivityIndicatorOnLoading", "int", 4, 0x0},
        {1, "androidShowActivityIndicatorOnLoading", "int", 4, 0x0},
        {1, "displayResolutionDialog", "int", 4, 0x0},
        {1, "allowedAutorotateToPortrait", "bool", 1, 0x0},
        {1, "allowedAutorotateToPortraitUpsideDown", "bool", 1, 0x0},
        {1, "allowedAutorotateToLandscapeRight", "bool", 1, 0x0},
        {1, "allowedAutorotateToLandscapeLeft", "bool", 1, 0x0},
        {1, "useOSAutorotation", "bool", 1, 0x0},
        {1, "use32BitDisplayBuffer", "bool", 1, 0x0},
        {1, "use24BitDepthBuffer", "bool", 1, 0x0},
        {1, "defaultIsFullScreen", "bool", 1, 0x0},
        {1, "defaultIsNativeResolution", "bool", 1, 0x0},
        {1, "runInBackground", "bool", 1, 0x0},
        {1, "captureSingleScreen", "bool", 1, 0x0},
        {1, "Override IPod Music", "bool", 1, 0x0},
        {1, "Prepare IOS For Recording", "bool", 1, 0x0},
        {1, "enableHWStatistics", "bool", 1, 0x0},
        {1, "usePlayerLog", "bool", 1, 0x0},
        {1, "stripPhysics", "bool", 1, 0x0},
        {1, "forceSingleInstance", "bool", 1, 0x0},
        {1, "resizableWindow", "bool", 1, 0x0},
        {1, "gpuSkinning", "bool", 1, 0x0},
        {1, "xboxPIXTextureCapture", "bool", 1, 0x0},
        {1, "xboxEnableAvatar", "bool", 1, 0x0},
        {1, "xboxEnableKinect", "bool", 1, 0x0},
        {1, "xboxEnableKinectAutoTracking", "bool", 1, 0x0},
        {1, "xboxEnableFitness", "bool", 1, 0x0},
        {1, "visibleInBackground", "bool", 1, 0x0},
        {1, "macFullscreenMode", "int", 4, 0x0},
        {1, "d3d9FullscreenMode", "int", 4, 0x0},
        {1, "d3d11ForceExclusiveMode", "bool", 1, 0x0},
        {1, "xboxSpeechDB", "unsigned int", 4, 0x0},
        {1, "xboxEnableHeadOrientation", "bool", 1, 0x0},
        {1, "xboxEnableGuest", "bool", 1, 0x0},
        {1, "videoMemoryForVertexBuffers", "int", 4, 0x0},
        {1, "m_SupportedAspectRatios", "AspectRatios", 5, 0x0},
        {2, "4:3", "bool", 1, 0x0},
        {2, "5:4", "bool", 1, 0x0},
        {2, "16:10", "bool", 1, 0x0},
        {2, "16:9", "bool", 1, 0x0},
        {2, "Others", "bool", 1, 0x0},
        {1, "iPhoneBundleIdentifier", "string", -1, 0x0},
        {1, "metroEnableIndependentInputSource", "bool", 1, 0x0},
        {1, "metroEnableLowLatencyPresentationAPI", "bool", 1, 0x0},
    };
    TypeTree tree;
    GenerateTypeTree(*player, tree);
    EXPECT_EQ(FlattenTypeTree(tree), expected);
    EXPECT_EQ(tree.m_Version, 3);
}

TEST(PlayerSettings, DefaultsAreStoredInOrderWithTheirAlignment)
{
    ManagerScope<PlayerSettings> player;
    ExpectedStream expected;
    expected.Bool(false).Align();
    expected.Int(4).Int(2).Int(1).Int(0).Int(60).Align();
    expected.String("").String("");
    expected.Reference(0).Float(0.0f).Float(0.0f);
    expected.Int(1024).Int(768).Int(960).Int(600);
    expected.Int(1).Int(1).Int(0);
    AppendBools(expected, {true, false, true, false});
    expected.Align();
    expected.Int(-1).Int(-1).Int(1);
    AppendBools(expected, {true, true, true, true, true, true, true});
    expected.Align();
    AppendBools(expected, {true, true, false, false, false, false, true, true, false, false, false, false, false,
                           false, false, false, false, false});
    expected.Align();
    expected.Int(2).Int(1).Bool(false).Align();
    expected.UInt(0).Bool(false).Bool(false).Align();
    expected.Int(0);
    AppendBools(expected, {true, true, true, true, true});
    expected.Align();
    expected.String("com.Company.ProductName");
    expected.Bool(false).Bool(false).Align();

    EXPECT_EQ(WriteObjectBytes(*player), expected.Bytes());
    EXPECT_TRUE(player->m_AbsoluteURL.empty());
    EXPECT_TRUE(player->m_SrcValue.empty());
}

TEST(PlayerSettings, ChangedFieldsRoundTrip)
{
    ManagerScope<PlayerSettings> player;
    player->companyName = "Velto Ltd";
    player->productName = "Cave";
    player->defaultCursor = PPtr<Texture2DClassName>::FromInstanceID(42);
    player->cursorHotspot = Vector2f(3.5f, -1.0f);
    player->AndroidProfiler = true;
    player->defaultScreenOrientation = 2;
    player->accelerometerFrequency = 30;
    player->defaultScreenHeightWeb = 480;
    player->m_SupportedAspectRatios.allowed[AspectRatios::kOthers] = false;
    player->m_SupportedAspectRatios.allowed[AspectRatios::k16By9] = false;
    player->m_ActiveColorSpace = 1;
    player->m_Stereoscopic3D = true;
    player->iosShowActivityIndicatorOnLoading = 3;
    player->allowedAutorotateToPortraitUpsideDown = false;
    player->runInBackground = true;
    player->prepareIOSForRecording = true;
    player->visibleInBackground = true;
    player->d3d11ForceExclusiveMode = true;
    player->xboxSpeechDB = 0x80000001u;
    player->xboxEnableGuest = true;
    player->videoMemoryForVertexBuffers = 64;
    player->iPhoneBundleIdentifier = "com.velto.cave";
    player->metroEnableLowLatencyPresentationAPI = true;

    ManagerScope<PlayerSettings> copy;
    ExpectRoundTrip(*player, *copy);
    EXPECT_EQ(copy->companyName, "Velto Ltd");
    EXPECT_EQ(copy->defaultCursor.GetInstanceID(), 42);
    EXPECT_EQ(copy->cursorHotspot.x, 3.5f);
    EXPECT_EQ(copy->cursorHotspot.y, -1.0f);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.allowed[AspectRatios::kOthers]);
    EXPECT_TRUE(copy->m_SupportedAspectRatios.allowed[AspectRatios::k4By3]);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.allowed[AspectRatios::k16By9]);
    EXPECT_EQ(copy->iosShowActivityIndicatorOnLoading, 3);
    EXPECT_TRUE(copy->prepareIOSForRecording);
    EXPECT_FALSE(copy->overrideIPodMusic);
    EXPECT_EQ(copy->xboxSpeechDB, 0x80000001u);
    EXPECT_EQ(copy->iPhoneBundleIdentifier, "com.velto.cave");
    EXPECT_TRUE(copy->metroEnableLowLatencyPresentationAPI);
}

TEST(PlayerSettings, OldTargetResolutionsAreRenumberedByEveryTransfer)
{
    struct Case
    {
        int stored;
        int held;
    };
    const Case cases[] = {{2, 0}, {1, 6}, {0, 0}, {6, 6}, {3, 3}, {-1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        ManagerScope<PlayerSettings> source;
        source->targetResolution = c.stored;
        const std::vector<UInt8> bytes = WriteObjectBytes(*source);
        // Writing stores the value as it was and then holds the new form.
        EXPECT_EQ(source->targetResolution, c.held);

        ManagerScope<PlayerSettings> read;
        ReadObjectBytes(*read, bytes);
        EXPECT_EQ(read->targetResolution, c.held);

        ManagerScope<PlayerSettings> described;
        described->targetResolution = c.stored;
        TypeTree tree;
        GenerateTypeTree(*described, tree);
        EXPECT_EQ(described->targetResolution, c.held);
    }
}

TEST(PlayerSettings, OlderWebScreenSizeNamesAreAllowedRenames)
{
    EXPECT_TRUE(IsAllowedFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"));
    EXPECT_TRUE(IsAllowedFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"));
    EXPECT_FALSE(IsAllowedFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenHeightWeb"));
    EXPECT_FALSE(IsAllowedFieldRename("BuildSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"));
}

TEST(PlayerSettings, RemappingVisitsTheDefaultCursor)
{
    ManagerScope<PlayerSettings> player;
    player->defaultCursor = PPtr<Texture2DClassName>::FromInstanceID(16);
    RecordingIDFunctor functor;
    RemapObjectReferences(*player, functor);
    ASSERT_EQ(functor.m_Seen.size(), 1u);
    EXPECT_EQ(functor.m_Seen[0].first, 16);
    EXPECT_EQ(player->defaultCursor.GetInstanceID(), 1016);
}
