/*
 * Draws a camera's opaque queue in two rounds: normals and stencil classes first, then, once depth
 * and lights are done, the objects again with the light buffer. RunPrePassLoop resets the output
 * and drives one PrePassLoop, whose steps share textures through m_State and report through
 * m_Output. The order is fixed, since the lights need normals, depth and stencil, and the final
 * round needs the light buffer. Entries without a usable pre-pass subshader become leftovers for
 * forward drawing. Temporary textures are registered with the render loop.
 */
#include "Runtime/camera/prepass/PrePassRenderLoop.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/prepass/HiddenShaderMaterial.h"
#include "Runtime/camera/prepass/PrePassLightPass.h"
#include "Runtime/camera/prepass/PrePassLoopState.h"
#include "Runtime/camera/prepass/PrePassShadowHooks.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopObjects.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/renderstate/GraphicsHelper.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/RuntimeSubShader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Compared beside kGfxRendererOpenGLES20 in Run, where either value makes the loop draw its depth
// texture instead of copying it.
constexpr int kGfxRendererOpenGLES20Alike = 10;

// Shared by the whole file: NoShaderStencil writes it and PrePassAllowsShaderStencil reads it.
bool s_ShaderStencilAllowed = true;
HiddenShaderMaterial s_CombineMaterial("Hidden/Internal-CombineDepthNormals");

struct LoopNames
{
    // The ids start invalid, and Run tests for >= 0 before writing, so a parameter that was not
    // found is skipped and never used as an index.
    int lightmapFade = -1;
    int shadowFadeCenterAndType = -1;
    int ambient = -1;
    int hdrKeyword = ShaderKeywords::kInvalidKeyword;
};

const LoopNames& Names()
{
    // Looked up on the first call and kept, so later cameras pay nothing for the name searches.
    static const LoopNames names = [] {
        LoopNames made;
        BuiltinShaderParamNames::FindVector("velto_LightmapFade", &made.lightmapFade);
        BuiltinShaderParamNames::FindVector("velto_ShadowFadeCenterAndType", &made.shadowFadeCenterAndType);
        BuiltinShaderParamNames::FindVector("velto_Ambient", &made.ambient);
        made.hdrKeyword = ShaderKeywords::GetOrCreate("HDR_LIGHT_PREPASS_ON");
        return made;
    }();
    return names;
}

/// Switches the passes' own stencil off for a scope.
class NoShaderStencil
{
public:
    NoShaderStencil() { s_ShaderStencilAllowed = false; }
    // Sets true rather than the earlier value, so these scopes must not be nested: the inner one
    // would allow stencil again while the outer one still runs.
    ~NoShaderStencil() { s_ShaderStencilAllowed = true; }
    NoShaderStencil(const NoShaderStencil&) = delete;
    NoShaderStencil& operator=(const NoShaderStencil&) = delete;
};

/// The entry's pre-pass subshader, or -1.
int PrePassSubShader(const RenderQueueEntry& entry)
{
    const Tintora::RuntimeShader* runtime = GetDrawableRuntimeShader(entry);
    if (runtime == nullptr)
        return -1;
    // An index already on the entry wins over the shader's deferred-path choice. The result is
    // then range-checked, so with 2 subshaders an index of 2 gives -1, and callers need only test
    // for a negative value.
    const int sub = entry.subShaderIndex >= 0 ? entry.subShaderIndex : runtime->pathSubShader[Tintora::kPathDeferred];
    return sub >= 0 && sub < runtime->GetSubShaderCount() ? sub : -1;
}

/// Calls draw(passIndex) for each pass of the entry's subshader of that light mode.
template <class Draw>
void ForEachPassOfMode(const RenderQueueEntry& entry, int subShader, int lightMode, Draw draw)
{
    // Dereferences the shader and its runtime form without a test, so subShader must be a
    // non-negative result of PrePassSubShader for this same entry.
    const Tintora::RuntimeSubShader& sub = entry.shader->GetRuntimeShader()->GetSubShader(subShader);
    // Takes the smaller of the stated count and the real array size, so a passCount of 3 with 2
    // stored passes visits just indices 0 and 1.
    const int count = std::min<int>(sub.passCount, static_cast<int>(sub.passes.size()));
    for (int p = 0; p < count; ++p)
        if (sub.passes[static_cast<size_t>(p)]->GetLightMode() == lightMode)
            draw(p);
}

ForwardObjectData ObjectData(const RenderQueueEntry& entry, int subShader)
{
    // Needs entry.visibleRenderer to be set; both callers skip entries without one before they get
    // here.
    ForwardObjectData data;
    data.subShaderIndex = subShader;
    data.invScale = entry.visibleRenderer->transformInfo.invScale;
    data.lodFade = entry.visibleRenderer->lodFade;
    return data;
}

/// The light layers from the light manager's lights.
PrePassLightLayers CurrentLightLayers()
{
    // Without a light manager the list stays empty and the layers are built from zero masks.
    dynamic_array<UInt32> masks(kMemTempAlloc);
    if (LightManager* manager = GetLightManagerPtr())
        for (Light& light : *manager)
            masks.push_back(light.GetCullingMask());
    return BuildPrePassLightLayers(masks.data(), masks.size());
}

class PrePassLoop
{
public:
    // Dereferences the culling output, so RunPrePassLoop must have found it non-null before
    // constructing this.
    PrePassLoop(RenderLoop& loop, RenderQueue& entries, bool linear, PrePassOutput& output)
        : m_State(loop, loop.GetCamera(), *loop.GetCullingOutput()), m_Entries(entries), m_Output(output)
    {
        m_State.linear = linear;
    }

    void Run();

private:
    void RenderBase();
    void RenderDepthTexture();
    void RenderForwardObjectsIntoDepth();
    void CopyDepthTexture();
    void RenderFinal();
    void RenderDepthNormals();
    bool WithinShadowDistance(const VisibleRenderer& visible, float shadowDistance) const;

    PrePassLoopState m_State;
    RenderQueue& m_Entries;
    PrePassOutput& m_Output;
};

bool PrePassLoop::WithinShadowDistance(const VisibleRenderer& visible, float shadowDistance) const
{
    const AABB& bounds = visible.transformInfo.worldAABB;
    const Matrix4x4f& view = m_State.loop.GetWorldToCameraMatrix();
    // View space looks down negative z, so the sign is turned to make depth grow away from the
    // camera.
    const float depth = -ViewSpaceZ(view, bounds.GetCenter());
    if (depth <= shadowDistance)
        return true;
    const Vector3f& extent = bounds.GetExtent();
    // The absolute z row of the view matrix times the box's half sizes gives how far the box
    // reaches along the view direction, whatever its orientation to the camera. With a shadow
    // distance of 50, a centre at depth 53 and a reach of 4, the nearest point lies at 49, so the
    // object still counts as within.
    const float reach = std::fabs(view.Get(2, 0)) * extent.x + std::fabs(view.Get(2, 1)) * extent.y +
                        std::fabs(view.Get(2, 2)) * extent.z;
    return depth - reach <= shadowDistance;
}

void PrePassLoop::Run()
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_State.camera;
    // Sorted once here; the base, depth and final rounds then walk the same order, which decides
    // how well their draws batch.
    SortRenderQueueForPrePass(m_Entries.data(), m_Entries.size());

    const LoopNames& names = Names();
    const PrePassShadowHooks& shadowHooks = GetPrePassShadowHooks();
    // Without a shadow hook both fade vectors stay zero and are still written below, so no values
    // from an earlier camera remain in the built-in parameters.
    Vector4f fadeCentreAndType(0.0f, 0.0f, 0.0f, 0.0f);
    if (shadowHooks.shadowFadeParams != nullptr)
        shadowHooks.shadowFadeParams(camera, m_State.shadowFade, fadeCentreAndType);
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    if (names.lightmapFade >= 0)
        builtins.SetVectorParam(names.lightmapFade, m_State.shadowFade);
    if (names.shadowFadeCenterAndType >= 0)
        builtins.SetVectorParam(names.shadowFadeCenterAndType, fadeCentreAndType);
    const ColorRGBAf ambient = RenderLoopAmbient(m_State.linear);
    if (names.ambient >= 0)
        builtins.SetVectorParam(names.ambient, Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    m_State.target = camera.GetCurrentTargetTexture();
    // The target must exist before its surfaces are fetched below, because the base pass binds its
    // depth surface directly.
    if (m_State.target != nullptr && !m_State.target->IsCreated())
        m_State.target->Create();
    GetFilterTargetSurfaces(m_State.target, m_State.targetColor, m_State.targetDepth);
    m_State.hdr = camera.GetUsesHDRNow();
    // Must be set before RenderBase, which asks it for the stencil bit of each object's layer.
    m_State.layers = CurrentLightLayers();

    RenderTexture* mainShadows = nullptr;
    {
        // Covers the base, depth and light steps, in which stencil carries the light classes; a
        // pass's own stencil state would overwrite them. The scope ends before RenderFinal, where
        // passes may use stencil again.
        NoShaderStencil noStencil;
        RenderBase();
        if (m_State.normals == nullptr)
        {
            // Without its normals texture the path cannot light anything: all goes forward.
            ErrorString("The pre-pass loop got no normals texture; the camera's objects are drawn forward");
            m_Output.leftovers = m_Entries;
            return;
        }
        m_Output.depthTexture = m_State.normals;
        const int renderer = device.GetRenderer();
        const bool es2 = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alike;
        // The two routes need the forward objects at different moments. On ES 2.0 the depth
        // texture is drawn first and the leftovers are added to it; elsewhere the leftovers go
        // into the camera's own depth first, so that the copy made afterwards contains them.
        if (es2)
            RenderDepthTexture();
        RenderForwardObjectsIntoDepth();
        if (!es2)
            CopyDepthTexture();
        m_State.depthTexture = m_Output.depthTexture;
        mainShadows = RenderPrePassLights(m_State);
    }
    m_Output.screenShadowTexture = mainShadows;

    // Cannot happen earlier, because the lights test the classes stored in stencil, nor later,
    // because the final passes may use stencil themselves.
    if (camera.GetClearStencilAfterLightingPass())
    {
        const float black[4] = {0, 0, 0, 0};
        Tintora::GraphicsHelper::Clear(kGfxClearStencil, black, 1.0f, 0);
    }
    RenderFinal();
    if (m_State.lightBuffer != nullptr)
    {
        // RenderFinal has sampled the light buffer by now, so its contents may be dropped before
        // it is registered as a temporary.
        m_State.lightBuffer->DiscardContents();
        m_State.loop.AddTempTexture(m_State.lightBuffer);
    }
    RenderDepthNormals();

    // Leaves the device with the camera's view and no normalization for whatever is drawn next.
    device.SetViewMatrix(m_State.loop.GetWorldToCameraMatrix());
    device.SetNormalizationBackface(0, false);
}

void PrePassLoop::RenderBase()
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_State.camera;
    device.SetNormalizationBackface(0, false);
    GfxStencilStateDesc stencilDesc;
    stencilDesc.enabled = 1;
    stencilDesc.readMask = 0xFF;
    // Stencil is replaced where a fragment passes the depth test and kept where it fails, so each
    // pixel ends with the class of the surface that wins there. The write mask confines this to
    // the base pass's own bits.
    stencilDesc.writeMask = kPrePassBaseWriteMask;
    stencilDesc.frontFunc = stencilDesc.backFunc = kCompareAlways;
    stencilDesc.frontPass = stencilDesc.backPass = kStencilOpReplace;
    stencilDesc.frontFail = stencilDesc.backFail = kStencilOpKeep;
    stencilDesc.frontDepthFail = stencilDesc.backDepthFail = kStencilOpKeep;
    const DeviceStencilState* stencil = device.CreateStencilState(stencilDesc);

    // Has no depth of its own: it is bound below together with the camera target's depth surface,
    // so the depth and stencil laid down here are the ones the lights later test.
    m_State.normals = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0);
    if (m_State.normals == nullptr)
        return;
    m_State.normals->SetFilterMode(kTexFilterPoint);
    if (!m_State.normals->IsCreated())
        m_State.normals->Create();
    RenderSurfaceHandle color = m_State.normals->GetColorSurface();
    RenderTexture::SetActiveBuffers(1, &color, m_State.targetDepth, m_State.normals, 0, -1, 0);
    m_State.loop.AddTempTexture(m_State.normals);
    const float clearColor[4] = {0, 0, 0, 0};
    // A camera that clears nothing keeps the depth already in its target, so just the normals are
    // cleared; otherwise depth and stencil are reset too.
    const bool clearNothing = camera.GetClearFlags() == kCameraClearNothing;
    Tintora::GraphicsHelper::Clear(clearNothing ? kGfxClearColor : kGfxClearAll, clearColor, 1.0f, 0);
    device.SetViewMatrix(m_State.loop.GetWorldToCameraMatrix());

    const LightProbes* probes = GetLightProbes();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    // Dual lightmaps rule out the probe-lit class for every object in this pass.
    const bool probesInUse = probes != nullptr && probes->GetCellCount() > 0 && !dual;
    const RenderLoopServices& services = GetRenderLoopServices();
    // Without the service the distance is 0, and an object counts as within only if its box
    // reaches the camera plane or lies behind it.
    const float shadowDistance = services.shadowDistance != nullptr ? services.shadowDistance() : 0.0f;

    BatchRenderer batch;
    LoopDrawState previous;
    int previousStencil = -1;
    const ChannelAssigns* channels = nullptr;
    for (const RenderQueueEntry& entry : m_Entries)
    {
        if (entry.visibleRenderer == nullptr || entry.visibleRenderer->renderer == nullptr)
            continue;
        const VisibleRenderer& visible = *entry.visibleRenderer;
        RendererSceneClient& renderer = *visible.renderer;
        const int subShader = PrePassSubShader(entry);
        const bool within = WithinShadowDistance(visible, shadowDistance);
        if (subShader < 0)
        {
            // A leftover is not drawn here, but it may still receive shadows, so its box has to
            // widen the region the shadows must cover.
            m_Output.leftovers.push_back(entry);
            if (within && renderer.GetRenderReceiveShadows())
                m_State.receiverBounds.Encapsulate(MinMaxAABB(visible.transformInfo.worldAABB));
            continue;
        }
        const ForwardObjectData data = ObjectData(entry, subShader);
        SetObjectScaleAndLODFade(data.invScale, data.lodFade);
        renderer.ApplyRenderCustomProperties(*entry.material, entry.shader, subShader);

        // Indices from 254 up count as not lightmapped: 3 gives true, 254 gives false.
        const bool lightmapped = entry.lightmapIndex < 254;
        const bool probeLit = probesInUse && renderer.GetSceneUseLightProbes() &&
                              renderer.GetSceneRendererType() != kSceneRendererMeshIntermediate;
        const int stencilValue = PrePassBaseStencilValue(lightmapped, probeLit, within,
                                                         m_State.layers.BitOfLayer(renderer.GetSceneLayer()));
        ForEachPassOfMode(entry, subShader, Tintora::kLightModePrepassBase, [&](int pass) {
            const LoopDrawState state = MakeLoopDrawState(entry, data, pass);
            // The stencil value is compared as well as the draw state, because two objects with
            // one material can differ in lightmapping, probes, distance or layer and then need
            // different reference values.
            if (!SameLoopDrawState(state, previous) || stencilValue != previousStencil)
            {
                // Draws collected so far belong to the old state, so they must go out before
                // stencil or pass changes.
                batch.Flush();
                device.SetStencilState(stencil, stencilValue);
                channels = entry.material->SetPassWithShader(pass, entry.shader, subShader);
                previous = state;
                previousStencil = stencilValue;
            }
            if (within && renderer.GetRenderReceiveShadows())
                m_State.receiverBounds.Encapsulate(MinMaxAABB(visible.transformInfo.worldAABB));
            // The channels come from the last pass that was set and are reused by later objects in
            // the same run; null means that the pass could not be set, and the object is left out.
            if (channels != nullptr)
                batch.Add(renderer, entry.subsetIndex, channels, visible.transformInfo.worldMatrix,
                          visible.transformInfo.transformType);
        });
    }
    // The last run has no state change after it to send it out.
    batch.Flush();
}

void PrePassLoop::RenderDepthTexture()
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* depth = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormat24, kRTFormatDepth, 0);
    if (depth == nullptr)
        return;
    depth->SetFilterMode(kTexFilterPoint);
    if (!depth->IsCreated())
        depth->Create();
    RenderTexture::SetActive(depth);
    m_State.loop.AddTempTexture(depth);
    const float black[4] = {0, 0, 0, 0};
    Tintora::GraphicsHelper::Clear(kGfxClearAll, black, 1.0f, 0);
    device.SetViewMatrix(m_State.loop.GetWorldToCameraMatrix());
    // Draws the base passes a second time, now into a target of their own. Leftovers have no such
    // subshader and are skipped; RenderForwardObjectsIntoDepth adds them.
    for (const RenderQueueEntry& entry : m_Entries)
    {
        const int subShader = PrePassSubShader(entry);
        if (subShader < 0 || entry.visibleRenderer == nullptr || entry.visibleRenderer->renderer == nullptr)
            continue;
        const VisibleRenderer& visible = *entry.visibleRenderer;
        SetObjectScaleAndLODFade(visible.transformInfo.invScale, visible.lodFade);
        visible.renderer->ApplyRenderCustomProperties(*entry.material, entry.shader, subShader);
        ForEachPassOfMode(entry, subShader, Tintora::kLightModePrepassBase, [&](int pass) {
            if (const ChannelAssigns* channels = entry.material->SetPassWithShader(pass, entry.shader, subShader))
            {
                device.SetWorldMatrixAndType(visible.transformInfo.worldMatrix, visible.transformInfo.transformType);
                visible.renderer->RenderSubset(entry.subsetIndex, *channels);
            }
        });
    }
    m_Output.depthTexture = depth;
    m_Output.depthIsSeparateTexture = true;
}

void PrePassLoop::RenderForwardObjectsIntoDepth()
{
    if (m_Output.leftovers.empty() || !GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        return;
    const VisibleLightList& lights = m_State.culling.visibleLights;
    // Counts only if the first visible light is directional and has a shadow entry; a main light
    // without shadows gives the leftovers no reason to be in the depth.
    const bool mainShadowed = lights.hasMainLight != 0 && !lights.lights.empty() &&
                              lights.lights[0].type == kLightTypeDirectional &&
                              lights.lights[0].shadowLightEntry != nullptr;
    // A camera that asks for a depth texture needs every leftover in it, while a shadowed main
    // light alone needs just the forward-path objects that receive shadows.
    const bool allLeftovers = (m_State.camera.GetDepthTextureMode() & kDepthTexDepthBit) != 0;
    if (!mainShadowed && !allLeftovers)
        return;
    Shader* depthShader = FindSupportedShader("Hidden/Camera-DepthTexture");
    if (depthShader == nullptr)
        return;
    RenderQueue drawn(kMemTempAlloc);
    for (const RenderQueueEntry& entry : m_Output.leftovers)
    {
        if (allLeftovers)
        {
            drawn.push_back(entry);
            continue;
        }
        // The renderer can be used without a test: RenderBase skips entries that lack one before
        // it fills the leftovers.
        const Tintora::RuntimeShader* runtime = GetDrawableRuntimeShader(entry);
        if (runtime != nullptr && runtime->pathSubShader[Tintora::kPathForward] >= 0 &&
            entry.visibleRenderer->renderer->GetRenderReceiveShadows())
            drawn.push_back(entry);
    }
    if (drawn.empty())
        return;
    if (m_Output.depthIsSeparateTexture)
        RenderTexture::SetActive(m_Output.depthTexture);
    else
    {
        // No separate texture yet, so the objects go into the camera's own depth, from which
        // CopyDepthTexture then takes them.
        RenderSurfaceHandle color = m_State.normals->GetColorSurface();
        RenderTexture::SetActiveBuffers(1, &color, m_State.targetDepth, m_State.normals, 0, -1, 0);
    }
    RenderEntriesWithReplacement(drawn, depthShader, "RenderType");
    if (m_Output.depthIsSeparateTexture)
    {
        // Back to the normals over the camera's depth, which the light pass tests against.
        RenderSurfaceHandle color = m_State.normals->GetColorSurface();
        RenderTexture::SetActiveBuffers(1, &color, m_State.targetDepth, m_State.normals, 0, -1, 0);
    }
}

void PrePassLoop::CopyDepthTexture()
{
    // Follows the target's depth format so that source and copy match; the screen has no texture
    // to ask, so 24 bits are used.
    const int depthFormat = m_State.target != nullptr ? m_State.target->GetDepthFormat() : kDepthFormat24;
    RenderTexture* depth =
        GetRenderBufferManager().GetTempBuffer(-1, -1, depthFormat, kRTFormatDepth, kTempBufferDepthOption);
    if (depth == nullptr)
        return;
    depth->SetFilterMode(kTexFilterPoint);
    if (!depth->IsCreated())
        depth->Create();
    m_State.loop.AddTempTexture(depth);
    // Passes just the destination's surfaces, and this method binds no target of its own, so the
    // camera's depth must still be bound from the steps before.
    GetGfxDevice().ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
    m_Output.depthTexture = depth;
    m_Output.depthIsSeparateTexture = true;
}

void PrePassLoop::RenderFinal()
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_State.camera;
    device.SetNormalizationBackface(0, false);
    RenderTexture::SetActive(m_State.target);
    device.SetViewMatrix(m_State.loop.GetWorldToCameraMatrix());
    // An HDR target is written without sRGB conversion, whatever the colour space.
    const bool srgb = !m_State.hdr && RenderLoopWritesSRGB(m_State.loop, m_State.linear);
    device.SetSRGBWrite(srgb);
    camera.ClearForRenderLoop(true);

    const LoopNames& names = Names();
    if (m_State.lightBuffer != nullptr)
        Tintora::SetGlobalTexture("_LightBuffer", m_State.lightBuffer);
    else
        Tintora::SetGlobalTexture("_LightBuffer", m_State.hdr ? GetBuiltinBlackTexture() : GetBuiltinWhiteTexture());
    if (names.hdrKeyword != ShaderKeywords::kInvalidKeyword)
    {
        // The keyword is global, so it must also be switched off, or a camera without HDR would
        // inherit it from an HDR camera drawn before.
        if (m_State.hdr)
            GlobalShaderKeywords().Enable(names.hdrKeyword);
        else
            GlobalShaderKeywords().Disable(names.hdrKeyword);
    }

    LightProbes* probes = GetLightProbes();
    const bool probesExist = probes != nullptr && probes->GetCellCount() > 0;
    const ColorRGBAf ambient = RenderLoopAmbient(m_State.linear);

    BatchRenderer batch;
    LoopDrawState previous;
    const ChannelAssigns* channels = nullptr;
    for (const RenderQueueEntry& entry : m_Entries)
    {
        if (entry.visibleRenderer == nullptr || entry.visibleRenderer->renderer == nullptr)
            continue;
        const int subShader = PrePassSubShader(entry);
        if (subShader < 0)
            continue;
        const VisibleRenderer& visible = *entry.visibleRenderer;
        RendererSceneClient& renderer = *visible.renderer;
        const ForwardObjectData data = ObjectData(entry, subShader);
        SetObjectScaleAndLODFade(data.invScale, data.lodFade);
        renderer.ApplyRenderCustomProperties(*entry.material, entry.shader, subShader);
        const bool usesProbes = probesExist && renderer.GetSceneUseLightProbes() &&
                                renderer.GetSceneRendererType() != kSceneRendererMeshIntermediate;
        ForEachPassOfMode(entry, subShader, Tintora::kLightModePrepassFinal, [&](int pass) {
            LoopDrawState state = MakeLoopDrawState(entry, data, pass);
            // LOD fade is checked on top of the shared state: fades of 0.5 and 0.25 start a new
            // run, while a difference below 1e-6 does not.
            const bool sameRun = SameLoopDrawState(state, previous) && std::fabs(state.lodFade - previous.lodFade) < 1e-6f;
            // Objects lit by probes each have harmonics of their own.
            if (!sameRun || usesProbes)
            {
                // Lightmap and harmonics are device-wide, so the waiting draws must leave before
                // they change.
                batch.Flush();
                SetupLoopRendererLightmap(entry.lightmapIndex, state.lightmapTilingOffset, false);
                // Starts at zero, so an object without probes ends up with the ambient term alone.
                float sh[kSHCoefficientCount] = {};
                if (usesProbes)
                {
                    const Vector3f position =
                        renderer.GetSceneLightProbeAnchorPosition(visible.transformInfo.worldAABB.GetCenter());
                    float weights[4];
                    float t = 0.0f;
                    int cell = -1;
                    probes->GetInterpolatedLightProbe(position, renderer.GetSceneLightProbeSearchHint(), sh, cell,
                                                      weights, t);
                }
                // Ambient is added to the first coefficient of red, green and blue, the constant
                // term, so it brightens all directions equally and comes on top of any probe
                // light.
                sh[0] += ambient.r * kSHAmbientScale;
                sh[1] += ambient.g * kSHAmbientScale;
                sh[2] += ambient.b * kSHAmbientScale;
                SetSHShaderConstants(sh, device.GetBuiltinParamValues());
                // Set after the lightmap and harmonics, so the pass is applied with this object's
                // values already in place.
                channels = entry.material->SetPassWithShader(pass, entry.shader, subShader);
                previous = state;
            }
            if (channels != nullptr)
                batch.Add(renderer, entry.subsetIndex, channels, visible.transformInfo.worldMatrix,
                          visible.transformInfo.transformType);
        });
    }
    batch.Flush();
    // Switched off again so that the depth-normals texture drawn next stores its values
    // unconverted.
    device.SetSRGBWrite(false);
}

void PrePassLoop::RenderDepthNormals()
{
    if ((m_State.camera.GetDepthTextureMode() & kDepthTexDepthNormalsBit) == 0)
        return;
    Material* combine = s_CombineMaterial.Get();
    if (combine == nullptr)
    {
        // Without the material no texture is made, and depthNormalsTexture stays null as
        // RunPrePassLoop set it.
        RenderTexture::SetActive(m_State.target);
        return;
    }
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0);
    if (texture == nullptr)
        return;
    texture->SetFilterMode(kTexFilterPoint);
    RenderTexture::SetActive(texture);
    const float clear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    Tintora::GraphicsHelper::Clear(kGfxClearColor, clear, 1.0f, 0);
    // Takes no source texture, so what the material combines has to reach it by other means, such
    // as global textures.
    BlitWithMaterial(nullptr, texture, combine, 0, false);
    m_State.loop.AddTempTexture(texture);
    Tintora::SetGlobalTexture("_CameraDepthNormalsTexture", texture);
    m_Output.depthNormalsTexture = texture;
    // The camera's target is bound again, since later drawing expects to go there and not into
    // this texture.
    RenderTexture::SetActive(m_State.target);
}
} // namespace

void RunPrePassLoop(RenderLoop& loop, RenderQueue& opaque, bool linear, PrePassOutput& output)
{
    // Reset before the early return, so that without culling results the caller sees an empty
    // output and not that of the camera before.
    output.leftovers.clear();
    output.depthTexture = output.depthNormalsTexture = output.screenShadowTexture = nullptr;
    output.depthIsSeparateTexture = false;
    if (loop.GetCullingOutput() == nullptr)
        return;
    PrePassLoop run(loop, opaque, linear, output);
    run.Run();
}

bool PrePassAllowsShaderStencil()
{
    // False only while Run is between its base pass and the end of its light pass; true at other
    // times.
    return s_ShaderStencilAllowed;
}

void CleanupPrePassLoop()
{
    // Drops both the combine material held here and the light pass's own material.
    s_CombineMaterial.Destroy();
    CleanupPrePassLightPass();
}
