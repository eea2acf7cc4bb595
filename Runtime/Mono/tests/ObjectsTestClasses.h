#pragma once
// Engine component classes the object and search tests attach, standing in
// for modules this build lacks. Camera and Light have managed classes of
// their names; DerivedCamera derives from Camera without one of its own.
// The 3D physics classes are the module's own (the bindings link it).

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"

// A free class ID, below the limit and absent from the engine's table.
constexpr int ClassID_DerivedCamera = 218;

#define OBJECTS_TEST_COMPONENT(ThisClass, BaseClass)                                                                   \
    REGISTER_DERIVED_CLASS(ThisClass, BaseClass)                                                                       \
    ThisClass(MemoryLabel label, ObjectCreationMode mode) : BaseClass(label, mode) {}

#define OBJECTS_TEST_BEHAVIOUR(ThisClass, BaseClass)                                                                   \
    OBJECTS_TEST_COMPONENT(ThisClass, BaseClass)                                                                       \
    void JoinUpdateManager() override {}                                                                               \
    void LeaveUpdateManager() override {}

// In a namespace of their own, with the engine classes' names, class IDs and
// class strings: the programs link the real modules too, whose classes must
// not clash with these.
namespace objectstest
{
class Camera : public Behaviour { OBJECTS_TEST_BEHAVIOUR(Camera, Behaviour) };
class DerivedCamera : public Camera { OBJECTS_TEST_BEHAVIOUR(DerivedCamera, Camera) };
class Light : public Behaviour { OBJECTS_TEST_BEHAVIOUR(Light, Behaviour) };
class MeshFilter : public Component { OBJECTS_TEST_COMPONENT(MeshFilter, Component) };
class Renderer : public Component
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Renderer, Component)
    Renderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};
class MeshRenderer : public Renderer { OBJECTS_TEST_COMPONENT(MeshRenderer, Renderer) };
} // namespace objectstest
using namespace objectstest;

void RegisterObjectsTestClasses();
