#pragma once
// Primitive game objects made from code (GameObject.CreatePrimitive): a
// sphere, capsule, cylinder, cube, plane or quad, each a game object named
// after its type with a mesh filter, a collider and a mesh renderer. Giving
// the mesh filter its built-in mesh and the renderer the shared default
// material is the graphics module's part, through the dressing hook. Main
// thread only.

class GameObject;

enum PrimitiveObjectType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};
constexpr int kPrimitiveTypeCount = 6;

/// The new game object; null for a type outside the enumeration. Components
/// this build cannot make are reported and left out.
GameObject* CreatePrimitive(int type);

/// Gives a new primitive its built-in mesh (by the mesh's file name, such as
/// "Cube.fbx") and the default material. Null (the default) leaves them unset.
using PrimitiveDressingHook = void (*)(GameObject& primitive, const char* meshFileName);
void SetPrimitiveDressingHook(PrimitiveDressingHook hook);
