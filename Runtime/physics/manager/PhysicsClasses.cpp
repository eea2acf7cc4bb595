/*
 * Hands each 3D physics class to the object model as a triple: its class ID, its registration
 * function and its RegisterClassInfo. The calls run in the order written, with the general classes
 * Collider and Joint listed ahead of the specific colliders and joints.
 */
#include "Runtime/physics/manager/PhysicsClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/cloth/Cloth.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/colliders/RaycastCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/forces/ConstantForce.h"
#include "Runtime/physics/joints/CharacterJoint.h"
#include "Runtime/physics/joints/ConfigurableJoint.h"
#include "Runtime/physics/joints/FixedJoint.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/joints/Joint.h"
#include "Runtime/physics/joints/SpringJoint.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/wheels/WheelCollider.h"

// The class name is pasted onto RegisterClass_, so Joint yields &RegisterClass_Joint and
// &Joint::RegisterClassInfo. A class added to the list needs both functions under exactly those
// names, and its header included above, or the line does not compile.
#define VELTO_ADD_PHYSICS_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

void RegisterPhysicsClasses()
{
    VELTO_ADD_PHYSICS_CLASS(PhysicsManager);
    VELTO_ADD_PHYSICS_CLASS(PhysicMaterial);
    VELTO_ADD_PHYSICS_CLASS(Rigidbody);
    VELTO_ADD_PHYSICS_CLASS(ConstantForce);
    VELTO_ADD_PHYSICS_CLASS(Collider);
    VELTO_ADD_PHYSICS_CLASS(BoxCollider);
    VELTO_ADD_PHYSICS_CLASS(SphereCollider);
    VELTO_ADD_PHYSICS_CLASS(CapsuleCollider);
    VELTO_ADD_PHYSICS_CLASS(MeshCollider);
    VELTO_ADD_PHYSICS_CLASS(RaycastCollider);
    VELTO_ADD_PHYSICS_CLASS(CharacterController);
    VELTO_ADD_PHYSICS_CLASS(WheelCollider);
    // SpringJoint derives from Joint, so Joint stays ahead of it; a new class belongs after its
    // base in the same way.
    VELTO_ADD_PHYSICS_CLASS(Joint);
    VELTO_ADD_PHYSICS_CLASS(HingeJoint);
    VELTO_ADD_PHYSICS_CLASS(FixedJoint);
    VELTO_ADD_PHYSICS_CLASS(CharacterJoint);
    VELTO_ADD_PHYSICS_CLASS(SpringJoint);
    VELTO_ADD_PHYSICS_CLASS(ConfigurableJoint);
    VELTO_ADD_PHYSICS_CLASS(Cloth);
    VELTO_ADD_PHYSICS_CLASS(InteractiveCloth);
}
