// The internal calls of VeltoEngine.CharacterController, and the managed
// ControllerColliderHit a hit message carries.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/controller/ControllerManager.h"

#include <cstring>

using namespace componentbindings;

namespace
{
using C = CharacterController;

// Puts the arguments in the order the bindings below use. The result may be null, with the failure
// left to raise, so callers must test it before use.
CharacterController* SelfCharacterController(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<CharacterController>(self, raise);
}

// The motion comes by pointer and is read only once the controller has been found. Move's result
// is cast to the plain int handed to the script; an unresolved self gives 0.
int CharacterController_Move(ScriptingRaise& raise, MonoObject* self, const Vector3f* motion)
{
    CharacterController* controller = SelfCharacterController(self, raise);
    return controller != nullptr ? static_cast<int>(controller->Move(*motion)) : 0;
}

MonoBoolean CharacterController_SimpleMove(ScriptingRaise& raise, MonoObject* self, const Vector3f* speed)
{
    CharacterController* controller = SelfCharacterController(self, raise);
    // Groups as (controller != nullptr && SimpleMove) ? 1 : 0, so an unresolved self gives 0
    // without a move being tried.
    return controller != nullptr && controller->SimpleMove(*speed) ? 1 : 0;
}

int CharacterController_GetCollisionFlags(ScriptingRaise& raise, MonoObject* self)
{
    const CharacterController* controller = SelfCharacterController(self, raise);
    return controller != nullptr ? static_cast<int>(controller->GetCollisionFlags()) : 0;
}

// The ControllerColliderHit fields, read from the runtime once per loaded class.
struct ControllerHitLayout
{
    MonoClass* klass = nullptr;
    // The offsets start at -1, which stands for a field not found; 0 and above count as found.
    int controller = -1;
    int collider = -1;
    int point = -1;
    int normal = -1;
    int moveDirection = -1;
    int moveLength = -1;
    int push = -1;
    // One missing field makes the whole layout unusable, since CreateControllerColliderHit writes
    // through all seven offsets without testing them again.
    bool IsComplete() const
    {
        return controller >= 0 && collider >= 0 && point >= 0 && normal >= 0 && moveDirection >= 0 &&
               moveLength >= 0 && push >= 0;
    }
};

const ControllerHitLayout* GetControllerHitLayout()
{
    // Kept between calls, so the lookups by field name are not repeated for each hit.
    static ControllerHitLayout layout;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (klass == nullptr)
        return nullptr;
    // A different class address, as after the scripts are loaded anew, makes the offsets be read
    // again. The class is recorded even if a field turns out to be missing, so an incomplete
    // layout is not looked up again on the next hit; it just keeps giving null.
    if (layout.klass != klass)
    {
        // Starts from -1 everywhere, so no offset of the previous class is left behind.
        layout = ControllerHitLayout();
        layout.klass = klass;
        layout.controller = GetValueFieldOffset(klass, "m_Controller");
        layout.collider = GetValueFieldOffset(klass, "m_Collider");
        layout.point = GetValueFieldOffset(klass, "m_Point");
        layout.normal = GetValueFieldOffset(klass, "m_Normal");
        layout.moveDirection = GetValueFieldOffset(klass, "m_MoveDirection");
        layout.moveLength = GetValueFieldOffset(klass, "m_MoveLength");
        layout.push = GetValueFieldOffset(klass, "m_Push");
    }
    return layout.IsComplete() ? &layout : nullptr;
}

// Builds the managed argument for one controller hit. It gives null when the scripts lack the
// class or one of its fields, or when the object cannot be created; a null controller or collider
// in the record only leaves that reference null.
void* CreateControllerColliderHit(const ControllerHitRecord& record)
{
    const ControllerHitLayout* layout = GetControllerHitLayout();
    if (layout == nullptr)
        return nullptr;
    // Both wrappers first: making one may allocate, and wrappers stay where
    // they are (their objects pin them). The record is then filled with no
    // allocation between; the message hands it on at once.
    MonoObject* controller = record.controller != nullptr ? ObjectToScriptingObject(record.controller) : nullptr;
    MonoObject* collider = record.collider != nullptr ? ObjectToScriptingObject(record.collider) : nullptr;
    MonoObject* hit = NewScriptingObject(layout->klass);
    if (hit == nullptr)
        return nullptr;
    // The offsets count from the start of the object, header included, so they are added to the
    // object's address as they are.
    auto* bytes = reinterpret_cast<unsigned char*>(hit);
    // References go through StoreScriptingReference so that the garbage collector learns of them;
    // the vectors and the float hold no references and can be copied as bytes.
    StoreScriptingReference(bytes + layout->controller, controller);
    StoreScriptingReference(bytes + layout->collider, collider);
    std::memcpy(bytes + layout->point, &record.point, sizeof(Vector3f));
    std::memcpy(bytes + layout->normal, &record.normal, sizeof(Vector3f));
    std::memcpy(bytes + layout->moveDirection, &record.moveDirection, sizeof(Vector3f));
    std::memcpy(bytes + layout->moveLength, &record.moveLength, sizeof(float));
    // One byte is written, so the field is treated as a single-byte flag. It starts cleared for
    // each hit and is not taken from the record.
    bytes[layout->push] = 0;
    return hit;
}
} // namespace

void InstallControllerHitArgument(bool install)
{
    // The controllers reach the maker only through this hook, so the physics code needs no
    // knowledge of the managed class. Passing false takes the maker out again.
    GetControllerHooks().makeHitArgument = install ? &CreateControllerColliderHit : nullptr;
}

void RegisterCharacterControllerInternalCalls(InternalCallRegistrar registrar)
{
// Variadic because the preprocessor splits arguments at commas inside angle brackets:
// InternalCall<&Get<C, &C::GetRadius>>() arrives as two pieces, and __VA_ARGS__ joins them again
// with the comma. The name must be a literal, as it is pasted to the class prefix.
#define VELTO_CONTROLLER_ICALL(name, ...) registrar("VeltoEngine.CharacterController::" name, __VA_ARGS__)
    // Each name must match the managed method's declaration exactly, since the runtime finds
    // internal calls by this string.
    VELTO_CONTROLLER_ICALL("INTERNAL_CALL_SimpleMove", InternalCall<&CharacterController_SimpleMove>());
    VELTO_CONTROLLER_ICALL("INTERNAL_CALL_Move", InternalCall<&CharacterController_Move>());
    VELTO_CONTROLLER_ICALL("get_isGrounded", InternalCall<&Get<C, &C::IsGrounded>>());
    // Vectors cross by reference, through GetByRef and SetByRef and under names beginning with
    // INTERNAL, while numbers and flags cross by value.
    VELTO_CONTROLLER_ICALL("INTERNAL_get_velocity", InternalCall<&GetByRef<C, Vector3f, &C::GetVelocity>>());
    VELTO_CONTROLLER_ICALL("get_collisionFlags", InternalCall<&CharacterController_GetCollisionFlags>());
    VELTO_CONTROLLER_ICALL("get_radius", InternalCall<&Get<C, &C::GetRadius>>());
    VELTO_CONTROLLER_ICALL("set_radius", InternalCall<&Set<C, float, &C::SetRadius>>());
    VELTO_CONTROLLER_ICALL("get_height", InternalCall<&Get<C, &C::GetHeight>>());
    VELTO_CONTROLLER_ICALL("set_height", InternalCall<&Set<C, float, &C::SetHeight>>());
    VELTO_CONTROLLER_ICALL("INTERNAL_get_center", InternalCall<&GetByRef<C, Vector3f, &C::GetCenter>>());
    VELTO_CONTROLLER_ICALL("INTERNAL_set_center", InternalCall<&SetByRef<C, Vector3f, &C::SetCenter>>());
    VELTO_CONTROLLER_ICALL("get_slopeLimit", InternalCall<&Get<C, &C::GetSlopeLimit>>());
    VELTO_CONTROLLER_ICALL("set_slopeLimit", InternalCall<&Set<C, float, &C::SetSlopeLimit>>());
    VELTO_CONTROLLER_ICALL("get_stepOffset", InternalCall<&Get<C, &C::GetStepOffset>>());
    VELTO_CONTROLLER_ICALL("set_stepOffset", InternalCall<&Set<C, float, &C::SetStepOffset>>());
    VELTO_CONTROLLER_ICALL("get_detectCollisions", InternalCall<&Get<C, &C::GetDetectCollisions>>());
    // The flag is set through SetBool, whereas the float setters use Set with the value type
    // spelled out.
    VELTO_CONTROLLER_ICALL("set_detectCollisions", InternalCall<&SetBool<C, &C::SetDetectCollisions>>());
#undef VELTO_CONTROLLER_ICALL
}
