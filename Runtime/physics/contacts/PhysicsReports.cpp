/*
 * Collects the kit's trigger, contact and joint break callbacks during a step and turns them into
 * engine messages afterwards. The nested Listeners object appends records to the owner's lists;
 * ProcessReports then empties those lists in a fixed order, triggers, contacts, joint breaks, with
 * immediate destruction forbidden. Each dispatch first swaps its list into a local one, so
 * handlers that cause new reports add to a fresh list and not to the one being walked.
 */
#include "Runtime/physics/contacts/PhysicsReports.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/joints/Joint.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

namespace
{
Collider* FirstCollider(const NxActor* actor)
{
    // A null actor or one without shapes gives null, and the receiver loop in DispatchContacts
    // skips a side that ends up with neither body nor collider.
    if (actor == nullptr || actor->getNbShapes() == 0)
        return nullptr;
    return ColliderOfShape(*actor->getShapes()[0]);
}

const MessageDescriptor& TriggerMessageFor(std::uint32_t status)
{
    if (status == NX_TRIGGER_ON_ENTER)
        return kOnTriggerEnter;
    if (status == NX_TRIGGER_ON_LEAVE)
        return kOnTriggerExit;
    // Whatever is neither enter nor leave counts as staying.
    return kOnTriggerStay;
}

void Send(Component& receiver, const MessageDescriptor& message, Collider* parameter)
{
    MessageData data = MessageData::FromPointer(ClassID(Collider), parameter);
    receiver.SendEngineMessage(message, data);
}

bool OnOtherGameObject(const Component& a, const Component& b)
{
    return a.GetGameObjectPtr() != b.GetGameObjectPtr();
}
} // namespace

// The kit's report interfaces: each copies what it is told into its records.
class PhysicsReports::Listeners : public NxUserTriggerReport, public NxUserContactReport, public NxUserNotify
{
public:
    explicit Listeners(PhysicsReports& owner) : m_Owner(owner) {}

    /// The kit releases the joint: the component forgets it now.
    bool onJointBreak(NxReal breakingForce, NxJoint& brokenJoint) override
    {
        Joint* joint = JointOfKitJoint(brokenJoint);
        // Returning true lets the kit release the joint, so the component has to drop its pointer
        // before this callback ends or it would be left pointing at a released joint.
        if (joint != nullptr)
            joint->ForgetKitJoint();
        // The instance ID is kept instead of the pointer, because trigger and contact handlers run
        // before the break is dispatched and the component may be gone by then. 0 marks a kit
        // joint without a component.
        m_Owner.m_JointBreaks.push_back({breakingForce, joint != nullptr ? joint->GetInstanceID() : 0});
        return true;
    }

    void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) override
    {
        m_Owner.m_Triggers.push_back(
            {static_cast<std::uint32_t>(status), ColliderOfShape(triggerShape), ColliderOfShape(otherShape)});
    }

    void onContactNotify(NxContactPair& pair, NxU32 events) override
    {
        ContactRecord record;
        record.events = events;
        // An actor's userData is its Rigidbody; for a static actor it is null, and the collider
        // then receives the message.
        record.bodyA = static_cast<Rigidbody*>(pair.actors[0]->userData);
        record.bodyB = static_cast<Rigidbody*>(pair.actors[1]->userData);
        record.normalForce = ToVector3f(pair.sumNormalForce);
        record.frictionForce = ToVector3f(pair.sumFrictionForce);
        record.relativeVelocity = ToVector3f(pair.relativeVelocity);
        if (!m_Owner.m_SparePoints.empty())
        {
            // The new record takes over a spare list's storage, and the empty list swapped back in
            // return is dropped.
            record.points.swap(m_Owner.m_SparePoints.back());
            m_Owner.m_SparePoints.pop_back();
        }
        bool named = false;
        NxContactStreamIterator it(pair.stream);
        while (it.goNextPair())
        {
            const NxU16 flags = it.getShapeFlags();
            // A deleted shape must not be asked for its collider, so the flag is tested before
            // getShape is used.
            Collider* a = (flags & NX_CSF_DELETED_SHAPE_0) ? nullptr : ColliderOfShape(*it.getShape(0));
            Collider* b = (flags & NX_CSF_DELETED_SHAPE_1) ? nullptr : ColliderOfShape(*it.getShape(1));
            // A compound body's collider is the one that touches.
            if (!named && it.getNumPatches() > 0)
            {
                record.colliderA = a;
                record.colliderB = b;
                named = true;
            }
            while (it.goNextPatch())
            {
                // One normal serves a whole patch, so it is converted once: patches of 3 points
                // and 1 point give 4 point records with two different normals.
                const Vector3f normal = ToVector3f(it.getPatchNormal());
                while (it.goNextPoint())
                    record.points.push_back({ToVector3f(it.getPoint()), normal, a, b});
            }
        }
        // No shape pair had a patch, as can happen when a touch ends, so the message still needs a
        // collider for each side.
        if (!named)
        {
            record.colliderA = FirstCollider(pair.actors[0]);
            record.colliderB = FirstCollider(pair.actors[1]);
        }
        m_Owner.m_Contacts.push_back(std::move(record));
    }

private:
    PhysicsReports& m_Owner;
};

PhysicsReports::PhysicsReports() : m_Listeners(std::make_unique<Listeners>(*this))
{
}

// Defined here, where Listeners is a complete type, as the unique_ptr needs in order to delete it.
PhysicsReports::~PhysicsReports()
{
    if (NxScene* scene = FindPhysicsScene())
    {
        // Each slot is compared on its own, since another receiver may have replaced just one of
        // them. The listeners die with this object, so the scene must not keep a pointer to them.
        if (scene->getUserTriggerReport() == m_Listeners.get())
            scene->setUserTriggerReport(nullptr);
        if (scene->getUserContactReport() == m_Listeners.get())
            scene->setUserContactReport(nullptr);
        if (scene->getUserNotify() == m_Listeners.get())
            scene->setUserNotify(nullptr);
    }
}

void PhysicsReports::InstallOnMainScene()
{
    if (NxScene* scene = FindPhysicsScene())
    {
        scene->setUserTriggerReport(m_Listeners.get());
        scene->setUserContactReport(m_Listeners.get());
        scene->setUserNotify(m_Listeners.get());
    }
}

void PhysicsReports::ProcessReports()
{
    if (m_Triggers.empty() && m_Contacts.empty() && m_JointBreaks.empty())
        return;
    // The flag an outer caller set stays set.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    // Records hold plain Collider and Rigidbody pointers. Forbidding immediate destruction keeps
    // them valid while handlers run between one use and the next.
    SetDestroyImmediateForbidden(true);
    DispatchTriggers();
    DispatchContacts();
    DispatchJointBreaks();
    SetDestroyImmediateForbidden(wasForbidden);
}

void PhysicsReports::DispatchTriggers()
{
    // Taken first: a handler's step of no time may report anew.
    std::vector<TriggerRecord> records;
    records.swap(m_Triggers);
    for (const TriggerRecord& record : records)
    {
        Collider* trigger = record.trigger;
        Collider* other = record.other;
        // A side whose shape had no collider leaves nothing to name in the message, so neither
        // side is told.
        if (trigger == nullptr || other == nullptr)
            continue;
        const MessageDescriptor& message = TriggerMessageFor(record.status);
        Send(*trigger, message, other);
        Rigidbody* otherBody = other->GetRigidbody();
        if (otherBody != nullptr)
        {
            Send(*otherBody, message, trigger);
            // The body has already been told. The collider is told as well only if it sits on
            // another GameObject and is itself a trigger; a plain child collider leaves the
            // message to its body.
            if (OnOtherGameObject(*otherBody, *other) && other->GetIsTrigger())
                Send(*other, message, trigger);
        }
        else
            Send(*other, message, trigger);
        Rigidbody* triggerBody = trigger->GetRigidbody();
        // A body on a parent object hears of its child's trigger; one on the trigger's own
        // GameObject is skipped, so that object is not told twice.
        if (triggerBody != nullptr && OnOtherGameObject(*triggerBody, *trigger))
            Send(*triggerBody, message, other);
    }
}

void PhysicsReports::DispatchContacts()
{
    std::vector<ContactRecord> records;
    records.swap(m_Contacts);
    for (ContactRecord& record : records)
    {
        // The body receives the message when there is one, otherwise the collider does. Both
        // receivers are settled before any handler runs.
        Component* sides[2] = {record.bodyA != nullptr ? static_cast<Component*>(record.bodyA) : record.colliderA,
                               record.bodyB != nullptr ? static_cast<Component*>(record.bodyB) : record.colliderB};
        // Several bits may be set, and they go out in this order, each to side A and then B.
        // Events 10 (2 + 8) send enter to A, enter to B, stay to A, stay to B.
        for (const auto& [event, message] : {std::pair<std::uint32_t, const MessageDescriptor*>{NX_NOTIFY_ON_START_TOUCH, &kOnCollisionEnter},
                                             {NX_NOTIFY_ON_END_TOUCH, &kOnCollisionExit},
                                             {NX_NOTIFY_ON_TOUCH, &kOnCollisionStay}})
        {
            if ((record.events & event) == 0)
                continue;
            for (std::uint8_t side = 0; side < 2; ++side)
            {
                if (sides[side] == nullptr)
                    continue;
                record.side = side;
                // The message carries a pointer to the record itself, which lasts only until this
                // dispatch ends. The side must be set before each send, because both receivers
                // share that one record.
                MessageData data = MessageData::FromPointer(kMessageParameterCollision, &record);
                sides[side]->SendEngineMessage(*message, data);
            }
        }
        record.side = 0;
    }
    for (ContactRecord& record : records)
    {
        // Clearing drops the points but keeps the capacity, which is what makes the list worth
        // saving for a later record.
        record.points.clear();
        m_SparePoints.push_back(std::move(record.points));
    }
    records.clear();
    // The list's room back for the next step, unless a handler's step refilled it.
    if (m_Contacts.empty())
        m_Contacts.swap(records);
}

void PhysicsReports::DispatchJointBreaks()
{
    std::vector<JointBreakRecord> records;
    records.swap(m_JointBreaks);
    for (const JointBreakRecord& record : records)
    {
        // A handler may have destroyed the joint, or another one.
        Joint* joint = PPtr<Joint>::Deref(record.jointInstanceID);
        // An inactive joint gets no message, yet it is still destroyed below.
        if (joint != nullptr && joint->IsActive())
        {
            MessageData data = MessageData::FromFloat(record.force);
            joint->SendEngineMessage(kOnJointBreak, data);
        }
        // Looked up again by ID, because the handler just called may have removed the joint and
        // the earlier pointer cannot be relied on.
        joint = PPtr<Joint>::Deref(record.jointInstanceID);
        if (joint == nullptr || joint->GetGameObjectPtr() == nullptr)
            continue;
        // The broken joint goes at once, the forbidden flag lifted for it alone.
        const bool forbidden = IsDestroyImmediateForbidden();
        SetDestroyImmediateForbidden(false);
        GetPlayerLoop().DestroyObjectImmediately(joint, false);
        // The earlier value is put back before the next joint, whose handler must again run with
        // destruction refused.
        SetDestroyImmediateForbidden(forbidden);
    }
}
