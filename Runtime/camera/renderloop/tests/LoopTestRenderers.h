#pragma once
// Renderer doubles for the render loops' tests: each draw is logged with the
// pass it was drawn with (told by the pass's channel bindings) and the light
// values the device held at that moment, and a batchable one logs each run
// the batch hands it; and the loops' fixture: a camera with its render loop,
// one loop installed, a culling output filled by hand.

#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include <map>
#include <string>
#include <vector>

namespace looptest
{
/// What one draw saw.
struct Draw
{
    std::string renderer;
    std::string pass;
    int subset;
    Vector4f lightColor;
    Vector4f lightPosition;
    Vector4f shA;
    Vector3f worldOrigin;
    /// The first fixed-function light's colour.
    Vector4f vertexLight0;
    /// "ENABLE_LOD_FADE" was on.
    bool lodFadeKeyword;
};

inline std::vector<Draw> g_Draws;
inline std::vector<std::string> g_Log;
/// Pass bindings of the shaders made, to tell which pass a draw used.
inline std::map<const ChannelAssigns*, std::string> g_PassNames;

inline Vector4f DeviceVector(int index)
{
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
}

class DrawRenderer : public RendererSceneClient
{
public:
    DrawRenderer(std::string name, std::vector<Material*> materials)
        : m_Name(std::move(name)), m_Materials(std::move(materials))
    {
    }
    AABB GetSceneWorldBounds() override { return AABB(); }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetSceneRendererType() const override { return kSceneRendererMesh; }
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    Material* GetRenderMaterial(int slot) const override { return m_Materials[slot]; }
    int GetStaticBatchIndex() const override { return staticBatch; }
    UInt8 GetRenderLightmapIndex() const override { return lightmap; }
    Vector4f GetRenderLightmapTilingOffset() const override { return tiling; }
    UInt32 GetRenderPropertyBlockHash() const override { return propertyHash; }
    bool GetRenderCastShadows() const override { return castShadows; }
    bool GetRenderReceiveShadows() const override { return receiveShadows; }
    void RenderSubset(int subset, const ChannelAssigns& channels) override
    {
        RecordDraw(subset, channels, GetGfxDevice().GetWorldMatrix());
        g_Log.push_back("draw " + m_Name);
    }
    /// Runs of two or more come to DrawRun when batchable is set; else each is drawn alone.
    BatchRunDrawFunction GetBatchRunDraw() const override { return batchable ? &DrawRun : nullptr; }

    /// Logs "batch" and the members' names, and a draw of each under its own matrix.
    static void DrawRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels)
    {
        std::string line = "batch";
        for (size_t i = 0; i < count; ++i)
        {
            DrawRenderer& member = static_cast<DrawRenderer&>(*entries[i].renderer);
            member.RecordDraw(entries[i].subsetIndex, channels, entries[i].matrix);
            line += " " + member.m_Name;
        }
        g_Log.push_back(line);
    }

    int staticBatch = 0;
    UInt8 lightmap = 255;
    Vector4f tiling = Vector4f(1, 1, 0, 0);
    UInt32 propertyHash = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool batchable = false;

private:
    void RecordDraw(int subset, const ChannelAssigns& channels, const Matrix4x4f& world)
    {
        auto pass = g_PassNames.find(&channels);
        g_Draws.push_back({m_Name, pass != g_PassNames.end() ? pass->second : "?", subset,
                           DeviceVector(kBuiltinLightColorMain), DeviceVector(kBuiltinWorldSpaceLightPos0),
                           DeviceVector(kBuiltinSHAr), Vector3f(world[12], world[13], world[14]), DeviceVector(0),
                           GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate("ENABLE_LOD_FADE"))});
    }

    std::string m_Name;
    std::vector<Material*> m_Materials;
    RendererTransformInfo m_Info;
};

/// Names every pass of the shader "<name> <pass index>" in the draw log
/// ("<name> <subshader>.<pass index>" past the first subshader).
inline void NamePasses(Shader& shader, const std::string& name)
{
    Tintora::RuntimeShader* runtime = shader.GetRuntimeShader();
    for (int s = 0; runtime != nullptr && s < runtime->GetSubShaderCount(); ++s)
    {
        Tintora::RuntimeSubShader& sub = runtime->GetSubShader(s);
        for (size_t p = 0; p < sub.passes.size(); ++p)
            g_PassNames[&sub.passes[p]->GetChannels()] =
                name + " " + (s > 0 ? std::to_string(s) + "." : std::string()) + std::to_string(p);
    }
}

inline std::vector<std::string> DrawnPasses()
{
    std::vector<std::string> passes;
    for (const Draw& draw : g_Draws)
        passes.push_back(draw.renderer + ": " + draw.pass);
    return passes;
}

/// The loop under test is the only stage; services as the test sets them.
class LoopTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUpLoop(const RenderLoopStages& stages, const RenderLoopServices& services)
    {
        ShaderAssetTest::SetUp();
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        loop = CreateRenderLoop(*camera);
        m_SavedStages = SetRenderLoopStages(stages);
        SetRenderLoopServices(&services);
        ResetDraws();
        g_PassNames.clear();
    }
    void TearDown() override
    {
        SetRenderLoopServices(nullptr);
        SetRenderLoopStages(m_SavedStages);
        DeleteRenderLoop(loop);
        cameratest::DestroyCamera(*camera);
        ShaderAssetTest::TearDown();
    }
    /// A fresh culling output and draw logs, for the next case.
    void ResetDraws()
    {
        culling = CullingOutput();
        g_Draws.clear();
        g_Log.clear();
    }
    /// A shader whose passes are named after name in the draw log.
    Material* MaterialOf(const char* text, const std::string& name)
    {
        Shader* shader = MakeShader(text);
        EXPECT_TRUE(shader->IsSupported()) << name;
        NamePasses(*shader, name);
        return Keep(Material::CreateMaterial(shader, 0));
    }
    /// The renderer in front of the camera at z, with those of the visible lights.
    void AddVisible(DrawRenderer& renderer, float z, const std::vector<int>& lights = {},
                    float lodFade = kNoLODFade)
    {
        VisibleRenderer visible;
        visible.renderer = &renderer;
        visible.lodFade = lodFade;
        visible.transformInfo.worldAABB = AABB(Vector3f(0, 0, z), Vector3f(0.5f, 0.5f, 0.5f));
        visible.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        visible.transformInfo.worldMatrix.SetTranslate(Vector3f(0, 0, z));
        visible.transformInfo.invScale = 1.0f;
        culling.visibleRenderers.push_back(visible);
        if (culling.objectLightOffsets.empty())
            culling.objectLightOffsets.push_back(0);
        culling.objectLightIndices.insert(culling.objectLightIndices.end(), lights.begin(), lights.end());
        culling.objectLightOffsets.push_back(static_cast<int>(culling.objectLightIndices.size()));
    }
    /// Two batchable renderers side by side at z 5, in one static batch or none.
    void AddBatchablePair(DrawRenderer& a, DrawRenderer& b, int staticBatch)
    {
        a.staticBatch = b.staticBatch = staticBatch;
        a.batchable = b.batchable = true;
        AddVisible(a, 5);
        AddVisible(b, 5);
    }
    /// A light listed as culling would list it, on screen.
    Light& AddLight(const lighttest::LightSpec& description)
    {
        Light& light = m_Lights.Add(description);
        if (light.GetType() == kLightTypeDirectional)
            FillVisibleDirectionalLight(culling.visibleLights, light);
        else
            FillVisibleLight(culling.visibleLights, light, Sphere(light.GetWorldPosition(), light.GetRange()),
                             Rectf(0, 0, 1, 1), true, 1.0f, m_View);
        return light;
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    CullingOutput culling;

private:
    RenderLoopStages m_SavedStages;
    lighttest::LightSet m_Lights;
    LightCullingView m_View;
};
} // namespace looptest
