// The internal calls of VeltoEngine.ParticleSystemRenderer: its drawing
// settings, read and written as they are (no wait for the particle jobs,
// which never read them), and its first mesh.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"

namespace
{
using PSR = ParticleSystemRenderer;

// The accessor is a template argument, so each instantiation is a separate plain function whose
// address can go into the call table, and a getter of another signature does not compile. When
// self does not resolve, the result is 0.0f and the failure is left to raise.
template <float (PSR::*Get)() const>
float GetFloat(ScriptingRaise& raise, MonoObject* self)
{
    const PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise);
    return renderer != nullptr ? (renderer->*Get)() : 0.0f;
}

// The counterpart of GetFloat. The value goes to the setter as it came, with no range check here,
// and nothing is written when self does not resolve.
template <void (PSR::*Set)(float)>
void SetFloat(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise))
        (renderer->*Set)(value);
}

// Written out because GetFloat takes only float accessors. The 0 returned for an unresolved self
// is a filler, not a mode that was read.
int GetRenderMode(ScriptingRaise& raise, MonoObject* self)
{
    const PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise);
    return renderer != nullptr ? renderer->GetRenderMode() : 0;
}

void SetRenderMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise))
        renderer->SetRenderMode(mode);
}

MonoObject* GetMesh(ScriptingRaise& raise, MonoObject* self)
{
    const PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise);
    // Slot 0 holds a reference, which Resolve turns into the object before its wrapper is fetched.
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetMeshSlot(0).Resolve()) : nullptr;
}

void SetMesh(ScriptingRaise& raise, MonoObject* self, MonoObject* mesh)
{
    if (PSR* renderer = ScriptingObjectToObjectOrThrow<PSR>(self, raise))
    {
        // The slot keeps a reference built from the wrapper's instance ID, not a pointer to the
        // mesh.
        renderer->SetMeshSlot(0, PPtr<Mesh>::FromInstanceID(GetInstanceIDFromScriptingWrapper(mesh)));
        // Comes after the slot is written, so that the caching sees the new mesh.
        renderer->CacheMeshes();
    }
}
} // namespace

// The name must be a string literal, because it is joined to the class prefix at compile time:
// "get_mesh" becomes "VeltoEngine.ParticleSystemRenderer::get_mesh". The body is a single macro
// argument, so it cannot contain a comma outside parentheses.
#define VELTO_PSR_ICALL(name, body) registrar("VeltoEngine.ParticleSystemRenderer::" name, InternalCall<body>())

void RegisterParticleSystemRendererInternalCalls(InternalCallRegistrar registrar)
{
    VELTO_PSR_ICALL("get_renderMode", &GetRenderMode);
    VELTO_PSR_ICALL("set_renderMode", &SetRenderMode);
    VELTO_PSR_ICALL("get_lengthScale", &GetFloat<&PSR::GetLengthScale>);
    VELTO_PSR_ICALL("set_lengthScale", &SetFloat<&PSR::SetLengthScale>);
    VELTO_PSR_ICALL("get_velocityScale", &GetFloat<&PSR::GetVelocityScale>);
    VELTO_PSR_ICALL("set_velocityScale", &SetFloat<&PSR::SetVelocityScale>);
    VELTO_PSR_ICALL("get_cameraVelocityScale", &GetFloat<&PSR::GetCameraVelocityScale>);
    VELTO_PSR_ICALL("set_cameraVelocityScale", &SetFloat<&PSR::SetCameraVelocityScale>);
    VELTO_PSR_ICALL("get_maxParticleSize", &GetFloat<&PSR::GetMaxParticleSize>);
    VELTO_PSR_ICALL("set_maxParticleSize", &SetFloat<&PSR::SetMaxParticleSize>);
    VELTO_PSR_ICALL("get_mesh", &GetMesh);
    VELTO_PSR_ICALL("set_mesh", &SetMesh);
}
