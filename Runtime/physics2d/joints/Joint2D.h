#pragma once
// The common base of the 2D joints. A joint links the body of the
// Rigidbody2D on its own game object (body A) with the body of a connected
// Rigidbody2D, or with the world's static ground body when none is
// connected. It owns one Box2D joint while it is enabled and its game
// object is active, rebuilds it whenever a setting that shapes it changes,
// and destroys it when disabled, deactivated or when a body it uses goes.
//
// Box2D stops on a joint without two distinct bodies, so a joint whose own
// game object has no Rigidbody2D makes no joint and warns once.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

class Joint2D : public Behaviour
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Joint2D, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Joint2D(MemoryLabel label, ObjectCreationMode mode);
    ~Joint2D() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Builds the type's joint definition and ends in CreateJoint.
    virtual void Create() = 0;
    /// Destroys, then builds when enabled and active.
    void Recreate();
    /// keepReferenceAngle: a hinge or slider keeps its angle for the next build.
    virtual void Destroy(bool keepReferenceAngle);
    /// One of the two bodies changed its mass (springs recompute their stiffness).
    virtual void OnBodyMassChanged() {}

    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }
    /// Rebuilds, also when unchanged.
    void SetConnectedBody(PPtr<Rigidbody2D> body);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);

    b2Joint* GetBox2DJoint() const { return m_Joint; }
    /// The world is going away with the joint in it: the pointer is dropped.
    void ForgetJoint() { m_Joint = nullptr; }

    /// The Rigidbody2D on the joint's game object with its body (made on demand).
    b2Body* GetBodyA();
    /// The connected body (made on demand), else the ground body.
    b2Body* GetBodyB();
    /// The Box2D joint's reaction for a step; 0 without a joint or for steps below 1e-4.
    Vector2f GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;

    /// The connected rigid body when the reference resolves to one.
    Rigidbody2D* ResolveConnectedRigidbody() const;

protected:
    /// The game object is active and so is the connected body's, when there is one.
    bool CanCreate() const;
    /// The common tail of every Create.
    void CreateJoint(b2JointDef& definition);
    /// Body B's angle minus body A's (radians); 0 while either is missing.
    float MeasureReferenceAngle();
    /// A reaction or motor query's inverse time step; 0 for steps below 1e-4.
    static float InverseTimeStep(float timeStep);

private:
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected;
    b2Joint* m_Joint = nullptr;
    bool m_WarnedWithoutBody = false;
};

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

/// The component behind a Box2D joint; null for one without.
Joint2D* JointOfBox2DJoint(const b2Joint& joint);

void RegisterClass_Joint2D();
