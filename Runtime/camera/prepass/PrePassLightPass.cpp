/*
 * Adds up the scene's lights in a screen buffer that a later pass reads. RenderPrePassLights gets
 * the lighting material and runs one LightPass, which draws the main light last and returns its
 * shadow texture. For each light the order is values, shadows, an optional stencil mark of the
 * light's volume, then the lit shape. The light buffer is made at the first light and shares the
 * camera target's depth and stencil, which decide the pixels that a light reaches. Shadow drawing
 * changes targets and matrices, so these are put back before the light itself is drawn.
 */
#include "Runtime/camera/prepass/PrePassLightPass.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/prepass/HiddenShaderMaterial.h"
#include "Runtime/camera/prepass/PrePassLightValues.h"
#include "Runtime/camera/prepass/PrePassLoopState.h"
#include "Runtime/camera/prepass/PrePassShadowHooks.h"
#include "Runtime/camera/prepass/PrePassStencil.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/renderstate/GraphicsHelper.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <cmath>

namespace
{
/// Pixel lights only come this close to the near plane before their quad would clip.
constexpr float kQuadNearScale = 1.001f;

// Shared by all light passes and kept between frames until CleanupPrePassLightPass destroys it.
HiddenShaderMaterial s_LightingMaterial("Hidden/Internal-PrePassLighting");

struct LightPassNames
{
    ShaderPropertyID lightPos, lightDir, lightColor, lightTexture0, lightTextureB0, lightAsQuad;
    // Both indices start at -1, which SetBuiltinVector takes as not found and skips.
    int lightShadowData = -1;
    int lightmapFade = -1;
};

/// Looked up per light pass: the property names are entered again, with
/// other IDs, whenever the shader runtime starts over.
LightPassNames LookUpNames()
{
    LightPassNames made;
    made.lightPos = Tintora::GetPropertyID("_LightPos");
    made.lightDir = Tintora::GetPropertyID("_LightDir");
    made.lightColor = Tintora::GetPropertyID("_LightColor");
    made.lightTexture0 = Tintora::GetPropertyID("_LightTexture0");
    made.lightTextureB0 = Tintora::GetPropertyID("_LightTextureB0");
    made.lightAsQuad = Tintora::GetPropertyID("_LightAsQuad");
    BuiltinShaderParamNames::FindVector("_LightShadowData", &made.lightShadowData);
    BuiltinShaderParamNames::FindVector("velto_LightmapFade", &made.lightmapFade);
    return made;
}

void SetBuiltinVector(int index, const Vector4f& value)
{
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

void PrePassSetNoShadowKeywords()
{
    // The hook is optional; without shadow code installed there are no keywords to reset.
    if (GetPrePassShadowHooks().setNoShadowKeywords != nullptr)
        GetPrePassShadowHooks().setNoShadowKeywords();
}

void ApplyDisabledStencil()
{
    GfxDevice& device = GetGfxDevice();
    GfxStencilStateDesc disabled;
    disabled.enabled = 0;
    device.SetStencilState(device.CreateStencilState(disabled), 0);
}

void ClearLightBuffer(bool hdr)
{
    // No light is white in the ordinary buffer but zero in the HDR one, so the clear value has to
    // follow the buffer's kind.
    const float white[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 0};
    Tintora::GraphicsHelper::Clear(kGfxClearColor, hdr ? black : white, 1.0f, 0);
}

/// The light buffer current again, over the camera target's depth.
void MakeLightBufferCurrent(const PrePassLoopState& state)
{
    RenderSurfaceHandle color = state.lightBuffer->GetColorSurface();
    RenderTexture::SetActiveBuffers(1, &color, state.targetDepth, state.lightBuffer, 0, -1, 0);
}

// Lives for one call of RenderPrePassLights and holds references to the caller's state and
// material, so it must not outlive them.
class LightPass
{
public:
    LightPass(PrePassLoopState& state, Material& material)
        : m_State(state), m_Material(material), m_Names(LookUpNames())
    {
    }

    RenderTexture* Render();

private:
    RenderTexture* RenderLight(const VisibleLight& visible, bool main);
    void CreateLightBuffer();
    void SetLightValues(const VisibleLight& visible, Light& light, bool asQuad);
    RenderTexture* RenderShadows(const VisibleLight& visible, Light& light);
    void MarkVolume(const VisibleLight& visible, int excludedBits);
    void DrawShape(const VisibleLight& visible, bool asQuad);

    PrePassLoopState& m_State;
    Material& m_Material;
    const LightPassNames m_Names;
    // 0 turns shadows off, 1 limits them to hard ones, and other values leave each light's own
    // choice.
    int m_QualityShadows = 0;
    bool m_DualLightmaps = false;
    // The matrices the lights are drawn with, kept so that RenderShadows can return to them after
    // each light.
    Matrix4x4f m_SavedView;
    Matrix4x4f m_SavedProjection;
};

RenderTexture* LightPass::Render()
{
    GfxDevice& device = GetGfxDevice();
    const RenderLoopServices& services = GetRenderLoopServices();
    m_QualityShadows = services.shadows != nullptr ? services.shadows() : 0;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    m_DualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    // Flat receivers would give a box without thickness: a floor at height 2 becomes 1.99 to 2.01.
    // Invalid bounds stay untouched, and RenderShadows then skips shadows.
    if (m_State.receiverBounds.IsValid())
    {
        const Vector3f grow(0.01f, 0.01f, 0.01f);
        m_State.receiverBounds.min -= grow;
        m_State.receiverBounds.max += grow;
    }

    if (GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth] && m_State.depthTexture != nullptr)
        Tintora::SetGlobalTexture("_CameraDepthTexture", m_State.depthTexture);
    Tintora::SetGlobalTexture("_CameraNormalsTexture", m_State.normals);

    device.SetNormalizationBackface(0, false);
    ApplyDisabledStencil();
    DeviceMatrixState savedMatrices(device);
    m_SavedView = device.GetViewMatrix();
    m_SavedProjection = device.GetProjectionMatrix();
    // Quads are drawn with no transform of their own, so the world matrix must not be left from
    // earlier drawing.
    device.SetWorldMatrix(Matrix4x4f::identity);

    const VisibleLightList& lights = m_State.culling.visibleLights;
    // When the list has a main light it is entry 0. The loop below recognises it by address, which
    // is why it iterates by reference.
    const VisibleLight* mainLight = lights.hasMainLight != 0 && !lights.lights.empty() ? &lights.lights[0] : nullptr;
    for (const VisibleLight& visible : lights.lights)
        if (visible.onScreen && &visible != mainLight)
            RenderLight(visible, false);
    RenderTexture* mainShadows = nullptr;
    if (mainLight != nullptr)
    {
        // Only the main light's shadow texture survives its light. Handing it to the loop's
        // temporary textures leaves its release to the loop, while the caller can still use it.
        mainShadows = RenderLight(*mainLight, true);
        if (mainShadows != nullptr)
            m_State.loop.AddTempTexture(mainShadows);
    }

    PrePassSetNoShadowKeywords();
    Vector4f fade = m_State.shadowFade;
    // RenderLight leaves its own fade values behind, so the vector is set again for what follows.
    // Outside dual lightmaps, z and w are fixed at 1.
    if (!m_DualLightmaps)
        fade.z = fade.w = 1.0f;
    SetBuiltinVector(m_Names.lightmapFade, fade);
    ApplyDisabledStencil();

    if (m_State.lightBuffer == nullptr)
    {
        // No light drawn: a tiny buffer of no light, so the final pass reads one all the same.
        m_State.lightBuffer = GetRenderBufferManager().GetTempBuffer(16, 16, kDepthFormatNone, kRTFormatARGB32, 0);
        if (m_State.lightBuffer != nullptr)
        {
            RenderTexture::SetActive(m_State.lightBuffer);
            ClearLightBuffer(m_State.hdr);
        }
    }
    return mainShadows;
}

void LightPass::CreateLightBuffer()
{
    GfxDevice& device = GetGfxDevice();
    const int format = m_State.hdr ? device.GetDefaultHDRRTFormat() : kRTFormatARGB32;
    // It has no depth of its own, because MakeLightBufferCurrent pairs its colour with the camera
    // target's depth.
    m_State.lightBuffer = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, format, 0);
    if (m_State.lightBuffer == nullptr)
        return;
    m_State.lightBuffer->SetFilterMode(kTexFilterPoint);
    // A pooled buffer comes back made; making it again would only swap its GL texture for a new one.
    if (!m_State.lightBuffer->IsCreated())
        m_State.lightBuffer->Create();
    // The clear acts on the active target, so the buffer has to be made current first.
    MakeLightBufferCurrent(m_State);
    ClearLightBuffer(m_State.hdr);
}

void LightPass::SetLightValues(const VisibleLight& visible, Light& light, bool asQuad)
{
    const LightPassNames& names = m_Names;
    light.SetLightKeyword();
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    PrePassLightShape shape;
    shape.type = visible.type;
    shape.range = light.GetRange();
    shape.cotanHalfSpotAngle = light.GetCotanHalfSpotAngle();
    shape.cookieSize = light.GetCookieSize();
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kBuiltinMatrixLight0, PrePassLightMatrix(shape, worldToLight));

    Texture* cookie = light.GetCookie();
    if (cookie == nullptr && visible.type == kLightTypeSpot)
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        cookie = settings != nullptr ? settings->GetSpotCookie() : GetBuiltinSpotCookie();
    }
    m_Material.SetTexture(names.lightTexture0, cookie);
    m_Material.SetTexture(names.lightTextureB0, GetBuiltinAttenuationTexture());
    m_Material.SetFloat(names.lightAsQuad, asQuad ? 1.0f : 0.0f);
    const Vector3f position = light.GetWorldPosition();
    const Vector3f direction = light.GetForwardDirection();
    const float range = light.GetRange();
    // The fourth component is one over the squared range. With range 10 it is 0.01, so a squared
    // distance of 100 times it gives 1 exactly at the light's edge.
    m_Material.SetColor(names.lightPos, ColorRGBAf(position.x, position.y, position.z, 1.0f / (range * range)));
    m_Material.SetColor(names.lightDir, ColorRGBAf(direction.x, direction.y, direction.z, 0.0f));
    m_Material.SetColor(names.lightColor, PrePassLightColor(light.GetColor(), light.GetIntensity(), m_State.linear));
}

RenderTexture* LightPass::RenderShadows(const VisibleLight& visible, Light& light)
{
    const PrePassShadowHooks& hooks = GetPrePassShadowHooks();
    // Shadows need a shadow entry for the light, valid receivers, a quality above 0 and an
    // installed hook. If one is missing, the keywords are reset so that the shader does not sample
    // shadows.
    if (visible.shadowLightEntry == nullptr || !m_State.receiverBounds.IsValid() || m_QualityShadows == 0 ||
        hooks.renderLightShadows == nullptr)
    {
        PrePassSetNoShadowKeywords();
        return nullptr;
    }
    int shadowType = light.GetShadows();
    // Quality 1 turns soft shadows into hard ones, while a light without shadows keeps its 0.
    if (m_QualityShadows == 1 && shadowType != 0)
        shadowType = kShadowHard;
    GfxDevice& device = GetGfxDevice();
    // Shadow drawing starts from the loop's own camera matrix and without the stencil test that
    // the previous light left on the device.
    device.SetViewMatrix(m_State.loop.GetWorldToCameraMatrix());
    ApplyDisabledStencil();
    RenderTexture* shadows = hooks.renderLightShadows(m_State.loop, visible, shadowType, m_State.receiverBounds,
                                                      m_Material);
    // The hook may still decline and return null, which is treated like a light without shadows.
    if (shadows == nullptr)
        PrePassSetNoShadowKeywords();
    else
        SetBuiltinVector(m_Names.lightShadowData, Vector4f(1.0f - light.GetShadowStrength(), 0, 0, 0));
    // The shadows were drawn into targets and with matrices of their own.
    if (m_State.lightBuffer != nullptr)
        MakeLightBufferCurrent(m_State);
    device.SetViewMatrix(m_SavedView);
    device.SetProjectionMatrix(m_SavedProjection);
    // The planes are derived from the matrices, so this must come after both have been restored.
    UpdateDeviceFrustumPlanes(device);
    device.SetNormalizationBackface(0, false);
    return shadows;
}

void LightPass::MarkVolume(const VisibleLight& visible, int excludedBits)
{
    GfxDevice& device = GetGfxDevice();
    Material* marker = Material::GetDefault();
    // Setting the pass also sets render states, so it comes before the blend, raster, depth and
    // stencil states that replace them below.
    if (marker == nullptr || marker->SetPass(0) == nullptr)
        return;
    GfxBlendStateDesc noColor;
    noColor.colorWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(noColor), 0.0f);
    GfxRasterStateDesc noCulling;
    // Both sides of the volume must be drawn, since the mark depends on counting front and back
    // faces.
    noCulling.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(noCulling));
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kCompareLessEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    // Inverting on depth fail leaves the bit set exactly where the volume
    // holds the scene's surface: behind its front faces, before its back faces.
    GfxStencilStateDesc mark;
    mark.enabled = 1;
    mark.readMask = 0xFF;
    mark.writeMask = kPrePassStencilLightVolume;
    // With no excluded layers each pixel takes part. Otherwise a pixel whose whole stencil value
    // equals the reference set below fails the test and keeps its value.
    mark.frontFunc = mark.backFunc = excludedBits != 0 ? kCompareNotEqual : kCompareAlways;
    mark.frontPass = mark.backPass = kStencilOpKeep;
    mark.frontFail = mark.backFail = kStencilOpKeep;
    // A surface inside the volume hides only the back face, so the bit flips once and stays set. A
    // surface in front hides both faces and the bit flips back to 0; one behind hides neither.
    // This works only if the bit was 0 before.
    mark.frontDepthFail = mark.backDepthFail = kStencilOpInvert;
    device.SetStencilState(device.CreateStencilState(mark), excludedBits | kPrePassStencilDrawn | kPrePassStencilRealtimeOnly);
    DrawShape(visible, false);
}

RenderTexture* LightPass::RenderLight(const VisibleLight& visible, bool main)
{
    Light* light = visible.light;
    if (light == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Made on demand, so a frame in which no light gets this far has no full buffer; Render then
    // supplies the tiny one.
    if (m_State.lightBuffer == nullptr)
    {
        CreateLightBuffer();
        if (m_State.lightBuffer == nullptr)
            return nullptr;
    }
    const bool local = visible.type == kLightTypeSpot || visible.type == kLightTypePoint;
    // Decided before the values are set, because the shader is told through _LightAsQuad which
    // shape it will get.
    const bool asQuad = PrePassLightDrawnAsQuad(visible.type, visible.intersectsNear, visible.intersectsFar);
    SetLightValues(visible, *light, asQuad);
    RenderTexture* shadows = RenderShadows(visible, *light);

    const int excludedBits = m_State.layers.ExcludedBits(visible.cullingMask);
    // A volume cut by the near or far plane loses part of its faces, which would upset the flip
    // count, so only whole volumes are marked.
    const bool marked = local && !visible.intersectsNear && !visible.intersectsFar && visible.lightmappingMode == 0;
    if (marked)
        MarkVolume(visible, excludedBits);
    const PrePassLightStencil stencil =
        PrePassLightStencilFor(visible.lightmappingMode, m_DualLightmaps, excludedBits, marked);

    const Vector4f& fade = m_State.shadowFade;
    // The share of light left in full shadow: a strength of 0.8 gives 0.2.
    const float shadowStrength = 1.0f - light->GetShadowStrength();
    // HDR uses the shader's second pass; a material with a single pass falls back to pass 0.
    const bool hdrPass = m_State.hdr && m_Material.GetPassCount() >= 2;
    GfxStencilStateDesc lit;
    lit.enabled = 1;
    lit.writeMask = static_cast<UInt8>(stencil.writeMask);
    lit.frontFunc = lit.backFunc = kCompareEqual;
    // After a marked volume the bits in the write mask are zeroed whether the pixel passes or
    // fails, so the next light finds its mark bit clear. Without a mark the stencil is left alone.
    const UInt32 onLit = marked ? kStencilOpZero : kStencilOpKeep;
    lit.frontPass = lit.backPass = lit.frontFail = lit.backFail = onLit;
    lit.frontDepthFail = lit.backDepthFail = onLit;
    // A volume holding the camera is seen from inside: its back faces, where they lie behind the scene.
    const bool fromInside = local && visible.intersectsNear && !visible.intersectsFar && !asQuad;
    GfxRasterStateDesc raster;
    // One side of the shape is culled in either case, so a pixel is not lit by both the front and
    // the back of the same volume.
    raster.cullMode = fromInside ? 1 : 2;
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = fromInside ? kCompareGreater : kCompareLessEqual;
    for (int pass = 0; pass < stencil.passCount; ++pass)
    {
        const bool second = pass == 1;
        // The z and w fade factors go to either the shadows or the lightmaps. The first pass, and
        // both passes in mode 0, give them to the shadow data and zero the lightmap fade; a second
        // pass in other modes does the reverse.
        if (visible.lightmappingMode == 0 || !second)
        {
            SetBuiltinVector(m_Names.lightmapFade, Vector4f(fade.x, fade.y, 0.0f, 0.0f));
            SetBuiltinVector(m_Names.lightShadowData, Vector4f(shadowStrength, fade.y, fade.z, fade.w));
        }
        else
        {
            SetBuiltinVector(m_Names.lightmapFade, fade);
            SetBuiltinVector(m_Names.lightShadowData, Vector4f(shadowStrength, fade.y, 0.0f, 0.0f));
        }
        // Called before the stencil, raster and depth states are set, as it would replace them.
        // That is also why they are set again for each pass.
        if (m_Material.SetPass(hdrPass ? 1 : 0) == nullptr)
            continue;
        lit.readMask = static_cast<UInt8>(stencil.readMask[pass]);
        device.SetStencilState(device.CreateStencilState(lit), stencil.reference[pass]);
        device.SetRasterState(device.CreateRasterState(raster));
        device.SetDepthState(device.CreateDepthState(depth));
        DrawShape(visible, asQuad);
    }

    // The shadows of other lights have served their purpose once the light is drawn, so their
    // buffer goes back to the pool for the next light.
    if (shadows != nullptr && !main)
    {
        GetRenderBufferManager().ReleaseTempBuffer(shadows);
        shadows = nullptr;
    }
    // The keywords are global, so they are reset here to keep this light's shadow variant from
    // leaking into later drawing.
    PrePassSetNoShadowKeywords();
    return shadows;
}

void LightPass::DrawShape(const VisibleLight& visible, bool asQuad)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = m_State.camera;
    // Directional lights, which have no volume, and lights unsuited to a mesh are drawn as a
    // rectangle over their screen area; other spots and points are drawn as meshes.
    if (asQuad || (visible.type != kLightTypeSpot && visible.type != kLightTypePoint))
    {
        // Puts the matrices back on leaving this block, undoing LoadOrthoUnit.
        DeviceMatrixState saved(device);
        const Rectf& rect = visible.screenRect;
        // Corners are in viewport units: x 0.25, y 0.5, width 0.5 and height 0.25 give (0.25,
        // 0.5), (0.25, 0.75), (0.75, 0.75) and (0.75, 0.5).
        const float corners[4][2] = {{rect.x, rect.y},
                                     {rect.x, rect.y + rect.height},
                                     {rect.x + rect.width, rect.y + rect.height},
                                     {rect.x + rect.width, rect.y}};
        // For a near plane at 0.3 this gives 0.3003, just inside the view.
        const float nearDistance = kQuadNearScale * camera.GetProjectionNear();
        Vector3f rays[4];
        for (int i = 0; i < 4; ++i)
            rays[i] = camera.GetProjection().ViewportToCameraPoint(Vector3f(corners[i][0], corners[i][1], nearDistance));
        LoadOrthoUnit(0.0f, camera.GetProjectionFar(), true, device);
        device.ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < 4; ++i)
        {
            // The normal channel carries the camera-space point on the near side for this corner.
            // Interpolated over the quad, it gives each pixel its view ray.
            device.ImmediateNormal(rays[i].x, rays[i].y, rays[i].z);
            device.ImmediateVertex(corners[i][0], corners[i][1], 0.0f);
        }
        device.ImmediateEnd();
        return;
    }
    const RenderLoopServices& services = GetRenderLoopServices();
    if (services.drawBuiltinMesh == nullptr || visible.light == nullptr)
        return;
    const Light& light = *visible.light;
    Matrix4x4f lightToWorld;
    InvertAffineMatrix4x4(light.GetWorldToLocalMatrix(), lightToWorld);
    const float range = light.GetRange();
    Matrix4x4f matrix;
    const char* mesh;
    if (visible.type == kLightTypeSpot)
    {
        // Dividing by the cotangent multiplies by the tangent of the half angle. Range 10 gives 10
        // for a 90 degree cone, where the cotangent is 1, and 5 where it is 2.
        const float side = range / light.GetCotanHalfSpotAngle();
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, range));
        matrix = lightToWorld * scale;
        mesh = "pyramid.fbx";
    }
    else
    {
        // A point light looks alike from all sides, so only its position and range matter and its
        // rotation is left out.
        matrix.SetTRS(light.GetWorldPosition(), Quaternionf::identity, Vector3f(range, range, range));
        // A light taking up more than a quarter of the viewport's height gets the other sphere
        // mesh: 0.3 picks the icosphere, 0.25 still the icosahedron.
        mesh = visible.screenRect.height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx";
    }
    // The volume meshes are drawn with positions alone; no other vertex channel is bound.
    ChannelAssigns positionOnly;
    positionOnly.Bind(kShaderChannelVertex, kVertexCompVertex);
    services.drawBuiltinMesh(mesh, matrix, positionOnly);
}
} // namespace

RenderTexture* RenderPrePassLights(PrePassLoopState& state)
{
    Material* material = s_LightingMaterial.Get();
    if (material == nullptr)
    {
        // Static, so the message appears once per run and not for each frame.
        static bool reported = false;
        if (!reported)
            ErrorString("The pre-pass light pass has no \"Hidden/Internal-PrePassLighting\" shader; lights are left out");
        reported = true;
        // The caller still gets a light buffer holding no light, as it does from a pass in which
        // no light was drawn.
        state.lightBuffer = GetRenderBufferManager().GetTempBuffer(16, 16, kDepthFormatNone, kRTFormatARGB32, 0);
        if (state.lightBuffer != nullptr)
        {
            RenderTexture::SetActive(state.lightBuffer);
            ClearLightBuffer(state.hdr);
        }
        return nullptr;
    }
    LightPass pass(state, *material);
    return pass.Render();
}

void CleanupPrePassLightPass()
{
    // The material is made again if lights are rendered after this.
    s_LightingMaterial.Destroy();
}
