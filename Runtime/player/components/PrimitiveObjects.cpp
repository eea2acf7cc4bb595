/*
 * Builds a primitive from a row of a fixed table: the object model's services make the game object
 * with its components, then the installed hook, if there is one, receives it with the mesh file
 * name.
 */
#include "Runtime/player/components/PrimitiveObjects.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"

namespace
{
struct PrimitiveDescription
{
    const char* name;
    const char* colliderClass;
    const char* meshFileName;
};

// Indexed directly by PrimitiveObjectType, so the rows must stay in the order of the enumeration.
// Type 2, for example, gives "Cylinder" with a CapsuleCollider.
const PrimitiveDescription kPrimitives[kPrimitiveTypeCount] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"},
    {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
    {"Quad", "MeshCollider", "Quad.fbx"},
};

PrimitiveDressingHook g_DressingHook = nullptr;
} // namespace

GameObject* CreatePrimitive(int type)
{
    // Guards the table index: 0 to 5 pass, -1 and 6 give null.
    if (type < 0 || type >= kPrimitiveTypeCount)
        return nullptr;
    const PrimitiveDescription& primitive = kPrimitives[type];
    GameObject* gameObject = GetComponentServices().MakeGameObject(
        primitive.name, {"Transform", "MeshFilter", primitive.colliderClass, "MeshRenderer"});
    if (gameObject != nullptr && g_DressingHook != nullptr)
        g_DressingHook(*gameObject, primitive.meshFileName);
    return gameObject;
}

void SetPrimitiveDressingHook(PrimitiveDressingHook hook)
{
    g_DressingHook = hook;
}
