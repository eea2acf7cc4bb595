// The internal calls of VeltoEngine.ParticleRenderer, the legacy emitter's
// renderer: its mode and scales, and the texture tiles it animates through.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/bindings/particles/LegacyComponentFields.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"

namespace
{
using PR = ParticleRenderer;
using namespace legacy_fields;

// Reads the tile count straight from the animation settings, while the setter goes through the
// renderer's method. Writing the field directly would bypass whatever SetXTile does with the
// value.
int GetXTile(ScriptingRaise& raise, MonoObject* self)
{
    const PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise);
    return renderer != nullptr ? renderer->m_UVAnimation.xTile : 0;
}

void SetXTile(ScriptingRaise& raise, MonoObject* self, int tiles)
{
    if (PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise))
        renderer->SetXTile(tiles);
}

int GetYTile(ScriptingRaise& raise, MonoObject* self)
{
    const PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise);
    return renderer != nullptr ? renderer->m_UVAnimation.yTile : 0;
}

void SetYTile(ScriptingRaise& raise, MonoObject* self, int tiles)
{
    if (PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise))
        renderer->SetYTile(tiles);
}

// Same split as the tile counts: a direct read here, and a write through SetCycles.
float GetCycles(ScriptingRaise& raise, MonoObject* self)
{
    const PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise);
    return renderer != nullptr ? renderer->m_UVAnimation.cycles : 0.0f;
}

void SetCycles(ScriptingRaise& raise, MonoObject* self, float cycles)
{
    if (PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise))
        renderer->SetCycles(cycles);
}

// Gives the script a new managed array built from the renderer's rectangles, so edits to it take
// effect only when it is assigned back through SetUVTiles.
MonoArray* GetUVTiles(ScriptingRaise& raise, MonoObject* self)
{
    const PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (renderer == nullptr || classes == nullptr)
        return nullptr;
    const auto& rects = renderer->GetUVRects();
    // The element size passed is that of the engine's Rectf, so its layout has to stay equal to
    // the managed rectangle's.
    return CreateScriptingValueArray(classes->rect, rects.data(), rects.size(), sizeof(Rectf));
}

// A null array raises here, unlike the emitter's particle setter, where null clears. An empty
// array is accepted and reaches SetUVRects with a count of 0.
void SetUVTiles(ScriptingRaise& raise, MonoObject* self, MonoArray* tiles)
{
    PR* renderer = ScriptingObjectToObjectOrThrow<PR>(self, raise);
    if (renderer == nullptr || !CheckNonNullScriptingArgument(tiles, raise))
        return;
    UInt32 count = 0;
    const Rectf* rects = GetScriptingArrayValues<Rectf>(tiles, count);
    // Clamped before the cast, as an unsigned length above 2147483647 would become a negative int.
    renderer->SetUVRects(rects, static_cast<int>(std::min<UInt32>(count, INT32_MAX)));
}
} // namespace

#define VELTO_PR_ICALL(name, body) registrar("VeltoEngine.ParticleRenderer::" name, InternalCall<body>())
// Both directions use the unclamped templates, so the scales and the maximum particle size are
// stored exactly as the script gives them.
#define VELTO_PR_FLOAT(name, field)                                                                                    \
    VELTO_PR_ICALL("get_" name, (&GetValue<PR, float, &PR::field>));                                                   \
    VELTO_PR_ICALL("set_" name, (&SetValue<PR, float, &PR::field>))

// Fields without side effects on the renderer are bound through the templates; the tiles, cycles
// and rectangles use the functions above.
void RegisterParticleRendererInternalCalls(InternalCallRegistrar registrar)
{
    // The mode crosses as a plain int and is stored without a range check, so code reading
    // m_RenderMode can meet a value outside the known modes.
    VELTO_PR_ICALL("get_particleRenderMode", (&GetValue<PR, int, &PR::m_RenderMode>));
    VELTO_PR_ICALL("set_particleRenderMode", (&SetValue<PR, int, &PR::m_RenderMode>));
    VELTO_PR_FLOAT("lengthScale", m_LengthScale);
    VELTO_PR_FLOAT("velocityScale", m_VelocityScale);
    VELTO_PR_FLOAT("cameraVelocityScale", m_CameraVelocityScale);
    VELTO_PR_FLOAT("maxParticleSize", m_MaxParticleSize);
    VELTO_PR_ICALL("get_uvAnimationXTile", &GetXTile);
    VELTO_PR_ICALL("set_uvAnimationXTile", &SetXTile);
    VELTO_PR_ICALL("get_uvAnimationYTile", &GetYTile);
    VELTO_PR_ICALL("set_uvAnimationYTile", &SetYTile);
    VELTO_PR_ICALL("get_uvAnimationCycles", &GetCycles);
    VELTO_PR_ICALL("set_uvAnimationCycles", &SetCycles);
    VELTO_PR_ICALL("get_uvTiles", &GetUVTiles);
    VELTO_PR_ICALL("set_uvTiles", &SetUVTiles);
}
