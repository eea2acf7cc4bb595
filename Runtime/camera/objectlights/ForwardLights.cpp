/*
 * Ranks the lights that reach an object and packs the choice into a byte buffer, as a header with
 * a list of light pointers right behind it. Each entry point scores and sorts first. Outside
 * vertex mode the forward one then shares the sorted run out between main, pixel, vertex and
 * harmonics lighting, and fades lights at the borders so that a change of rank shows less
 * abruptly. Records are found again by offset, because growing the buffer may move it. Their
 * pointers lead into the caller's light list, which must stay in place while they are read.
 */
#include "Runtime/camera/objectlights/ForwardLights.h"

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/visiblelights/LightAccess.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float kBiasImportant = 1000.0f;
// Scores this far apart belong to different render modes: no blending across.
constexpr float kBlendGap = 1000.0f;

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// How strongly a light is weighted against its neighbours in the sorted run.
float NeighbourFade(const LightScore* scores, int position)
{
    // The weight falls to 0 as the light's score nears the next one's, where the two would trade
    // places. Scores 0.9, 0.5, 0.1 give 0.4 / 0.801, about 0.5. The 0.001 keeps the divisor above
    // zero when all three are equal. Both neighbours are read, so position must be neither the
    // first nor the last.
    const float below = scores[position + 1].score;
    return Clamp01((scores[position].score - below) / (scores[position - 1].score - below + 0.001f));
}

bool BlendsWithNeighbours(const LightScore* scores, int position)
{
    return scores[position - 1].score - scores[position + 1].score < kBlendGap;
}

// A negative count asks for the device's own limit, which is clamped as well: a device reporting
// 16 still yields 8.
int ClampVertexLightCount(int maxVertexLights)
{
    if (maxVertexLights < 0)
        maxVertexLights = GetGraphicsCaps().gles.maxLights;
    return std::min(std::max(maxVertexLights, 0), static_cast<int>(kMaxSupportedVertexLights));
}

// The new bytes are uninitialised, so the caller has to write every header field and every
// pointer. The returned reference holds only until the buffer next grows; offset is what may be
// kept. With 8-byte pointers the header takes 136 bytes, so a record with three lights takes 160.
ForwardLightsRecord& AppendRecord(ForwardLightsBuffer& buffer, size_t& offset, int lightCount)
{
    offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(ForwardLightsRecord) + sizeof(VisibleLight*) * lightCount);
    return *reinterpret_cast<ForwardLightsRecord*>(buffer.data() + offset);
}

// Header of a vertex-mode record, which carries no harmonics and no main light; the caller sets
// the vertex count afterwards.
void InitRecordHeader(ForwardLightsRecord& record)
{
    std::memset(record.sh, 0, sizeof(record.sh));
    record.mainLight = nullptr;
    record.pixelLightCount = 0;
    record.vertexLightCount = 0;
    record.lastPixelLightFade = 1.0f;
    record.lastVertexLightFade = 1.0f;
}
} // namespace

float LightRenderModeBias(int renderMode)
{
    switch (renderMode)
    {
    case kLightRenderImportant:
        return kBiasImportant;
    case kLightRenderNotImportant:
        return -kBiasImportant;
    default:
        return 0.0f;
    }
}

void ScoreAndSortObjectLights(LightScore* outScores, const int* lightIndices, int count,
                              const VisibleLightList& lights, const Vector3f& objectCenter)
{
    for (int i = 0; i < count; ++i)
    {
        const int index = lightIndices[i];
        const VisibleLight& visible = lights.lights[static_cast<size_t>(index)];
        const Light& light = *visible.light;
        float score = LightBrightness(light);
        if (visible.type == kLightDirectional)
        {
            // Lifts a shadowed directional light above brighter unshadowed ones: brightness 0.5
            // scores 8 against 1. The main light is picked in score order, so this favours the one
            // with shadows.
            if (LightHasShadows(light))
                score *= 16.0f;
        }
        else
        {
            score *= light.AttenuationForSquaredDistance(SqrMagnitude(objectCenter - light.GetWorldPosition()));
        }
        // The index stored is the light's place in the visible light list, not its place in
        // lightIndices, so it stays usable after the sort.
        outScores[i].index = index;
        outScores[i].score = score + LightRenderModeBias(visible.renderMode);
    }
    std::sort(outScores, outScores + count, [](const LightScore& a, const LightScore& b) { return a.score > b.score; });
}

// Adds to what sh already holds, so the caller must have initialised it. The second-order terms
// grow with the square of n, hence the need for a unit vector. For n = (0, 0, 1) only coefficients
// 0, 2 and 6 are touched, with about 0.282, 0.489 and 0.631.
void AddDirectionalSH(const Vector3f& n, const ColorRGBAf& color, float* sh)
{
    const float basis[9] = {
        0.2820948f,
        -0.4886025f * n.y,
        0.4886025f * n.z,
        -0.4886025f * n.x,
        1.0925484f * n.x * n.y,
        -1.0925484f * n.y * n.z,
        0.9461747f * (n.z * n.z - 1.0f / 3.0f),
        -1.0925484f * n.x * n.z,
        0.5462742f * (n.x * n.x - n.y * n.y),
    };
    for (int k = 0; k < 9; ++k)
    {
        sh[3 * k + 0] += basis[k] * color.r;
        sh[3 * k + 1] += basis[k] * color.g;
        sh[3 * k + 2] += basis[k] * color.b;
    }
}

void AddLightToSH(const VisibleRenderer& renderer, const Light& light, float* sh, float weight)
{
    const Vector3f center = renderer.transformInfo.worldAABB.GetCenter();
    Vector3f direction;
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
    {
        // The harmonics take the direction towards the light, the reverse of the way it shines.
        direction = -light.GetForwardDirection();
    }
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float distanceSquared = SqrMagnitude(toLight);
        const float length = std::sqrt(distanceSquared);
        // A light at the object's centre has no usable direction; zero avoids a division by almost
        // nothing.
        direction = length > 1e-5f ? toLight / length : Vector3f::zero;

        // A light inside a big object lights it as if it stood at its surface.
        const float invScale = renderer.transformInfo.invScale;
        const float scale = invScale != 0.0f ? 1.0f / invScale : 1.0f;
        const float extent = Magnitude(renderer.transformInfo.localAABB.GetExtent()) * scale;
        const float extentSquared = extent * extent;
        const float range = light.GetRange();
        const float rangeSquared = range * range;
        // An object that outgrows the light's range is dimmed further: range 5 against extent 10
        // leaves 25 / 100, a quarter of the intensity.
        if (extentSquared > rangeSquared)
            intensity *= rangeSquared / extentSquared;
        intensity *= light.AttenuationForSquaredDistance(std::max(distanceSquared, extentSquared));
    }
    const ColorRGBAf color = LightShaderColor(light);
    const float k = intensity * 2.0f * weight * kSHLightScale;
    AddDirectionalSH(direction, ColorRGBAf(color.r * k, color.g * k, color.b * k, 0.0f), sh);
}

size_t ComputeForwardLights(ForwardLightsBuffer& buffer, const int* lightIndices, int count,
                            const VisibleLightList& lights, const VisibleRenderer& renderer,
                            const ForwardLightsParams& params)
{
    RendererSceneClient& client = *renderer.renderer;
    const int layer = client.GetSceneLayer();
    // Shifting by 32 or more, or by a negative count, is undefined; such a layer gets an empty
    // mask and so cannot match the main light's culling mask below.
    const UInt32 layerBit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    LightProbes* probes = GetLightProbes();
    const bool usesProbes = client.GetSceneRendererType() != kSceneRendererMeshIntermediate &&
                            client.GetSceneUseLightProbes() && probes != nullptr && probes->GetCellCount() > 0;

    // Near misses (the off-screen flag) never light an object in forward.
    // Culling puts the lights it demoted for want of a screen rectangle among
    // them, although they still light it per vertex or through the
    // harmonics, so the flag decides and not the place in the list.
    int considered = count;
    // Declared outside the branch because lightIndices points into it until the lights have been
    // scored.
    dynamic_array<int> onScreenIndices(kMemTempAlloc);
    if (!params.vertexMode)
    {
        onScreenIndices.resize_uninitialized(static_cast<size_t>(count));
        considered = 0;
        for (int i = 0; i < count; ++i)
            if (!lights.lights[static_cast<size_t>(lightIndices[i])].offScreen)
                onScreenIndices[static_cast<size_t>(considered++)] = lightIndices[i];
        lightIndices = onScreenIndices.data();
    }
    dynamic_array<LightScore> scores(static_cast<size_t>(considered), kMemTempAlloc);
    ScoreAndSortObjectLights(scores.data(), lightIndices, considered, lights,
                             renderer.transformInfo.worldAABB.GetCenter());

    size_t offset = 0;
    if (params.vertexMode)
    {
        // Vertex mode ends here with the best n lights, near misses included; ambient, probes and
        // fades are not worked out for it.
        const int n = std::min(ClampVertexLightCount(params.maxVertexLights), considered);
        ForwardLightsRecord& record = AppendRecord(buffer, offset, n);
        InitRecordHeader(record);
        record.vertexLightCount = n;
        const VisibleLight** list = reinterpret_cast<const VisibleLight**>(&record + 1);
        for (int i = 0; i < n; ++i)
            list[i] = &lights.lights[static_cast<size_t>(scores[static_cast<size_t>(i)].index)];
        return offset;
    }

    float sh[kSHCoefficientCount] = {};
    const VisibleLight* mainLight = nullptr;
    if (lights.hasMainLight && !lights.lights.empty() && lights.lights[0].light != nullptr)
    {
        const VisibleLight& candidate = lights.lights[0];
        // This light comes straight from the front of the list and not from the object's own
        // indices, so the layer has to be tested here.
        if ((candidate.cullingMask & layerBit) != 0 && !candidate.hasCookie &&
            !(usesProbes && !params.dualLightmaps && candidate.lightmappingMode == kLightmappingAuto))
            mainLight = &candidate;
    }

    // Ambient has no direction and goes into the constant coefficient alone. The scale cancels the
    // constant basis value: 0.5 is stored as 1.772, and 1.772 * 0.2820948 is 0.5 again.
    sh[0] = params.ambient.r * kSHAmbientScale;
    sh[1] = params.ambient.g * kSHAmbientScale;
    sh[2] = params.ambient.b * kSHAmbientScale;

    dynamic_array<const VisibleLight*> pixelLights(static_cast<size_t>(considered), kMemTempAlloc);
    // One more than the forward limit: the blended pixel light may push one out.
    const VisibleLight* vertexLights[kMaxForwardVertexLights + 1];
    int pixelCount = 0;
    int vertexCount = 0;
    int lastAutoPixel = -1;
    for (int j = 0; j < considered; ++j)
    {
        const VisibleLight& visible = lights.lights[static_cast<size_t>(scores[static_cast<size_t>(j)].index)];
        // Such a light is neither skipped as the main light nor promoted to it in this loop; it
        // competes for a pixel pass like the others.
        const bool realtimeOnLightmapped = params.lightmapped && visible.lightmappingMode == kLightmappingRealtimeOnly;
        // The main light is drawn by the base pass; only it is skipped here,
        // whichever light took that role.
        if (&visible == mainLight && !realtimeOnLightmapped)
            continue;
        // With no main light from the front of the list, the first suitable directional light
        // takes the role; as the run is sorted, that is the highest-scoring one.
        if (mainLight == nullptr && visible.type == kLightDirectional &&
            visible.renderMode != kLightRenderNotImportant && !visible.hasCookie && !realtimeOnLightmapped)
        {
            mainLight = &visible;
            continue;
        }
        // Important lights ignore the pixel limit but count towards it: with a limit of 2, two
        // important lights leave no place for an auto one.
        const bool pixel = (visible.renderMode == kLightRenderImportant ||
                            (visible.renderMode == kLightRenderAuto && pixelCount < params.pixelLightCount)) &&
                           !params.noAdditionalPass;
        if (pixel)
        {
            pixelLights[static_cast<size_t>(pixelCount++)] = &visible;
            // Set only when an auto light takes the very last place. If an important light fills
            // it, the index stays -1 and no pixel light fades.
            if (visible.renderMode == kLightRenderAuto && pixelCount == params.pixelLightCount)
                lastAutoPixel = j;
        }
        else if (!params.lightmapped)
        {
            // Directional lights skip the vertex list, and so does whatever comes after four
            // vertex lights. A lightmapped object never gets here: its leftover lights are
            // dropped.
            if (visible.type == kLightDirectional || vertexCount > 3)
                AddLightToSH(renderer, *visible.light, sh, 1.0f);
            else
                vertexLights[vertexCount++] = &visible;
        }
    }

    float lastPixelFade = 1.0f;
    const int vertexCountBeforeBlend = vertexCount;
    bool cutBack = false;
    // The fade compares the light with both neighbours, so one at either end of the run keeps full
    // weight.
    if (lastAutoPixel >= 1 && lastAutoPixel != considered - 1 && BlendsWithNeighbours(scores.data(), lastAutoPixel))
    {
        lastPixelFade = NeighbourFade(scores.data(), lastAutoPixel);
        if (!params.lightmapped)
        {
            // The fading pixel light fades in as much on the tier below.
            const int index = scores[static_cast<size_t>(lastAutoPixel)].index;
            const VisibleLight& visible = lights.lights[static_cast<size_t>(index)];
            if (visible.type == kLightDirectional)
            {
                AddLightToSH(renderer, *visible.light, sh, 1.0f - lastPixelFade);
            }
            else
            {
                // The fading light goes in front of the lower-ranked vertex lights. With four
                // already there, the last moves into the spare fifth slot and is then cut off by
                // the count.
                for (int i = vertexCount; i > 0; --i)
                    vertexLights[i] = vertexLights[i - 1];
                vertexLights[0] = &visible;
                if (++vertexCount > kMaxForwardVertexLights)
                {
                    vertexCount = kMaxForwardVertexLights;
                    cutBack = true;
                }
            }
        }
    }

    float lastVertexFade = 1.0f;
    if (vertexCount >= 1)
    {
        const int p = pixelCount + vertexCountBeforeBlend - 1 - (cutBack ? 1 : 0);
        // Without a scored light on each side there is nothing to blend against, and the weight
        // stays 1.
        if (p >= 1 && p < considered - 1 && BlendsWithNeighbours(scores.data(), p))
            lastVertexFade = NeighbourFade(scores.data(), p);
    }

    if (usesProbes)
    {
        const Vector3f position = client.GetSceneLightProbeAnchorPosition(renderer.transformInfo.worldAABB.GetCenter());
        float probe[kSHCoefficientCount];
        float weights[4];
        float t = 0.0f;
        int cell = -1;
        probes->GetInterpolatedLightProbe(position, client.GetSceneLightProbeSearchHint(), probe, cell, weights, t);
        // Probe values are added one to one, so they have to share the layout of sh, three colour
        // channels per coefficient.
        for (int i = 0; i < kSHCoefficientCount; ++i)
            sh[i] += probe[i];
    }

    // Appended only now because the record's size depends on the final counts, which the blend
    // above can still change.
    ForwardLightsRecord& record = AppendRecord(buffer, offset, pixelCount + vertexCount);
    std::memcpy(record.sh, sh, sizeof(sh));
    record.mainLight = mainLight;
    record.pixelLightCount = pixelCount;
    record.vertexLightCount = vertexCount;
    record.lastPixelLightFade = lastPixelFade;
    record.lastVertexLightFade = lastVertexFade;
    const VisibleLight** list = reinterpret_cast<const VisibleLight**>(&record + 1);
    for (int i = 0; i < pixelCount; ++i)
        list[i] = pixelLights[static_cast<size_t>(i)];
    // Vertex lights start right after the pixel lights, where GetVertexLights looks for them.
    for (int i = 0; i < vertexCount; ++i)
        list[pixelCount + i] = vertexLights[i];
    return offset;
}

size_t ComputeVertexLitLights(ForwardLightsBuffer& buffer, const int* lightIndices, int count,
                              const VisibleLightList& lights, const VisibleRenderer& renderer,
                              int maxVertexLights)
{
    dynamic_array<LightScore> scores(static_cast<size_t>(count), kMemTempAlloc);
    ScoreAndSortObjectLights(scores.data(), lightIndices, count, lights, renderer.transformInfo.worldAABB.GetCenter());
    const int n = std::min(ClampVertexLightCount(maxVertexLights), count);
    // Taken before the resize, since the old end of the buffer is where the new list begins. The
    // aligned header takes 8 bytes, so three 8-byte pointers make 32 in all.
    const size_t offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(VertexLitLightList) + sizeof(VisibleLight*) * n);
    VertexLitLightList& list = *reinterpret_cast<VertexLitLightList*>(buffer.data() + offset);
    list.lightCount = n;
    const VisibleLight** out = reinterpret_cast<const VisibleLight**>(&list + 1);
    for (int i = 0; i < n; ++i)
        out[i] = &lights.lights[static_cast<size_t>(scores[static_cast<size_t>(i)].index)];
    return offset;
}
