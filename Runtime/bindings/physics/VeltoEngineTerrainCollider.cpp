// The internal calls of VeltoEngine.TerrainCollider.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/terrain/collider/TerrainCollider.h"

using namespace componentbindings;

namespace
{
MonoObject* TerrainCollider_get_terrainData(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainCollider* collider = ScriptingObjectToObjectOrThrow<TerrainCollider>(self, raise);
    TerrainData* data = collider != nullptr ? collider->GetTerrainData() : nullptr;
    return data != nullptr ? ObjectToScriptingObject(data) : nullptr;
}

void TerrainCollider_set_terrainData(ScriptingRaise& raise, MonoObject* self, MonoObject* data)
{
    if (TerrainCollider* collider = ScriptingObjectToObjectOrThrow<TerrainCollider>(self, raise))
        collider->SetTerrainData(PPtr<TerrainData>::FromInstanceID(GetInstanceIDFromScriptingWrapper(data)));
}
} // namespace

void RegisterTerrainColliderInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.TerrainCollider::get_terrainData", InternalCall<&TerrainCollider_get_terrainData>());
    registrar("VeltoEngine.TerrainCollider::set_terrainData", InternalCall<&TerrainCollider_set_terrainData>());
}
