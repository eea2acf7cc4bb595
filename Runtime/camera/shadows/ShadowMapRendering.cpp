/*
 * Renders one light's shadow map into a pooled render texture and returns it with the matrices
 * receivers look it up by. RenderShadowMaps runs the steps in order: cascade splits, size, format
 * and memory budget, texture, caster culling and gathering, then the drawing routine for the light
 * type. The size, format and budget steps depend only on their arguments. The cascade data is
 * written into the caller's ShadowCullData, which the culling and drawing steps then read, so it
 * must be complete before casters are culled.
 */
#include "Runtime/camera/shadows/ShadowMapRendering.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/camera/shadows/ShadowCasterCulling.h"
#include "Runtime/camera/shadows/ShadowCasterDrawing.h"
#include "Runtime/camera/visiblelights/LightAccess.h"
#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Indexed by ShadowMapFailure, so the order must follow that enum.
const char* const kFailureMessages[kShadowMapFailureCount] = {
    "Shadows of point lights need a device that renders into cube maps; the light draws without shadows.",
    "A shadow map does not fit in the video memory left for shadows; the light draws without shadows.",
    "A shadow map could not be created; the light draws without shadows.",
};
int s_FailureReports[kShadowMapFailureCount] = {};

void ReportFailureOnce(ShadowMapFailure failure, int lightID)
{
    // The warning appears once per kind of failure, not per light, but the counter keeps rising
    // and GetShadowMapFailureReports returns it.
    if (s_FailureReports[failure]++ == 0)
        WarningStringObject(kFailureMessages[failure], lightID);
}

// The cube faces' view bases, rows right, up, back, for +x, -x, +y, -y, +z, -z.
const float kCubeFaceBases[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

const float kClearWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void SetGlobalVector(const char* name, const Vector4f& value)
{
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetVector(Tintora::GetPropertyID(name), value);
}

void SetShadowBias(const Vector4f& value)
{
    static int index = -1;
    // The index is kept in a static once found, so later calls skip the lookup by name. If the
    // name is unknown, the bias is left unset.
    if (index < 0 && !BuiltinShaderParamNames::FindVector("velto_LightShadowBias", &index))
        return;
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetLightPositionRange(const Vector3f& position, float range)
{
    static int index = -1;
    if (index < 0 && !BuiltinShaderParamNames::FindVector("_LightPositionRange", &index))
        return;
    // The fourth component is the reciprocal of the range, so shaders can normalize a distance by
    // multiplying: range 20 is stored as 0.05.
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, Vector4f(position.x, position.y, position.z,
                                                                           1.0f / range));
}

struct ScissorState
{
    bool enabled = false;
    int rect[4] = {};
};

ScissorState SaveScissor(const GfxDevice& device)
{
    ScissorState state;
    state.enabled = device.IsScissorEnabled();
    device.GetScissorRect(state.rect);
    return state;
}

void RestoreScissor(GfxDevice& device, const ScissorState& state)
{
    // A scissor that was off is switched off again instead of being given its old rectangle, which
    // would turn it on.
    if (state.enabled)
        device.SetScissorRect(state.rect[0], state.rect[1], state.rect[2], state.rect[3]);
    else
        device.DisableScissor();
}

void SetLightMatrices(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    // Must come last, because the planes are derived from the matrices just set.
    UpdateDeviceFrustumPlanes(device);
}

// Draws the casters once into each cube face. The cascade mask is reused as a per-face visibility
// flag in bit 0, so the casters' earlier masks are overwritten.
void RenderPointLight(const Light& light, RenderTexture* map, ShadowCasters& casters, const ShadowCasterParts& parts,
                      const ShadowCullData& cullData)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f p = light.GetWorldPosition();
    const float range = light.GetRange();
    SetLightPositionRange(p, range);
    // The near plane shrinks with small lights: range 10 gives 0.01, range 0.5 gives 0.005. The
    // far plane lies 1% past the range, so casters right at the edge are not clipped.
    const float nearPlane = std::min(0.01f, 0.01f * range);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(map, 0, face);
        device.Clear(kGfxClearAll, kClearWhite, 1.0f, 0);
        Matrix4x4f view = Matrix4x4f::identity;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                view.Get(row, column) = kCubeFaceBases[face][row][column];
        Matrix4x4f translate;
        translate.SetTranslate(-p);
        // The translation applies first: it moves the light to the origin before the face's
        // rotation.
        view = view * translate;
        SetLightMatrices(device, projection, view);
        SetGlobalVector("_ShadowProjectionParams", Vector4f(0.0f, nearPlane, farPlane, 0.0f));
        Plane planes[6];
        ExtractProjectionPlanes(projection * view, planes);
        // Only the four side planes are tested, so a caster spanning several faces is drawn into
        // each of them.
        for (ShadowCaster& caster : casters)
            caster.visibleCascades = AABBInsidePlanes(*caster.worldAABB, planes, 4) ? 1u : 0u;
        // Cascade 0 matches the bit written just above.
        RenderShadowCasters(0, casters, parts, cullData);
    }
}

void RenderSpotLight(const Light& light, RenderTexture* map, const ShadowCasters& casters,
                     const ShadowCasterParts& parts, const ShadowCullData& cullData, Matrix4x4f* outMatrices)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(map);
    device.Clear(kGfxClearAll, kClearWhite, 1.0f, 0);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // A light shines along its local +z while the view looks down -z, so z is mirrored: a point 5
    // units in front of the light gets view z -5.
    const Matrix4x4f view = flip * light.GetWorldToLocalMatrix();
    const float range = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.04f * range, range);
    SetLightMatrices(device, projection, view);
    SetShadowBias(Vector4f(light.GetShadowBias(), 0.0f, 0.0f, 0.0f));
    // Receivers go from world space to the map with the same projection and view the casters were
    // drawn with; any difference would shift the shadows.
    outMatrices[0] = ShadowScaleBiasMatrix() * projection * view;
    SetGlobalVector("_ShadowProjectionParams", Vector4f(0.0f, 0.04f * range, range, 0.0f));
    RenderShadowCasters(0, casters, parts, cullData);
}

// Packs the cascades into one texture as a grid of tiles. Each enabled cascade gets its own
// matrices, bias and viewport, and its lookup matrix is narrowed to its tile.
void RenderDirectionalLight(const Light& light, RenderTexture* map, ShadowCasters& casters,
                            const ShadowCasterParts& parts, ShadowCullData& cullData, const MinMaxAABB& casterBounds,
                            const MinMaxAABB& receiverBounds, Matrix4x4f* outMatrices)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(map);
    device.Clear(kGfxClearAll, kClearWhite, 1.0f, 0);
    const int count = cullData.cascadeCount;
    // One cascade fills the map, two lie side by side, four form a 2 by 2 grid. For two cascades
    // the map is half as high as it is wide, so a 2048 by 1024 map still has square tiles of 1024.
    const int columns = count == 1 ? 1 : 2;
    const int rows = count == 4 ? 2 : 1;
    const int tileWidth = map->GetDataWidth() / columns;
    const int tileHeight = map->GetDataHeight() / rows;
    const Matrix4x4f lightFrame = LightLocalToWorldNoScale(light);

    ShadowCascadeInfo cascades[kMaxShadowCascades];
    CalculateShadowCascades(cullData, lightFrame, casterBounds, receiverBounds, tileWidth, tileHeight, cascades);
    // The cascades must be computed first: the casters' bits are set from their spheres and
    // planes.
    AssignCastersToCascades(casters, cascades, count, lightFrame, cullData);

    for (int i = 0; i < count; ++i)
    {
        const int column = i % columns;
        const int row = i / columns;
        const ShadowCascadeInfo& cascade = cascades[i];
        // A disabled cascade draws nothing; its tile keeps the cleared depth and its matrix is set
        // to a defined value.
        if (!cascade.enabled)
        {
            outMatrices[i] = Matrix4x4f::identity;
            continue;
        }
        SetLightMatrices(device, cascade.projMatrix, cascade.viewMatrix);
        // Reads the device's version of the projection, so it must follow SetLightMatrices. The
        // bias scales with that matrix's depth term and thus follows each cascade's depth range.
        SetShadowBias(Vector4f(-light.GetShadowBias() * device.GetDeviceProjectionMatrix().Get(2, 2), 1.0f, 0.0f, 0.0f));
        SetGlobalVector("_ShadowProjectionParams", Vector4f(0.0f, cascade.minViewDistance, cascade.maxViewDistance, 0.0f));
        Matrix4x4f tile = Matrix4x4f::identity;
        tile.Get(0, 0) = 1.0f / static_cast<float>(columns);
        tile.Get(1, 1) = 1.0f / static_cast<float>(rows);
        tile.Get(0, 3) = static_cast<float>(column) / static_cast<float>(columns);
        tile.Get(1, 3) = static_cast<float>(row) / static_cast<float>(rows);
        // The tile matrix applies last and moves 0..1 lookups into the cascade's tile. Cascade 3
        // of four has column 1 and row 1, so scale and offset are both 0.5 and a coordinate of 0.2
        // becomes 0.6.
        outMatrices[i] = tile * cascade.shadowMatrix;
        const int x = column * tileWidth;
        const int y = row * tileHeight;
        device.SetViewport(x, y, tileWidth, tileHeight);
        // One cascade keeps a border of the cleared depth, so lookups past the
        // map's edge read as lit. The border is cut off by the scissor, not by
        // a smaller viewport: the viewport must be the tile the matrix maps
        // to, or every caster lands up to a texel off where receivers look.
        const ScissorState saved = count == 1 ? SaveScissor(device) : ScissorState();
        // A 1024 tile is drawn from texel 1 to 1022, which leaves one cleared texel on each side.
        if (count == 1)
            device.SetScissorRect(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
        RenderShadowCasters(i, casters, parts, cullData);
        if (count == 1)
            RestoreScissor(device, saved);
    }
}
} // namespace

int ShadowCascadeCountFor(int lightType, bool orthographicCamera, bool deviceHasCascades, int qualityCascades)
{
    if (lightType != kLightTypeDirectional || orthographicCamera || !deviceHasCascades)
        return 1;
    // Any count other than 2 or 4 falls back to 1, since the tile grid has layouts only for 1, 2
    // and 4.
    return qualityCascades == 2 || qualityCascades == 4 ? qualityCascades : 1;
}

// Sizes the map by how many pixels the light may cover, rounded up to a power of two, halved shift
// times, then limited by memory and device.
int CalculateShadowMapSize(int lightType, float viewportWidth, float viewportHeight, float rectWidth, float rectHeight,
                           int shift, const GraphicsCaps& caps)
{
    const bool bigMemory = caps.videoMemoryMB >= 480.0f;
    int size, limit, floor;
    switch (lightType)
    {
    case kLightTypeDirectional:
    {
        const int m = static_cast<int>(std::max(viewportWidth, viewportHeight));
        // A 1920 by 1080 view gives 1920 * 3.8 = 7296, rounded up to 8192. With shift 1 that is
        // 4096, which just meets the limit for 480 MB or more.
        size = static_cast<int>(NextPowerOfTwo(static_cast<UInt32>(static_cast<int>(m * 3.8f)))) >> shift;
        limit = std::min(bigMemory ? 4096 : 2048, caps.maxTextureSize);
        floor = 32;
        break;
    }
    case kLightTypeSpot:
    {
        // The rectangle's sides are fractions of the viewport. A light covering 0.25 by 0.5 of
        // 1920 by 1080 spans 480 by 540 pixels, so m is 540; doubled and rounded up that is 2048
        // before the shift.
        const float m = std::max(viewportWidth * rectWidth, viewportHeight * rectHeight);
        size = static_cast<int>(NextPowerOfTwo(static_cast<UInt32>(static_cast<int>(2.0f * m)))) >> shift;
        limit = std::min(bigMemory ? 2048 : 1024, caps.maxTextureSize);
        floor = 16;
        break;
    }
    case kLightTypePoint:
    {
        const float m = std::max(viewportWidth * rectWidth, viewportHeight * rectHeight);
        // The size counts for each of six faces, so it is not doubled: the same 540 pixels give
        // 1024.
        size = static_cast<int>(NextPowerOfTwo(static_cast<UInt32>(static_cast<int>(m)))) >> shift;
        limit = std::min(bigMemory ? 1024 : 512, caps.gles.maxCubeMapSize);
        floor = 16;
        break;
    }
    default:
        return 128;
    }
    // The floor is applied last and wins over the limit, so a tiny or off-screen light still gets
    // a usable size.
    return std::max(std::min(size, limit), floor);
}

int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps)
{
    // Point lights draw into a colour cube whether or not the device has shadow samplers.
    if (lightType == kLightTypePoint)
        return kRTFormatARGB32;
    if (lightType == kLightTypeSpot && caps.buggySpotNativeShadowMap)
        return kRTFormatDepth;
    return caps.hasShadowSamplers ? kRTFormatShadowMap : kRTFormatDepth;
}

// Halves both sides until the estimate is below 30% of the free video memory. Width and height are
// changed in place, on failure too.
bool FitShadowMapToBudget(int& width, int& height, int format, bool cube, float videoMemoryMB, int64_t bytesInUse)
{
    // With 512 MB in total and 112 MB in use, 409600 KB are free and the budget is about 122880
    // KB. If more is in use than the total, the budget is negative and no size fits.
    const int64_t freeKB = static_cast<int64_t>(videoMemoryMB) * 1024 - bytesInUse / 1024;
    const int64_t budgetKB = static_cast<int64_t>(static_cast<double>(freeKB) * 0.3);
    for (;;)
    {
        const size_t bytes = EstimateRenderTextureMemory(width, height, 1, format, 1,
                                                         cube ? kTextureDimensionCube : kTextureDimension2D, false);
        if (static_cast<int64_t>(bytes / 1024) < budgetKB)
            return true;
        // A size that starts at 16 is tried at 16 and at 8, then given up.
        if (width < 10 || height < 10)
            return false;
        width /= 2;
        height /= 2;
    }
}

int GetShadowMapFailureReports(ShadowMapFailure failure)
{
    return s_FailureReports[failure];
}

// Returns null both on failure and when there is nothing to draw; only failures are counted and
// reported. A returned map belongs to the caller, who must give it back to the temp buffer pool.
RenderTexture* RenderShadowMaps(ShadowCullData& cullData, const VisibleLight& visible, const MinMaxAABB& receiverBounds,
                                Matrix4x4f outMatrices[kMaxShadowCascades])
{
    // Invalid receiver bounds mean that nothing would show the shadows, so no map is made.
    if (!receiverBounds.IsValid() || visible.light == nullptr || cullData.camera == nullptr)
        return nullptr;
    const Light& light = *visible.light;
    const int lightType = light.GetType();
    Camera& camera = *cullData.camera;
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice& device = GetGfxDevice();

    // A setting of -1 on the light defers to the quality level.
    const int resolution = light.GetShadowSettings().m_Resolution == -1 ? QualityShadowResolution()
                                                                         : light.GetShadowSettings().m_Resolution;
    // Resolution 3 gives shift 0 and the full size; resolution 0 gives shift 3, an eighth of it.
    cullData.shadowMapShift = 3 - std::clamp(resolution, 0, 3);
    cullData.cascadeCount =
        ShadowCascadeCountFor(lightType, camera.GetOrthographic(), caps.hasShadowCascades, QualityShadowCascades());
    if (cullData.cascadeCount > 1)
    {
        CalculateCascadeSplits(camera.GetNear(), cullData.shadowDistance, cullData.cascadeCount,
                               cullData.splitDistances, cullData.splitPercentages);
    }
    else
    {
        cullData.splitDistances[0] = camera.GetNear();
        cullData.splitDistances[1] = cullData.shadowDistance;
        cullData.splitPercentages[0] = 0.0f;
        cullData.splitPercentages[1] = 1.0f;
    }
    // Unused splits continue past the last real one in 10% steps, so the distances keep
    // increasing. One cascade with shadow distance 50 is followed by 55, 60.5 and 66.55.
    for (int i = cullData.cascadeCount + 1; i <= kMaxShadowCascades; ++i)
    {
        cullData.splitDistances[i] = cullData.splitDistances[i - 1] * 1.1f;
        cullData.splitPercentages[i] = cullData.splitPercentages[i - 1] * 1.1f;
    }
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        cullData.splitSphereCenters[i] = Vector3f(0, 0, 0);
        // No squared distance is below negative infinity, so an unused sphere contains no point.
        cullData.splitSphereRadiiSqr[i] = -std::numeric_limits<float>::infinity();
    }
    // Zeroes the entries no cascade will fill, so callers can pass on the whole array.
    for (int i = cullData.cascadeCount; i < kMaxShadowCascades; ++i)
        outMatrices[i].SetZero();

    const int size = CalculateShadowMapSize(lightType, cullData.viewportWidth, cullData.viewportHeight,
                                            visible.screenRect.width, visible.screenRect.height,
                                            cullData.shadowMapShift, caps);
    const bool cube = lightType == kLightTypePoint;
    // Checked before any texture is requested, so there is nothing to release on this path.
    if (cube && !caps.hasRenderToCubemap)
    {
        ReportFailureOnce(kShadowMapNoCubeTargets, light.GetInstanceID());
        return nullptr;
    }
    int width = size;
    // Two cascades need only one row of tiles, hence half the height.
    int height = !cube && cullData.cascadeCount == 2 ? size / 2 : size;
    const int format = ChooseShadowMapFormat(lightType, caps);
    // May shrink width and height, so the buffer must be requested afterwards.
    if (!FitShadowMapToBudget(width, height, format, cube, caps.videoMemoryMB,
                              device.GetFrameStats().renderTextureBytes))
    {
        ReportFailureOnce(kShadowMapOverBudget, light.GetInstanceID());
        return nullptr;
    }

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* map = pool.GetTempBuffer(width, height, 1, format, cube ? kTempBufferCube : 0,
                                            kTempBufferReadWriteLinear, 1);
    if (map == nullptr)
    {
        ReportFailureOnce(kShadowMapNotCreated, light.GetInstanceID());
        return nullptr;
    }
    // Bilinear filtering is used only for the native shadow format, where it smooths comparison
    // results; averaging plain stored depths would give depths that belong to no surface.
    const bool filtered = format == kRTFormatShadowMap &&
                          (caps.hasShadowCollectorPass || light.GetShadows() == kShadowSoft) &&
                          !caps.buggyShadowMapBilinearSampling;
    map->SetFilterMode(filtered ? kTexFilterBilinear : kTexFilterPoint);
    map->ApplySettings();
    // The pool may hand out a texture without device storage yet. If creating it fails, the buffer
    // goes back to the pool before returning.
    if (!map->IsCreated() && !map->Create())
    {
        pool.ReleaseTempBuffer(map);
        ReportFailureOnce(kShadowMapNotCreated, light.GetInstanceID());
        return nullptr;
    }

    CullingResults visibleCasters;
    CullShadowCasters(light, cullData, cullData.excludeLightmappedCasters, visibleCasters);
    ShadowCasters casters;
    ShadowCasterParts parts;
    casters.reserve(64);
    parts.reserve(64);
    MinMaxAABB casterBounds;
    GatherShadowCasters(light, cullData, visibleCasters, casterBounds, casters, parts);
    // No casters is an ordinary outcome, so the map is released without a report.
    if (casters.empty())
    {
        pool.ReleaseTempBuffer(map);
        return nullptr;
    }
    // Gathering grows these bounds only for a directional light's casters inside the camera's full
    // frustum. When all casters lie outside it, the receivers' bounds stand in, so the cascade fit
    // gets a valid box.
    if (!casterBounds.IsValid())
        casterBounds = receiverBounds;

    switch (lightType)
    {
    case kLightTypePoint:
        RenderPointLight(light, map, casters, parts, cullData);
        break;
    case kLightTypeSpot:
        RenderSpotLight(light, map, casters, parts, cullData, outMatrices);
        break;
    default:
        RenderDirectionalLight(light, map, casters, parts, cullData, casterBounds, receiverBounds, outMatrices);
        break;
    }
    return map;
}
