// Replacement-shader drawing over the made-up program device: which slots a
// replacement shader draws and with which of its subshaders, the order of
// the draws, and the depth textures' completion from queue entries.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <memory>
#include <string>
#include <vector>

namespace replacementtest
{
// The four material shaders differ only in their "RenderType" tag and all draw white. White occurs
// in no pass of the replacement shader, so a recorded colour also tells whether the replacement or
// the material's own shader was drawn.
const char* const kOpaqueText = R"(Shader "Replace/Opaque" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Color (1,1,1,1) } } })";
const char* const kCutoutText = R"(Shader "Replace/Cutout" {
    SubShader { Tags { "RenderType"="TransparentCutout" } Pass { Color (1,1,1,1) } } })";
const char* const kGlassText = R"(Shader "Replace/Glass" {
    SubShader { Tags { "RenderType"="Transparent" } Pass { Color (1,1,1,1) } } })";
const char* const kUntaggedText = R"(Shader "Replace/Untagged" {
    SubShader { Pass { Color (1,1,1,1) } } })";
// Subshader 0 draws green in one pass, subshader 1 red then blue; nothing
// for "Transparent".
const char* const kReplacementText = R"(Shader "Replace/Depth" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Color (0,1,0,1) } }
    SubShader { Tags { "RenderType"="TransparentCutout" } Pass { Color (1,0,0,1) } Pass { Color (0,0,1,1) } } })";

// One call of DrawnRenderer::RenderSubset. Colour and matrix are copies, because the next draw
// overwrites the device's state.
struct DrawRecord
{
    std::string renderer;
    int subset;
    ColorRGBAf color;
    Matrix4x4f world;
};
// Global because the renderers write it and the tests read it. It outlives a single test, so SetUp
// clears it, and a test that renders more than once clears it between the runs.
std::vector<DrawRecord> g_ReplacementDraws;

/// Material slots whose draws are recorded with the device's colour and
/// world matrix at the time.
class DrawnRenderer : public RendererSceneClient
{
public:
    // Keeps the material pointers without owning them and holds a reference to the device, so both
    // must outlive the renderer's last draw.
    DrawnRenderer(std::string name, std::vector<Material*> materials, const ShaderTests::ProgramTestDevice& device)
        : m_Name(std::move(name)), m_Materials(std::move(materials)), m_Device(device)
    {
    }
    AABB GetSceneWorldBounds() override { return AABB(); }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    // The slot is not checked here: callers must stay below GetMaterialCount().
    Material* GetRenderMaterial(int slot) const override { return m_Materials[slot]; }
    // The offset makes subset and slot differ, so a loop that handed the bare slot to RenderSubset
    // would show up in the names: slot 3 must be recorded as 23, not as 3.
    int GetSubsetIndex(int slot) const override { return slot + 20; }
    UInt32 GetRenderSortingKey() const override { return sortingKey; }
    void RenderSubset(int subset, const ChannelAssigns&) override
    {
        // The device is read at the moment of the draw, so colour and world matrix must already be
        // set when the loop calls RenderSubset.
        g_ReplacementDraws.push_back({m_Name, subset, m_Device.color, m_Device.GetWorldMatrix()});
    }

    UInt32 sortingKey = 0;

private:
    std::string m_Name;
    std::vector<Material*> m_Materials;
    const ShaderTests::ProgramTestDevice& m_Device;
    RendererTransformInfo m_Info;
};

// Builds a sorting key with the order in the high half and the layer in the low half. The layer
// still counts first when sorting, so comparing the whole 32-bit value would not give the right
// order.
UInt32 PackSortingKey(int layerValue, int order)
{
    // Both values are narrowed to 16 bits before they are joined; otherwise the sign bits of a
    // negative layer would overwrite the order. Layer -2 with order 5 gives 0x0005FFFE, layer 0
    // with order -1 gives 0xFFFF0000.
    return (static_cast<UInt32>(static_cast<UInt16>(order)) << 16) | static_cast<UInt16>(layerValue);
}

// Fixture with a current camera at the origin, one material for each "RenderType" case and the
// replacement shader. Tests fill the culling output through Add, call a render function and
// compare what g_ReplacementDraws received.
class ReplacementRenderLoopTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the shaders and materials below are made with its
        // helpers.
        ShaderAssetTest::SetUp();
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        GetRenderManager().SetCurrentCamera(camera);
        opaque = Keep(Material::CreateMaterial(MakeShader(kOpaqueText), 0));
        cutout = Keep(Material::CreateMaterial(MakeShader(kCutoutText), 0));
        glass = Keep(Material::CreateMaterial(MakeShader(kGlassText), 0));
        untagged = Keep(Material::CreateMaterial(MakeShader(kUntaggedText), 0));
        replacement = MakeShader(kReplacementText);
        // A replacement that failed to load would make the tests that expect no draws pass for the
        // wrong reason, so this stops the test before its body runs.
        ASSERT_TRUE(replacement->IsSupported());
        g_ReplacementDraws.clear();
    }
    void TearDown() override
    {
        // The manager lets go of the camera before it is destroyed, so it is not left with a
        // pointer to a dead object.
        GetRenderManager().SetCurrentCamera(nullptr);
        cameratest::DestroyCamera(*camera);
        ShaderAssetTest::TearDown();
    }
    // Adds a renderer together with the culling entry that makes it visible. The centre goes into
    // both the bounds and the world matrix, so the position used for sorting and the recorded
    // translation agree.
    DrawnRenderer& Add(const std::string& name, std::vector<Material*> materials, const Vector3f& center,
                       UInt32 sortingKey = 0)
    {
        // Each renderer has its own heap allocation, so the pointer stored in the culling entry
        // and the returned reference stay valid when later calls make m_Renderers grow.
        m_Renderers.push_back(std::make_unique<DrawnRenderer>(name, std::move(materials), device));
        m_Renderers.back()->sortingKey = sortingKey;
        VisibleRenderer visible;
        visible.renderer = m_Renderers.back().get();
        visible.transformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        visible.transformInfo.worldMatrix.SetTranslate(center);
        visible.transformInfo.invScale = 1.0f;
        culling.visibleRenderers.push_back(visible);
        return *m_Renderers.back();
    }
    // The draws in recorded order as "name:subset". A slot drawn with two passes appears twice.
    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        for (const DrawRecord& draw : g_ReplacementDraws)
            names.push_back(draw.renderer + ":" + std::to_string(draw.subset));
        return names;
    }

    Camera* camera = nullptr;
    CullingOutput culling;
    Material* opaque = nullptr;
    Material* cutout = nullptr;
    Material* glass = nullptr;
    Material* untagged = nullptr;
    Shader* replacement = nullptr;

private:
    // Owns the renderers that the culling output refers to by plain pointer.
    std::vector<std::unique_ptr<DrawnRenderer>> m_Renderers;
};
} // namespace replacementtest

using namespace replacementtest;

TEST_F(ReplacementRenderLoopTest, OnlySlotsWhoseTagValueTheReplacementCarriesAreDrawnWithThatSubshader)
{
    // The slots are listed in the reverse of the expected drawing order. They share one renderer,
    // hence one sorting key and one position, so the subshader index is what separates them: slot
    // 3 (opaque) gives subset 23, slot 2 (cut-out) gives 22 twice.
    Add("mixed", {untagged, glass, cutout, opaque}, Vector3f(0, 0, 5));
    RenderNodesWithReplacement(culling, replacement, "RenderType");
    // Subshader 0 (the opaque slot) sorts first; the cut-out slot draws both
    // passes of subshader 1; the untagged and the transparent slot nothing.
    ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"mixed:23", "mixed:22", "mixed:22"}));
    EXPECT_EQ(g_ReplacementDraws[0].color, ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(g_ReplacementDraws[1].color, ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(g_ReplacementDraws[2].color, ColorRGBAf(0, 0, 1, 1));
    // Row 2, column 3 holds the z translation, which is the centre given to Add. It shows that the
    // object's matrix was set before the draw.
    EXPECT_FLOAT_EQ(g_ReplacementDraws[0].world.Get(2, 3), 5.0f);
    // The view matrix left on the device must be that of the current camera set in SetUp.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(device.GetViewMatrix()[i], camera->GetWorldToCameraMatrix()[i]);

    // Without a tag every slot draws subshader 0.
    g_ReplacementDraws.clear();
    RenderNodesWithReplacement(culling, replacement, "");
    ASSERT_EQ(g_ReplacementDraws.size(), 4u);
    for (const DrawRecord& draw : g_ReplacementDraws)
        EXPECT_EQ(draw.color, ColorRGBAf(0, 1, 0, 1));

    // No replacement shader: nothing at all.
    g_ReplacementDraws.clear();
    RenderNodesWithReplacement(culling, nullptr, "RenderType");
    EXPECT_TRUE(g_ReplacementDraws.empty());
}

TEST_F(ReplacementRenderLoopTest, DrawsGoByLayerThenOrderThenSubshaderThenNearestFirst)
{
    // The camera looks down +z from the origin: larger z is farther.
    Add("far", {opaque}, Vector3f(0, 0, 9));
    Add("near", {opaque}, Vector3f(0, 0, 2));
    // Nearer than the three opaque objects of the same key at z 2, 5 and 9, yet drawn after them,
    // because subshader 1 sorts behind subshader 0 before distance is looked at.
    Add("cutNear", {cutout}, Vector3f(0, 0, 1));
    Add("middle", {opaque}, Vector3f(0, 0, 5));
    Add("order1", {opaque}, Vector3f(0, 0, 1), PackSortingKey(0, 1));
    // At z 30 it is farther than any object of order 0, but order -1 puts it ahead of them.
    Add("orderMinus1", {opaque}, Vector3f(0, 0, 30), PackSortingKey(0, -1));
    // Everything but the layer speaks for a late draw: order 5, subshader 1 and the greatest
    // distance. Layer -2 alone puts it first.
    Add("layerMinus2", {cutout}, Vector3f(0, 0, 40), PackSortingKey(-2, 5));
    // The counterpart: nearest of all and with order -7, but layer 3 puts it last.
    Add("layer3", {opaque}, Vector3f(0, 0, 0.5f), PackSortingKey(3, -7));
    RenderNodesWithReplacement(culling, replacement, "RenderType");
    // Eight renderers give ten names, since each of the two cut-out ones draws both passes of
    // subshader 1.
    const std::vector<std::string> expected = {"layerMinus2:20", "layerMinus2:20", "orderMinus1:20", "near:20",
                                               "middle:20",      "far:20",         "cutNear:20",     "cutNear:20",
                                               "order1:20",      "layer3:20"};
    EXPECT_EQ(DrawnNames(), expected);
}

// In each case the first item must win on one criterion while, in the first three, the later
// criteria favour the second item. Layer -1 and order -32768 would lose to 1 and 32767 if read as
// unsigned, being 65535 and 32768 then. The last case ties on key and subshader, so the larger
// distance value, 3 against -3, goes first.
TEST_F(ReplacementRenderLoopTest, SortingComparesTheKeyHalvesAsSigned16Bits)
{
    struct Case
    {
        UInt32 firstKey;
        int firstSubShader;
        float firstDistance;
        UInt32 secondKey;
        int secondSubShader;
        float secondDistance;
    } const cases[] = {
        {PackSortingKey(-1, 0), 1, -100.0f, PackSortingKey(1, 0), 0, 100.0f},
        {PackSortingKey(0, -32768), 1, -100.0f, PackSortingKey(0, 32767), 0, 100.0f},
        {PackSortingKey(4, 4), 0, -100.0f, PackSortingKey(4, 4), 1, 100.0f},
        {PackSortingKey(4, 4), 1, 3.0f, PackSortingKey(4, 4), 1, -3.0f},
    };
    for (const Case& c : cases)
    {
        // The expected winner starts in second place, so a sort that left the items untouched
        // would fail.
        ReplacementDrawItem items[2];
        items[0].sortingKey = c.secondKey;
        items[0].subShaderIndex = c.secondSubShader;
        items[0].distance = c.secondDistance;
        items[1].sortingKey = c.firstKey;
        items[1].subShaderIndex = c.firstSubShader;
        items[1].distance = c.firstDistance;
        SortReplacementItems(items, 2);
        EXPECT_EQ(items[0].sortingKey, c.firstKey);
        EXPECT_EQ(items[0].subShaderIndex, c.firstSubShader);
        EXPECT_EQ(items[0].distance, c.firstDistance);
    }
}

TEST_F(ReplacementRenderLoopTest, QueueEntriesDrawByTheirSortDistance)
{
    Add("a", {opaque}, Vector3f(0, 0, 9));
    Add("b", {cutout, glass}, Vector3f(0, 0, 2));
    RenderQueue entries;
    // Builds a queue entry by hand, so that material and distance can be chosen independently of
    // what the visible renderer holds.
    auto entry = [&](int visible, Material* material, int slot, float distance) {
        RenderQueueEntry e;
        e.material = material;
        e.materialSlot = static_cast<UInt16>(slot);
        e.sortDistance = distance;
        // Points into the culling list itself, so the Add calls come before the first entry is
        // made.
        e.visibleRenderer = &culling.visibleRenderers[visible];
        entries.push_back(e);
    };
    entry(0, opaque, 0, -1.0f);
    entry(1, glass, 1, 5.0f);
    // The entry's material differs from the renderer's own slot 0, which is cut-out. One single
    // "b:20" is expected, so the entry's material picks the subshader; the cut-out one would have
    // drawn two passes.
    entry(1, opaque, 0, 2.0f);
    RenderEntriesWithReplacement(entries, replacement, "RenderType");
    // The transparent entry has no replacement subshader; the entry's own
    // distance orders the rest (nearer has the larger key).
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b:20", "a:20"}));
}

TEST_F(ReplacementRenderLoopTest, AfterTheOpaqueRangeOnlyTheDepthNormalsTextureTakesTheEntries)
{
    Add("a", {opaque}, Vector3f(0, 0, 4));
    RenderQueue entries;
    RenderQueueEntry e;
    e.material = opaque;
    e.visibleRenderer = &culling.visibleRenderers[0];
    entries.push_back(e);
    // The 8 by 8 size stays below the maximum of 64 set in the capabilities further down.
    auto makeTexture = [&] {
        RenderTexture* texture = Keep(ProduceObject<RenderTexture>());
        texture->SetWidth(8);
        texture->SetHeight(8);
        return texture;
    };
    RenderTexture* depth = makeTexture();
    RenderTexture* normals = makeTexture();
    // The recording device makes no surfaces: the targets report that, and
    // the draws go on regardless.
    testsupport::LogCapture log;
    camera->SetDepthTextureMode(kDepthTexDepthBit | kDepthTexDepthNormalsBit);
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared state reached by reference, so a copy is kept and written back
    // at the end. The checks in between are EXPECTs, which do not leave the test early, so the
    // restore is reached.
    const GraphicsCaps savedCaps = caps;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.hasRenderToTexture = true;
    caps.maxTextureSize = 64;

    // Neither shader in the script mapper: nothing is drawn.
    RenderDepthTexturesForEntries(*camera, depth, normals, entries, true, false, true);
    EXPECT_TRUE(g_ReplacementDraws.empty());

    // The depth pass draws green (subshader 0), the depth-normals pass blue.
    Shader* normalsShader = MakeShader(R"(Shader "Replace/Normals" {
        SubShader { Tags { "RenderType"="Opaque" } Pass { Color (0,0,1,1) } } })");
    // The passes find their shaders by these names, which is why the same call drew nothing before
    // the two were registered.
    mapper->AddShader(replacement, "Hidden/Camera-DepthTexture");
    mapper->AddShader(normalsShader, "Hidden/Camera-DepthNormalTexture");
    struct Case
    {
        bool afterOpaque;
        // Depth texture mode as a number: in the table 1 yields only the depth pass, 2 only the
        // depth-normals pass and 3 both.
        int mode;
        bool withDepth;
        std::vector<ColorRGBAf> colors;
    } const cases[] = {
        {false, 3, true, {ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1)}},
        {true, 3, true, {ColorRGBAf(0, 0, 1, 1)}},
        {false, 1, true, {ColorRGBAf(0, 1, 0, 1)}},
        {false, 2, true, {ColorRGBAf(0, 0, 1, 1)}},
        {false, 3, false, {}},
    };
    // With mode 3 both passes run, depth first. After the opaque range the depth pass drops out
    // and only blue is left. Without a depth texture nothing is drawn, not even the depth-normals
    // pass that mode 3 asks for.
    for (const Case& c : cases)
    {
        g_ReplacementDraws.clear();
        camera->SetDepthTextureMode(c.mode);
        RenderDepthTexturesForEntries(*camera, c.withDepth ? depth : nullptr, normals, entries, true, c.afterOpaque,
                                      true);
        std::vector<ColorRGBAf> colors;
        for (const DrawRecord& draw : g_ReplacementDraws)
            colors.push_back(draw.color);
        EXPECT_EQ(colors, c.colors) << c.afterOpaque << " " << c.mode << " " << c.withDepth;
    }
    g_ReplacementDraws.clear();
    // Mode 3 is still set from the last case and the depth texture is given again, so the empty
    // queue alone accounts for the missing draws.
    RenderDepthTexturesForEntries(*camera, depth, normals, RenderQueue(), true, false, true);
    EXPECT_TRUE(g_ReplacementDraws.empty());
    caps = savedCaps;
    // Allows nothing in the log but the failed surface creation; any other message fails the test
    // and is printed.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.message.find("RenderTexture.Create failed"), std::string::npos) << entry.message;
}
