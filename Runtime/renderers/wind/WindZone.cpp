/*
 * Computes the wind of single zones and keeps the enabled ones in an intrusive ring. Each zone
 * links its own m_Node in front of a static head when it joins and takes it out when it leaves or
 * is destroyed. Consumers either copy the zone pointers out or sum the forces in place, with one
 * time shared by all zones. No zone may join or leave during such a walk.
 */
#include "Runtime/renderers/wind/WindZone.h"

#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cmath>

IMPLEMENT_CLASS(WindZone)
IMPLEMENT_OBJECT_SERIALIZE(WindZone)

namespace
{
constexpr float kPi = 3.1415927f;

ListLinks& ActiveList()
{
    static ListLinks head;
    // Made circular on first use, so zones made by static code find it ready.
    if (head.m_Next == nullptr)
        head.m_Prev = head.m_Next = &head;
    return head;
}

WindZone& ZoneOf(ListLinks* links)
{
    // Valid only for nodes that a zone linked. The head is a bare ListLinks with no behaviour
    // behind it, so walks must stop before passing it here.
    return *static_cast<WindZone*>(static_cast<ListNode*>(links)->GetBehaviour());
}
} // namespace

WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}

WindZone::~WindZone()
{
    m_Node.RemoveFromList();
}

void WindZone::JoinUpdateManager()
{
    ListLinks& head = ActiveList();
    // Joining twice moves the zone to the end instead of linking its node a second time.
    m_Node.RemoveFromList();
    m_Node.m_Prev = head.m_Prev;
    m_Node.m_Next = &head;
    // The old tail is reached through head.m_Prev, so this must come before the next line
    // overwrites it. In an empty ring the tail is the head itself, and both of its links end up at
    // the node.
    head.m_Prev->m_Next = &m_Node;
    head.m_Prev = &m_Node;
}

void WindZone::LeaveUpdateManager()
{
    m_Node.RemoveFromList();
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    const Vector3f& centre = bounds.GetCenter();
    // Neighbouring objects pulse slightly out of step.
    const float phase = time * kPi * m_WindPulseFrequency + 0.1f * centre.x + 0.1f * centre.z;
    // The three cosines sum to between -3 and 3, so a magnitude of 0.5 keeps the pulse between
    // about 0.5 and 1.5.
    const float pulse =
        1.0f + m_WindPulseMagnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
    if (m_Mode == kWindZoneDirectional)
    {
        const Vector3f direction = NormalizeSafe(transform.TransformDirection(Vector3f(0, 0, 1)));
        const Vector3f force = direction * (pulse * m_WindMain);
        return Vector4f(force.x, force.y, force.z, pulse * m_WindTurbulence);
    }
    const Vector3f position = transform.GetPosition();
    // Falls with the squared distance to the nearest part of the box: radius 20 and distance 10
    // give 1 - 100 / 400 = 0.75, and a zone inside the box gives 1.
    const float reach = 1.0f - SqrDistancePointAABB(position, bounds) / (m_Radius * m_Radius);
    // Negated so that NaN ends here too: a radius of 0 with the zone inside the box divides 0 by
    // 0.
    if (!(reach > 0.0f))
        return Vector4f(0, 0, 0, 0);
    const Vector3f aim(centre.x, centre.y + bounds.GetExtent().y * 0.5f, centre.z);
    // A zone sitting on the aim point has no outward direction: it pushes nowhere
    // rather than everywhere with NaN.
    const Vector3f direction = NormalizeSafe(aim - position);
    const Vector3f force = direction * (pulse * reach * m_WindMain);
    return Vector4f(force.x, force.y, force.z, pulse * reach * m_WindTurbulence);
}

dynamic_array<WindZone*> GetActiveWindZones()
{
    // A snapshot of plain pointers; it does not follow later changes to the list or keep a zone
    // alive.
    dynamic_array<WindZone*> zones(kMemRenderer);
    ListLinks& head = ActiveList();
    for (ListLinks* at = head.m_Next; at != &head; at = at->m_Next)
        zones.push_back(&ZoneOf(at));
    return zones;
}

Vector4f ComputeTotalWindForce(const AABB& bounds)
{
    const float time = static_cast<float>(GetGameClock().GetTimeSinceLevelLoad());
    Vector4f total(0, 0, 0, 0);
    ListLinks& head = ActiveList();
    for (ListLinks* at = head.m_Next; at != &head; at = at->m_Next)
    {
        const Vector4f force = ZoneOf(at).ComputeWindForce(bounds, time);
        // Opposing zones cancel in x, y and z, but their turbulence in w still adds up.
        total = Vector4f(total.x + force.x, total.y + force.y, total.z + force.z, total.w + force.w);
    }
    return total;
}

void UnlinkAllWindZones()
{
    ListLinks& head = ActiveList();
    // The first link is read afresh on every pass, since the node just removed can no longer lead
    // to the next one.
    while (head.m_Next != &head)
        head.m_Next->RemoveFromList();
}
