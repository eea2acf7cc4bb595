#pragma once
// Renderer doubles for the render loops' tests: each draw is logged with the
// pass it was drawn with (told by the pass's channel bindings) and the light
// values the device held at that moment.

#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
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
    void RenderSubset(int subset, const ChannelAssigns& channels) override
    {
        auto pass = g_PassNames.find(&channels);
        const Matrix4x4f& world = GetGfxDevice().GetWorldMatrix();
        g_Draws.push_back({m_Name, pass != g_PassNames.end() ? pass->second : "?", subset,
                           DeviceVector(kBuiltinLightColorMain), DeviceVector(kBuiltinWorldSpaceLightPos0),
                           DeviceVector(kBuiltinSHAr), Vector3f(world[12], world[13], world[14])});
        g_Log.push_back("draw " + m_Name);
    }

    int staticBatch = 0;
    UInt8 lightmap = 255;
    Vector4f tiling = Vector4f(1, 1, 0, 0);
    UInt32 propertyHash = 0;

private:
    std::string m_Name;
    std::vector<Material*> m_Materials;
    RendererTransformInfo m_Info;
};

/// Names every pass of the shader "<name> <pass index>" in the draw log.
inline void NamePasses(Shader& shader, const std::string& name)
{
    Tintora::RuntimeShader* runtime = shader.GetRuntimeShader();
    for (int s = 0; runtime != nullptr && s < runtime->GetSubShaderCount(); ++s)
    {
        Tintora::RuntimeSubShader& sub = runtime->GetSubShader(s);
        for (size_t p = 0; p < sub.passes.size(); ++p)
            g_PassNames[&sub.passes[p]->GetChannels()] = name + " " + std::to_string(p);
    }
}

inline std::vector<std::string> DrawnPasses()
{
    std::vector<std::string> passes;
    for (const Draw& draw : g_Draws)
        passes.push_back(draw.renderer + ": " + draw.pass);
    return passes;
}
} // namespace looptest
