/*
 * Hands the test component classes to the engine one by one, each with its class ID, register
 * function and class-info function, then registers the physics classes and lastly DerivedCamera.
 */
#include "Runtime/Mono/tests/ObjectsTestClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/manager/PhysicsClasses.h"

namespace objectstest
{
IMPLEMENT_CLASS(Camera)
IMPLEMENT_CLASS(DerivedCamera)
IMPLEMENT_CLASS(Light)
IMPLEMENT_CLASS(MeshFilter)
IMPLEMENT_CLASS(Renderer)
IMPLEMENT_CLASS(MeshRenderer)
} // namespace objectstest

// Name is pasted into RegisterClass_ and used as a qualifier, so it has to be a bare class name.
#define ADD_OBJECTS_TEST_CLASS(Name) AddModuleNativeClass(ClassID(Name), &RegisterClass_##Name, &Name::RegisterClassInfo)

void RegisterObjectsTestClasses()
{
    ADD_OBJECTS_TEST_CLASS(Camera);
    ADD_OBJECTS_TEST_CLASS(DerivedCamera);
    ADD_OBJECTS_TEST_CLASS(Light);
    ADD_OBJECTS_TEST_CLASS(MeshFilter);
    ADD_OBJECTS_TEST_CLASS(Renderer);
    ADD_OBJECTS_TEST_CLASS(MeshRenderer);
    RegisterPhysicsClasses();
    // Outside the engine's class table: registered here, not by the table's walk.
    RegisterClass_DerivedCamera();
}
