// The internal calls of VeltoEngine.Projector and VeltoEngine.Skybox: plain
// fields, and the material each draws with.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/components/ScriptComponentFields.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/shaders/material/Material.h"

namespace
{
int Projector_get_ignoreLayers(ScriptingRaise& raise, MonoObject* self)
{
    const Projector* projector = ScriptingObjectToObjectOrThrow<Projector>(self, raise);
    return projector != nullptr ? static_cast<int>(projector->m_IgnoreLayers.m_Bits) : 0;
}

void Projector_set_ignoreLayers(ScriptingRaise& raise, MonoObject* self, int layers)
{
    if (Projector* projector = ScriptingObjectToObjectOrThrow<Projector>(self, raise))
        projector->m_IgnoreLayers.m_Bits = static_cast<UInt32>(layers);
}

MonoObject* Projector_get_material(ScriptingRaise& raise, MonoObject* self)
{
    const Projector* projector = ScriptingObjectToObjectOrThrow<Projector>(self, raise);
    return projector != nullptr ? ObjectToScriptingObject(projector->m_Material.Resolve()) : nullptr;
}

void Projector_set_material(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    // Stored unresolved: the projector finds (or misses) it when it draws.
    if (Projector* projector = ScriptingObjectToObjectOrThrow<Projector>(self, raise))
        projector->m_Material = PPtr<Material>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material));
}

MonoObject* Skybox_get_material(ScriptingRaise& raise, MonoObject* self)
{
    const Skybox* skybox = ScriptingObjectToObjectOrThrow<Skybox>(self, raise);
    return skybox != nullptr ? ObjectToScriptingObject(skybox->GetMaterial()) : nullptr;
}

void Skybox_set_material(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    // A destroyed material, or an object of another class, leaves no sky.
    if (Skybox* skybox = ScriptingObjectToObjectOrThrow<Skybox>(self, raise))
        skybox->SetMaterial(ScriptingObjectToObject<Material>(material));
}
} // namespace

void RegisterProjectorInternalCalls(InternalCallRegistrar registrar)
{
    using P = Projector;
    registrar("VeltoEngine.Projector::get_nearClipPlane", InternalCall<&GetFloatField<P, &P::m_NearClipPlane>>());
    registrar("VeltoEngine.Projector::set_nearClipPlane", InternalCall<&SetFloatField<P, &P::m_NearClipPlane>>());
    registrar("VeltoEngine.Projector::get_farClipPlane", InternalCall<&GetFloatField<P, &P::m_FarClipPlane>>());
    registrar("VeltoEngine.Projector::set_farClipPlane", InternalCall<&SetFloatField<P, &P::m_FarClipPlane>>());
    registrar("VeltoEngine.Projector::get_fieldOfView", InternalCall<&GetFloatField<P, &P::m_FieldOfView>>());
    registrar("VeltoEngine.Projector::set_fieldOfView", InternalCall<&SetFloatField<P, &P::m_FieldOfView>>());
    registrar("VeltoEngine.Projector::get_aspectRatio", InternalCall<&GetFloatField<P, &P::m_AspectRatio>>());
    registrar("VeltoEngine.Projector::set_aspectRatio", InternalCall<&SetFloatField<P, &P::m_AspectRatio>>());
    registrar("VeltoEngine.Projector::get_orthographic", InternalCall<&GetBoolField<P, &P::m_Orthographic>>());
    registrar("VeltoEngine.Projector::set_orthographic", InternalCall<&SetBoolField<P, &P::m_Orthographic>>());
    registrar("VeltoEngine.Projector::get_orthographicSize", InternalCall<&GetFloatField<P, &P::m_OrthographicSize>>());
    registrar("VeltoEngine.Projector::set_orthographicSize", InternalCall<&SetFloatField<P, &P::m_OrthographicSize>>());
    registrar("VeltoEngine.Projector::get_ignoreLayers", InternalCall<&Projector_get_ignoreLayers>());
    registrar("VeltoEngine.Projector::set_ignoreLayers", InternalCall<&Projector_set_ignoreLayers>());
    registrar("VeltoEngine.Projector::get_material", InternalCall<&Projector_get_material>());
    registrar("VeltoEngine.Projector::set_material", InternalCall<&Projector_set_material>());
}

void RegisterSkyboxInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Skybox::get_material", InternalCall<&Skybox_get_material>());
    registrar("VeltoEngine.Skybox::set_material", InternalCall<&Skybox_set_material>());
}
