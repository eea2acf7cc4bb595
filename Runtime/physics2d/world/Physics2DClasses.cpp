/*
 * Hands the 2D physics classes, one call per class, to the native class registry through
 * AddModuleNativeClass.
 */
#include "Runtime/physics2d/world/Physics2DClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/joints/DistanceJoint2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/SliderJoint2D.h"
#include "Runtime/physics2d/joints/SpringJoint2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"
#include "Runtime/physics2d/materials/PhysicsMaterial2D.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"

// Builds three arguments from one name: Collider2D gives ClassID(Collider2D),
// &RegisterClass_Collider2D and &Collider2D::RegisterClassInfo. A class listed below therefore
// needs all three to exist, and its header included above. The two functions are passed by
// address; the macro itself does not call them.
#define VELTO_ADD_PHYSICS2D_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

// Collider classes have to be known before a Physics2DManager is constructed, because its
// constructor collects the IDs of the classes derived from Collider2D once.
void RegisterPhysics2DClasses()
{
    VELTO_ADD_PHYSICS2D_CLASS(Physics2DSettings);
    VELTO_ADD_PHYSICS2D_CLASS(Rigidbody2D);
    VELTO_ADD_PHYSICS2D_CLASS(Collider2D);
    VELTO_ADD_PHYSICS2D_CLASS(CircleCollider2D);
    VELTO_ADD_PHYSICS2D_CLASS(PolygonCollider2D);
    VELTO_ADD_PHYSICS2D_CLASS(PolygonColliderBase2D);
    VELTO_ADD_PHYSICS2D_CLASS(BoxCollider2D);
    VELTO_ADD_PHYSICS2D_CLASS(EdgeCollider2D);
    VELTO_ADD_PHYSICS2D_CLASS(Joint2D);
    VELTO_ADD_PHYSICS2D_CLASS(AnchoredJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(SpringJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(DistanceJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(HingeJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(SliderJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(WheelJoint2D);
    VELTO_ADD_PHYSICS2D_CLASS(PhysicsMaterial2D);
}
