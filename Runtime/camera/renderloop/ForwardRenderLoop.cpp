/*
 * Draws a range of the render queue with forward lighting. Prepare chooses a subshader for each
 * object, computes its light record, collects shadow receivers and lists and sorts the usable
 * passes. Render then draws the shadow maps and walks the sorted items through DrawItem, which
 * batches neighbours of equal state and hands additive passes to DrawAdditionalLights, one draw
 * per light. Prepare has to run first, because the items, records and receivers it stores are all
 * that Render works from. Shadow work goes through hooks, and a hook that is not set means no
 * shadows.
 */
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/renderloop/ForwardShadows.h"
#include "Runtime/camera/renderloop/RenderLoopObjects.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/// Light records are about this size; reserving it keeps appends from allocating.
constexpr size_t kLightBytesPerEntry = 140;

/// What the loop compares between consecutive pass items to skip setup.
struct ForwardDrawState
{
    LoopDrawState common;
    int lightMode = Tintora::kLightModeCount;
    const ForwardLightsRecord* lights = nullptr;
    // An item holds 0 or 1 here, so the -1 of a fresh state matches neither and the first item
    // sets everything up.
    int receiveShadows = -1;
};

// Compares contents rather than addresses, since each object has a record of its own and objects
// lit alike should share a batch. A null on either side counts as different, even when both are
// null.
bool SameLights(const ForwardLightsRecord* a, const ForwardLightsRecord* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    const int count = a->pixelLightCount + a->vertexLightCount;
    // Compares the light pointers in order, so the same lights listed in another order split the
    // batch. The counts were found equal above, which lets one length serve both lists.
    if (std::memcmp(a->GetLights(), b->GetLights(), sizeof(const VisibleLight*) * count) != 0)
        return false;
    // A comparison of bytes: coefficients that differ in the last bit, or 0 and -0, count as
    // different.
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    return std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) < 1e-6f &&
           std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) < 1e-6f;
}

/// Unlit passes set no per-object lights: their records neither split a batch nor need computing.
bool LightModeReadsObjectLights(int lightMode)
{
    // Depends on the order of the enumerators. DrawItem reads the record for the three vertex
    // modes, the base mode and the additive mode, so all five have to lie between these two ends.
    return lightMode >= Tintora::kLightModeVertex && lightMode <= Tintora::kLightModeForwardAdd;
}

bool SameDrawState(const ForwardDrawState& a, const ForwardDrawState& b)
{
    // The light mode is asked first because SameLights answers false for the null records of unlit
    // passes, which could then never share a batch.
    return SameLoopDrawState(a.common, b.common) && a.lightMode == b.lightMode &&
           (!LightModeReadsObjectLights(a.lightMode) || SameLights(a.lights, b.lights)) &&
           a.receiveShadows == b.receiveShadows;
}

/// No light record was computed for the object.
constexpr int kNoLightRecord = -1;

int LODFadeKeyword()
{
    // Looked up on the first call and kept, as this is needed for every object drawn.
    static const int keyword = ShaderKeywords::GetOrCreate("ENABLE_LOD_FADE");
    return keyword;
}

// Without the hook nothing is in range, so no receivers are collected and no object takes shadows.
bool ForwardInShadowRange(const CullingOutput& culling, const AABB& bounds)
{
    const ForwardShadowHooks& hooks = GetForwardShadowHooks();
    return hooks.isInShadowRange != nullptr && hooks.isInShadowRange(culling, bounds);
}

void ForwardSetNoShadowKeywords()
{
    if (GetForwardShadowHooks().setNoShadowKeywords != nullptr)
        GetForwardShadowHooks().setNoShadowKeywords();
}

/// The light's receiver values and keywords for the pass about to be set.
void SetupShadowReceiver(RenderLoop& loop, const VisibleLight& light, const ShadowMapResult& map, bool dualLightmaps)
{
    const ForwardShadowHooks& hooks = GetForwardShadowHooks();
    if (hooks.setupShadowReceiverParams != nullptr)
        hooks.setupShadowReceiverParams(loop, light, map, dualLightmaps);
    if (hooks.setShadowKeywordsForLight != nullptr)
        hooks.setShadowKeywordsForLight(light, map.screenSpace);
}

// Takes the request by value: the bounds are widened on the copy, and the caller goes on to reuse
// its own for the next light. The result is emptied first, so an early return leaves a null map,
// which callers read as unshadowed.
void RenderShadowMap(RenderLoop& loop, ShadowMapRequest request, ShadowMapResult& result)
{
    result = ShadowMapResult();
    const ForwardShadowHooks& hooks = GetForwardShadowHooks();
    if (hooks.renderLightShadowMap == nullptr || !request.receiverBounds.IsValid())
        return;
    // A little room, so receivers on the box's faces stay inside the map.
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    request.receiverBounds.min -= grow;
    request.receiverBounds.max += grow;
    hooks.renderLightShadowMap(loop, request, result);
}

void ApplyAmbient()
{
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyAmbient();
}

/// The forward loop's lists of shadows, kept from one run to the next (as the
/// render loop keeps the loops' other storage) so a steady frame reuses them.
struct ForwardLoopLists
{
    std::vector<ShadowedLightRecord> shadowedLights;
    std::vector<int> receivers;
};

ForwardLoopLists& KeptForwardLoopLists()
{
    // One set per thread, so loops on different threads need no lock.
    thread_local ForwardLoopLists kept;
    return kept;
}

class ForwardLoop : public RenderLoopRun
{
public:
    ForwardLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings,
                const CullingOutput& culling)
        : RenderLoopRun(loop, entries, settings, culling)
    {
        // A run inside a run (a camera rendering to a texture meanwhile) finds them taken and makes its own.
        m_ShadowedLights.swap(KeptForwardLoopLists().shadowedLights);
        m_Receivers.swap(KeptForwardLoopLists().receivers);
    }
    // Gives the lists back empty but with their capacity. When runs are nested, the outer one ends
    // last and leaves its storage for the next frame, while the lists the inner run had left come
    // back in the swap and are freed here.
    ~ForwardLoop()
    {
        m_ShadowedLights.clear();
        m_Receivers.clear();
        m_ShadowedLights.swap(KeptForwardLoopLists().shadowedLights);
        m_Receivers.swap(KeptForwardLoopLists().receivers);
    }
    ForwardLoop(const ForwardLoop&) = delete;
    ForwardLoop& operator=(const ForwardLoop&) = delete;

    void Prepare();
    void Render();

private:
    void DrawItem(const RenderPassItem& item, ForwardDrawState& previous, const ChannelAssigns*& channels,
                  BatchRenderer& batch);
    void DrawAdditionalLights(const RenderQueueEntry& entry, const ForwardObjectData& data,
                              const ForwardLightsRecord& record, int passIndex, bool receivesShadows);

    /// record is null only for objects that receive no shadows.
    void CollectShadowReceiver(size_t position, const Tintora::RuntimeSubShader& sub, bool vertexMode,
                               const ForwardLightsRecord* record, float shadowDistance);
    void RenderShadowMaps();
    void ReleaseShadowMaps();
    ShadowedLightRecord* FindShadowedLight(const VisibleLight* light);

    // The scissor in force before the items are drawn. DrawAdditionalLights returns to it after
    // each spot or point light.
    bool m_SavedScissorEnabled = false;
    RectInt m_SavedScissor;

    // Set in Prepare and decides whether receivers are collected at all. The flag below is set in
    // RenderShadowMaps, once it is known that some light has receivers, and decides whether items
    // are drawn as receivers.
    bool m_ShadowsOn = false;
    bool m_ShadowsExist = false;
    // The main light of the first receiver found that has a shadow entry. It goes back to null
    // when its map cannot be made, so a non-null value while items are drawn means there is a map.
    const VisibleLight* m_MainShadowLight = nullptr;
    MinMaxAABB m_MainReceiverBounds;
    ShadowMapResult m_MainShadowMap;
    bool m_DualLightmaps = false;
    // Additional shadowed lights, one record for each, whose bounds grow with every receiver the
    // light reaches.
    std::vector<ShadowedLightRecord> m_ShadowedLights;
    /// Entry positions of the objects in shadow range, for the screen-space shadows.
    std::vector<int> m_Receivers;
};

// The pointer leads into the vector and holds only until the next record is appended.
ShadowedLightRecord* ForwardLoop::FindShadowedLight(const VisibleLight* light)
{
    for (ShadowedLightRecord& record : m_ShadowedLights)
        if (record.light == light)
            return &record;
    return nullptr;
}

void ForwardLoop::CollectShadowReceiver(size_t position, const Tintora::RuntimeSubShader& sub, bool vertexMode,
                                        const ForwardLightsRecord* lightRecord, float shadowDistance)
{
    const RenderQueueEntry& entry = m_Entries[position];
    const AABB& bounds = entry.visibleRenderer->transformInfo.worldAABB;
    if (!ForwardInShadowRange(m_Culling, bounds))
        return;
    // Added before the test below, so the list also holds objects in range that take no shadows
    // themselves.
    m_Receivers.push_back(static_cast<int>(position));
    if (!entry.visibleRenderer->renderer->GetRenderReceiveShadows() || lightRecord == nullptr)
        return;
    const ForwardLightsRecord& record = *lightRecord;
    if (record.mainLight != nullptr && record.mainLight->shadowLightEntry != nullptr)
    {
        // Only one main light gets a map, and the first receiver in entry order decides which.
        if (m_MainShadowLight == nullptr)
            m_MainShadowLight = record.mainLight;
        // Objects lit mainly by another shadowed light do not widen this map.
        if (record.mainLight == m_MainShadowLight)
            m_MainReceiverBounds.Encapsulate(MinMaxAABB(bounds));
    }
    // Objects in vertex mode have no additive passes, and other subshaders have to ask for shadows
    // in theirs. In both cases a map for the additional lights would go unused.
    if (vertexMode || !sub.forwardAddShadows)
        return;
    const VisibleLight* const* lights = record.GetLights();
    for (int j = 0; j < record.pixelLightCount; ++j)
    {
        const VisibleLight* light = lights[j];
        if (light->shadowLightEntry == nullptr || light->light == nullptr)
            continue;
        if (ShadowedLightRecord* shadowed = FindShadowedLight(light))
        {
            shadowed->receiverBounds.Encapsulate(MinMaxAABB(bounds));
            continue;
        }
        // Only spot and point lights have a reach to measure; directional lights are kept at any
        // distance.
        if (light->type == kLightTypeSpot || light->type == kLightTypePoint)
        {
            // A light whose nearest reach lies past the shadow distance casts none here.
            const Matrix4x4f& toView = m_Loop.GetWorldToCameraMatrix();
            const Vector3f p = light->light->GetWorldPosition();
            // The third row of the view matrix alone gives the depth. The camera looks along
            // negative z, so -viewZ is the distance ahead. With a shadow distance of 40, a light
            // 60 ahead with range 10 reaches in to 50 and is left out, while one with range 25
            // reaches 35 and is kept.
            const float viewZ = toView.Get(2, 0) * p.x + toView.Get(2, 1) * p.y + toView.Get(2, 2) * p.z +
                                toView.Get(2, 3);
            if (-viewZ - light->light->GetRange() > shadowDistance)
                continue;
        }
        ShadowedLightRecord shadowed;
        shadowed.light = light;
        shadowed.receiverBounds = MinMaxAABB(bounds);
        m_ShadowedLights.push_back(shadowed);
    }
}

void ForwardLoop::RenderShadowMaps()
{
    m_ShadowsExist = m_MainShadowLight != nullptr || !m_ShadowedLights.empty();
    if (!m_ShadowsExist)
        return;
    ShadowMapRequest request;
    // The receivers are positions in these entries, so both pointers are needed together. Neither
    // vector may change until the last map is drawn.
    request.entries = m_Entries.data();
    request.receivers = m_Receivers.data();
    request.receiverCount = m_Receivers.size();
    if (m_MainShadowLight != nullptr)
    {
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        m_DualLightmaps = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
        request.light = m_MainShadowLight;
        request.receiverBounds = m_MainReceiverBounds;
        request.dualLightmaps = m_DualLightmaps;
        RenderShadowMap(m_Loop, request, m_MainShadowMap);
        // Without its map the main light draws unshadowed.
        if (m_MainShadowMap.shadowMap == nullptr)
            m_MainShadowLight = nullptr;
    }
    for (ShadowedLightRecord& shadowed : m_ShadowedLights)
    {
        request.light = shadowed.light;
        request.receiverBounds = shadowed.receiverBounds;
        // The request is reused from the main light, so the flag has to be taken back: dual
        // lightmaps concern only that one.
        request.dualLightmaps = false;
        RenderShadowMap(m_Loop, request, shadowed.map);
    }
    // The maps were drawn into targets of their own: back to the camera's.
    m_Loop.GetCamera().SetupRender(kCameraSetupTarget);
    ForwardSetNoShadowKeywords();
}

// Called after the last batch is flushed, since the lit passes read these maps until then.
void ForwardLoop::ReleaseShadowMaps()
{
    const ForwardShadowHooks& hooks = GetForwardShadowHooks();
    if (hooks.releaseShadowMap == nullptr)
        return;
    if (m_MainShadowMap.shadowMap != nullptr)
        hooks.releaseShadowMap(m_MainShadowMap.shadowMap);
    for (ShadowedLightRecord& shadowed : m_ShadowedLights)
        if (shadowed.map.shadowMap != nullptr)
            hooks.releaseShadowMap(shadowed.map.shadowMap);
    m_MainShadowMap = ShadowMapResult();
}

void ForwardLoop::Prepare()
{
    const RenderLoopServices& services = GetRenderLoopServices();
    const int qualityShadows = services.shadows != nullptr ? services.shadows() : 0;
    const float shadowDistance = services.shadowDistance != nullptr ? services.shadowDistance() : 0.0f;
    const ForwardShadowHooks& shadowHooks = GetForwardShadowHooks();
    // Transparent ranges draw without shadows. A service that is not set counts as 0 and turns
    // them off too.
    m_ShadowsOn = m_Settings.opaque && shadowHooks.supportsShadows != nullptr && shadowHooks.supportsShadows() &&
                  qualityShadows != 0 && shadowDistance > 0.0f;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    ForwardLightsParams params;
    params.dualLightmaps =
        lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    params.pixelLightCount = QualityPixelLightCount();
    params.ambient = RenderLoopAmbient(m_Settings.linear);

    m_Storage.Reset(m_Entries.size(), kLightBytesPerEntry);
    PassItemSelection selection = MakePassItemSelection(kForwardFirstPassBit, kForwardSeveralPassesBit, true);

    for (size_t position = 0; position < m_Entries.size(); ++position)
    {
        const RenderQueueEntry& entry = m_Entries[position];
        const Tintora::RuntimeShader* runtime = GetDrawableRuntimeShader(entry);
        if (runtime == nullptr)
            continue;
        // An index of 254 or more counts as having no lightmap.
        const bool lightmapped = entry.lightmapIndex < 254;

        int subShader = entry.subShaderIndex;
        bool vertexMode = false;
        // A negative index means the entry leaves the choice to the loop. The forward path is
        // tried first. Without it the object falls back to vertex mode, with the lightmapped or
        // the vertex lit subshader. An entry that names its subshader never enters vertex mode.
        if (subShader < 0)
            subShader = runtime->pathSubShader[Tintora::kPathForward];
        if (subShader < 0)
        {
            subShader = runtime->pathSubShader[lightmapped ? Tintora::kPathLightmapped : Tintora::kPathVertexLit];
            vertexMode = true;
        }
        // Covers a shader without a subshader for either path as well as an index out of range;
        // the object is not drawn.
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        Tintora::RuntimeSubShader& sub = runtime->GetSubShader(subShader);

        ForwardObjectData& data = BeginDrawnObject(m_Storage, position, entry, subShader);
        // The shadow receivers' bounds follow their main lights, so those keep their records.
        const bool needsLights =
            sub.readsObjectLights || (m_ShadowsOn && entry.visibleRenderer->renderer->GetRenderReceiveShadows());
        const ForwardLightsRecord* record = nullptr;
        // Set even when nothing is computed, so that DrawItem can tell there is no record and
        // leaves out lit passes.
        data.lightRecordOffset = kNoLightRecord;
        if (needsLights)
        {
            const int* lightIndices = nullptr;
            int lightCount = 0;
            GetObjectLights(m_Culling, *entry.visibleRenderer, lightIndices, lightCount);
            params.lightmapped = lightmapped;
            params.vertexMode = vertexMode;
            params.noAdditionalPass = !vertexMode && !sub.hasForwardAdd;
            // The object keeps an offset, not a pointer, because later records are appended to the
            // same buffer and may move it. The pointer taken below is used only within this turn
            // of the loop, before the next append.
            data.lightRecordOffset = static_cast<int>(ComputeForwardLights(m_Storage.lightBuffer, lightIndices,
                                                                           lightCount, m_Culling.visibleLights,
                                                                           *entry.visibleRenderer, params));
            record = &GetForwardLightsRecord(m_Storage.lightBuffer, data.lightRecordOffset);
        }
        if (m_ShadowsOn)
            CollectShadowReceiver(position, sub, vertexMode, record, shadowDistance);

        selection.lightmapped = lightmapped;
        selection.vertexMode = vertexMode;
        // Additive passes count as usable only with at least one pixel light, so an object without
        // one gets no items that would draw nothing.
        selection.hasAdditionalLights = record != nullptr && record->pixelLightCount != 0;
        AppendUsablePassItems(m_Storage, position, sub, selection);
    }
    // Sorting waits until all objects have added their items. It brings equal states next to each
    // other for DrawItem, which compares an item only with the last one set up.
    SortRenderPassItems(m_Storage.items.data(), m_Storage.items.size(), m_Entries.data(),
                        m_Settings.opaque ? kSortForwardOpaque : kSortForwardTransparent, kForwardFirstPassBit,
                        m_Storage.sortKeys);
}

void ForwardLoop::Render()
{
    RenderShadowMaps();
    GfxDevice& device = GetGfxDevice();
    // Read after the shadow maps, when the camera's target has been set up again, so the saved
    // rectangle belongs to that target and not to a map.
    m_SavedScissorEnabled = device.IsScissorEnabled();
    int scissor[4];
    device.GetScissorRect(scissor);
    m_SavedScissor = RectInt{scissor[0], scissor[1], scissor[2], scissor[3]};
    RenderLoopDrawing drawing(m_Loop, m_Settings, m_Culling);
    BatchRenderer& batch = drawing.GetBatch();
    ForwardDrawState previous;
    // Carried from item to item: one drawn without setup uses the channels of the last pass that
    // was set.
    const ChannelAssigns* channels = nullptr;
    for (const RenderPassItem& item : m_Storage.items)
    {
        drawing.BeforeEntry(m_Entries[item.entryIndex].renderQueue);
        DrawItem(item, previous, channels, batch);
    }
    // The batch may still hold draws that read the shadow maps, so it is emptied before the
    // keywords, the scissor and the maps are given up.
    batch.Flush();
    ForwardSetNoShadowKeywords();
    SetOrDisableLightScissor(m_SavedScissorEnabled, m_SavedScissor, device);
    ReleaseShadowMaps();
    drawing.DrawRemainingRenderables();
    drawing.EndWrites();
}

void ForwardLoop::DrawItem(const RenderPassItem& item, ForwardDrawState& previous, const ChannelAssigns*& channels,
                           BatchRenderer& batch)
{
    GfxDevice& device = GetGfxDevice();
    const RenderQueueEntry& entry = m_Entries[item.entryIndex];
    const ForwardObjectData& data = m_Storage.objects[item.entryIndex];
    const VisibleRenderer& visible = *entry.visibleRenderer;
    RendererSceneClient& renderer = *visible.renderer;
    const int lightMode = ForwardPassLightMode(item.passKey);
    // The low 8 bits of the key hold the pass index, so a key ending in 0x03 means pass 3 and 255
    // is the highest index that fits.
    const int passIndex = static_cast<int>(item.passKey & 0xFF);
    const bool staticBatched = entry.staticBatchIndex != 0;
    // Only subshaders with a lit pass have records, and only their lit passes read them.
    const bool lit = LightModeReadsObjectLights(lightMode) && data.lightRecordOffset != kNoLightRecord;
    // The cases below read the record without testing it, so a lit pass whose object has none ends
    // here.
    if (LightModeReadsObjectLights(lightMode) && !lit)
        return;
    const ForwardLightsRecord* record =
        lit ? &GetForwardLightsRecord(m_Storage.lightBuffer, data.lightRecordOffset) : nullptr;

    ForwardDrawState state;
    state.common = MakeLoopDrawState(entry, data, passIndex);
    state.lightMode = lightMode;
    state.lights = record;
    const bool receives = m_ShadowsExist && renderer.GetRenderReceiveShadows() &&
                          ForwardInShadowRange(m_Culling, visible.transformInfo.worldAABB);
    state.receiveShadows = receives ? 1 : 0;

    // Additive passes change lights, scissor and pass for each light, so they never rely on the
    // previous setup. They also leave their mode in the previous state, which makes the next item
    // of another mode set up again.
    const bool setup = lightMode == Tintora::kLightModeForwardAdd || !SameDrawState(state, previous);
    if (setup)
    {
        // Draws still waiting were collected under the old state and have to go out before any of
        // it changes.
        batch.Flush();
        previous = state;
    }
    else if (!staticBatched &&
             (m_Settings.restrictBatching || (item.passKey & kForwardSeveralPassesBit) != 0 ||
              (m_MainShadowLight != nullptr && renderer.GetRenderCastShadows())))
    {
        // The state is equal, so no setup follows, but the object starts a batch of its own. This
        // holds where batching is restricted, where the object has several passes, or where it
        // casts shadows while the main light has a map. Statically batched objects are exempt.
        batch.Flush();
    }

    ApplyAmbient();
    SetObjectScaleAndLODFade(data.invScale, data.lodFade);
    renderer.ApplyRenderCustomProperties(*entry.material, entry.shader, data.subShaderIndex);

    switch (lightMode)
    {
    case Tintora::kLightModeForwardAdd:
        // Draws at once and resets its own keywords and scissor, so nothing is added to the batch.
        // The flush above has already sent what came before.
        DrawAdditionalLights(entry, data, *record, passIndex, receives);
        return;
    case Tintora::kLightModeVertex:
    case Tintora::kLightModeVertexLM:
    case Tintora::kLightModeVertexLMRGBM:
        if (setup)
        {
            // The object's own matrix travels with it into the batch, so the shared setup leaves
            // the device at identity.
            device.SetWorldMatrix(Matrix4x4f::identity);
            SetupLoopRendererLightmap(entry.lightmapIndex, state.common.lightmapTilingOffset, true);
            SetupVertexLightList(record->vertexLightCount, record->GetVertexLights());
        }
        break;
    case Tintora::kLightModeForwardBase:
        if (setup)
        {
            device.SetWorldMatrix(Matrix4x4f::identity);
            SetupForwardBaseLights(*record);
            SetupLoopRendererLightmap(entry.lightmapIndex, state.common.lightmapTilingOffset, false);
            // The map belongs to one light only. An object lit mainly by another shadowed light
            // draws its base pass unshadowed.
            if (receives && record->mainLight != nullptr && record->mainLight == m_MainShadowLight)
                SetupShadowReceiver(m_Loop, *m_MainShadowLight, m_MainShadowMap, m_DualLightmaps);
        }
        break;
    case Tintora::kLightModeAlways:
        if (setup)
        {
            // Clears the lights and the ambient coefficients, so the pass does not see those of
            // the object drawn before.
            device.DisableLights(0);
            const float zeros[kSHCoefficientCount] = {};
            SetSHShaderConstants(zeros, device.GetBuiltinParamValues());
            SetupLoopRendererLightmap(entry.lightmapIndex, state.common.lightmapTilingOffset, false);
        }
        break;
    default:
        return;
    }
    // Comes after the lights, the lightmap and the shadow receiver, because the keywords they set
    // choose the variant of the pass.
    if (setup)
        channels = entry.material->SetPassWithShader(passIndex, entry.shader, data.subShaderIndex);
    // Null means the pass could not be set. The null is kept, so following items of equal state
    // are left out as well.
    if (channels != nullptr)
        batch.Add(renderer, entry.subsetIndex, channels, visible.transformInfo.worldMatrix,
                  visible.transformInfo.transformType);
    // The pass has been set with its keywords by now. Turning them off here keeps them out of the
    // next pass.
    if (lightMode == Tintora::kLightModeForwardBase)
        ForwardSetNoShadowKeywords();
}

// Draws the object once for each of its pixel lights. The main light is not drawn here; it belongs
// to the base pass.
void ForwardLoop::DrawAdditionalLights(const RenderQueueEntry& entry, const ForwardObjectData& data,
                                       const ForwardLightsRecord& record, int passIndex, bool receivesShadows)
{
    GfxDevice& device = GetGfxDevice();
    const VisibleRenderer& visible = *entry.visibleRenderer;
    const VisibleLight* const* lights = record.GetLights();
    for (int j = 0; j < record.pixelLightCount; ++j)
    {
        const VisibleLight& light = *lights[j];
        if (light.light == nullptr)
            continue;
        // Only the last light is faded: of three lights, the first two use 1 and the third the
        // record's fade.
        const float fade = j == record.pixelLightCount - 1 ? record.lastPixelLightFade : 1.0f;
        SetupLightForPass(*light.light, fade);
        const bool local = light.type == kLightTypeSpot || light.type == kLightTypePoint;
        // Spot and point lights touch only part of the screen, so the draw is cut to their
        // rectangle.
        if (local)
            SetLightScissorRect(light.screenRect, m_Loop.GetRenderRect(), false, device);
        bool shadowed = false;
        if (receivesShadows && light.shadowLightEntry != nullptr)
        {
            // Inside this block the name means the light's shadow record, not the light record
            // passed in. A light without a shadow record, or without a map, is drawn unshadowed.
            const ShadowedLightRecord* record = FindShadowedLight(&light);
            if (record != nullptr && record->map.shadowMap != nullptr)
            {
                SetupShadowReceiver(m_Loop, light, record->map, false);
                shadowed = true;
            }
        }
        // Each light draws directly: the additive passes never batch.
        if (const ChannelAssigns* channels = entry.material->SetPassWithShader(passIndex, entry.shader,
                                                                               data.subShaderIndex))
        {
            // The batch is not involved here, so the object's matrix has to be set on the device
            // directly.
            device.SetWorldMatrixAndType(visible.transformInfo.worldMatrix, visible.transformInfo.transformType);
            visible.renderer->RenderSubset(entry.subsetIndex, *channels);
        }
        if (shadowed)
            ForwardSetNoShadowKeywords();
        // Undone for each light: a directional light coming next sets no rectangle and would be
        // cut to this one.
        if (local)
            SetOrDisableLightScissor(m_SavedScissorEnabled, m_SavedScissor, device);
    }
}
} // namespace

bool IsForwardPassUsable(int lightMode, unsigned requiredOptions, unsigned availableOptions, bool lightmapped,
                         bool rgbmLightmaps, bool vertexMode, bool hasAdditionalLights)
{
    // Every required option has to be available. Required 101 with available 001 leaves 100, so
    // the pass is refused.
    if ((requiredOptions & ~availableOptions) != 0)
        return false;
    switch (lightMode)
    {
    case Tintora::kLightModeAlways:
        return true;
    case Tintora::kLightModeVertex:
        // In vertex mode exactly one of this and the next two modes fits an object: not
        // lightmapped, lightmapped without RGBM, or lightmapped with it. Outside vertex mode none
        // of them does.
        return vertexMode && !lightmapped;
    case Tintora::kLightModeVertexLM:
        return vertexMode && lightmapped && !rgbmLightmaps;
    case Tintora::kLightModeVertexLMRGBM:
        return vertexMode && lightmapped && rgbmLightmaps;
    case Tintora::kLightModeForwardBase:
        return !vertexMode;
    case Tintora::kLightModeForwardAdd:
        return !vertexMode && hasAdditionalLights;
    default:
        return false;
    }
}

void SetObjectScaleAndLODFade(float invScale, float lodFade)
{
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(invScale);
    // The shader finds the fade in z and the inverse scale in w; x and y are unused zeros.
    device.GetBuiltinParamValues().SetInstanceVectorParam(Vector4f(0.0f, 0.0f, lodFade, invScale));
    // An exact comparison, as the constant is a marker and not a measured fade. Any other value
    // turns the keyword on, and the other branch has to turn it off again for the next object.
    if (lodFade == kNoLODFade)
        GlobalShaderKeywords().Disable(LODFadeKeyword());
    else
        GlobalShaderKeywords().Enable(LODFadeKeyword());
}

ColorRGBAf RenderLoopAmbient(bool linear)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    // Without settings the ambient is black with zero alpha.
    ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    if (linear)
    {
        // Only the colour is converted; alpha is not a gamma value and stays as it is.
        ambient.r = GammaToLinearSpace(ambient.r);
        ambient.g = GammaToLinearSpace(ambient.g);
        ambient.b = GammaToLinearSpace(ambient.b);
    }
    return ambient;
}

bool RenderLoopWritesSRGB(const RenderLoop& loop, bool linear)
{
    if (!linear)
        return false;
    const RenderTexture* target = loop.GetCamera().GetCurrentTargetTexture();
    // With no target texture the camera draws to the screen, which counts as sRGB in linear
    // rendering.
    return target == nullptr || target->GetSRGBReadWrite();
}

Vector4f RenderLoopLightmapTilingOffset(const RendererSceneClient& renderer)
{
    // A statically batched renderer has its tiling in its vertices.
    return renderer.GetStaticBatchIndex() != 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f)
                                               : renderer.GetRenderLightmapTilingOffset();
}

// Finds the object's lights through its position in the visible list, so the argument has to be an
// element of that very vector and not a copy. Whatever does not fit gives null and a count of 0,
// which callers take as no lights.
void GetObjectLights(const CullingOutput& culling, const VisibleRenderer& visible, const int*& indices, int& count)
{
    indices = nullptr;
    count = 0;
    const size_t index = static_cast<size_t>(&visible - culling.visibleRenderers.data());
    if (index >= culling.visibleRenderers.size() || index + 1 >= culling.objectLightOffsets.size())
        return;
    // Each object's lights run from its own offset to the next object's, so the list of offsets is
    // one longer than the objects. With offsets 0, 2, 5 the second object starts at 2, ends before
    // 5 and has 3 lights.
    const int first = culling.objectLightOffsets[index];
    const int end = culling.objectLightOffsets[index + 1];
    if (first < 0 || end < first || static_cast<size_t>(end) > culling.objectLightIndices.size())
        return;
    indices = culling.objectLightIndices.data() + first;
    count = end - first;
}

void RunForwardLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings)
{
    RunLoopOverRange<ForwardLoop>(loop, entries, settings);
}
