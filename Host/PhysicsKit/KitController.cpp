// Character controllers: a kinematic capsule actor moved by the layer's own
// sweep and slide over the scene's capsule sweep.
//
// A move runs three passes: up by the step offset (and any upward motion),
// sideways by the horizontal motion, then down by what the up pass climbed of
// the step offset plus any downward motion. Each pass sweeps the capsule
// grown by the skin width, stops at the first touch and slides the rest of
// its motion along the touched surface, at most ten times. The sweep runs a
// little thinner than the skin and the capsule is then pushed out along the
// normal by the difference, so it ends a skin width from the surface without
// starting the next sweep overlapped.

#include "KitInternal.h"
#include "PhysicsKit/NxController.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

constexpr int kSlidesPerPass = 10;
constexpr NxU32 kSweepCapacity = 64;
constexpr NxReal kSmallestMotion = 1e-6f;
/// How much thinner than the skin the sweep runs (capped at half the skin).
constexpr NxReal kSweepClearance = 0.01f;
/// Positions and sizes beyond this are refused, as the kit refuses poses.
constexpr double kLargestCoordinate = 1e6;

bool Finite(const NxExtendedVec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kLargestCoordinate &&
           std::fabs(p.y) <= kLargestCoordinate && std::fabs(p.z) <= kLargestCoordinate;
}

bool Finite(const NxVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= kLargestCoordinate &&
           std::fabs(v.y) <= kLargestCoordinate && std::fabs(v.z) <= kLargestCoordinate;
}

bool SizeValid(NxReal value)
{
    return std::isfinite(value) && value > 0.0f && value <= kLargestCoordinate;
}

class KitControllerManager;

/// One touch of a pass: the surface's normal (already flattened where the
/// pass treats it as a wall) and the shape.
struct PassTouch
{
    NxShape* shape = nullptr;
    NxVec3 point;
    NxVec3 normal;
};

class KitCapsuleController final : public NxCapsuleController
{
public:
    KitCapsuleController(KitControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc,
                         NxActor& actor)
        : m_Manager(manager), m_Scene(scene), m_Actor(actor), m_Position(desc.position), m_Filtered(desc.position),
          m_Radius(desc.radius), m_Height(desc.height), m_SlopeLimit(desc.slopeLimit), m_Skin(desc.skinWidth),
          m_StepOffset(desc.stepOffset), m_Callback(desc.callback), m_UserData(desc.userData)
    {
    }
    ~KitCapsuleController() override { m_Scene.releaseActor(m_Actor); }

    void move(const NxVec3& displacement, NxU32 activeGroups, NxReal minDist, NxU32& collisionFlags, NxReal sharpness,
              const NxGroupsMask* groupsMask) override;
    bool setPosition(const NxExtendedVec3& position) override;
    const NxExtendedVec3& getPosition() const override { return m_Position; }
    const NxExtendedVec3& getFilteredPosition() const override { return m_Filtered; }
    NxActor* getActor() const override { return &m_Actor; }
    void setStepOffset(NxReal offset) override
    {
        if (std::isfinite(offset) && offset >= 0.0f)
            m_StepOffset = offset;
        else
            KIT_REPORT(NXE_INVALID_PARAMETER, "a controller's step offset must be finite and not negative");
    }
    void setCollision(bool enabled) override { m_Collides = enabled; }
    bool Collides() const { return m_Collides; }
    void reportSceneChanged() override {}
    NxControllerType getType() const override { return NX_CONTROLLER_CAPSULE; }
    void* getUserData() const override { return m_UserData; }

    bool setRadius(NxReal radius) override;
    NxReal getRadius() const override { return m_Radius; }
    bool setHeight(NxReal height) override;
    NxReal getHeight() const override { return m_Height; }

private:
    /// Runs the three passes from start; false when the down pass landed on
    /// a slope too steep to stand on.
    bool RunPasses(const NxVec3& start, const NxVec3& displacement, NxReal stepOffset, NxU32 groups, NxVec3& end,
                   NxU32& flags);
    enum class Pass
    {
        Up,
        Side,
        Down
    };
    /// Moves position by motion with sliding; returns how far it got along
    /// motion's direction and the pass's touches.
    void SlidePass(NxVec3& position, const NxVec3& motion, Pass pass, NxReal feetLimit, NxU32 groups, NxU32& flags,
                   bool& landedSteep);
    bool ClosestTouch(const NxVec3& position, const NxVec3& motion, NxU32 groups, NxSweepQueryHit& closest);
    bool ThinnerTouch(const NxCapsule& capsule, const NxVec3& motion, const NxShape& shape, NxU32 groups,
                      NxSweepQueryHit& touch) const;
    bool FloorBeyond(const NxShape& shape, const NxVec3& point, const NxVec3& normal, NxVec3& floor) const;
    void Record(NxShape& shape, const NxVec3& point, const NxVec3& normal, const NxVec3& motion);
    void PlaceActor();
    /// The kit's scene behind the interface, for its internal queries.
    const KitScene& Scene() const { return static_cast<const KitScene&>(m_Scene); }

    KitControllerManager& m_Manager;
    NxScene& m_Scene;
    NxActor& m_Actor;
    NxExtendedVec3 m_Position;
    NxExtendedVec3 m_Filtered;
    NxReal m_Radius;
    NxReal m_Height;
    NxReal m_SlopeLimit;
    NxReal m_Skin;
    NxReal m_StepOffset;
    NxUserControllerHitReport* m_Callback;
    void* m_UserData;
    bool m_Collides = true;
    /// The move's touches, one per shape, told to the callback at its end.
    std::vector<NxControllerShapeHit> m_Touches;
    std::vector<NxController*> m_ControllerTouches;
};

class KitControllerManager final : public NxControllerManager
{
public:
    explicit KitControllerManager(NxUserAllocator& allocator) : m_Allocator(allocator) {}
    ~KitControllerManager() override { purgeControllers(); }

    NxController* createController(NxScene* scene, const NxControllerDesc& desc) override;
    void releaseController(NxController& controller) override;
    void purgeControllers() override
    {
        while (!m_Controllers.empty())
            releaseController(*m_Controllers.back());
    }
    NxU32 getNbControllers() const override { return static_cast<NxU32>(m_Controllers.size()); }

    NxUserAllocator& Allocator() const { return m_Allocator; }
    /// The controller whose actor owns shape, or null.
    KitCapsuleController* ControllerOf(const NxShape& shape) const
    {
        for (KitCapsuleController* controller : m_Controllers)
            if (&shape.getActor() == controller->getActor())
                return controller;
        return nullptr;
    }

private:
    NxUserAllocator& m_Allocator;
    std::vector<KitCapsuleController*> m_Controllers;
};

NxVec3 ToFloat(const NxExtendedVec3& p)
{
    return NxVec3(static_cast<NxReal>(p.x), static_cast<NxReal>(p.y), static_cast<NxReal>(p.z));
}

NxVec3 Normalised(const NxVec3& v)
{
    const NxReal length = v.magnitude();
    return length > 0.0f ? v * (1.0f / length) : NxVec3(0.0f, 0.0f, 0.0f);
}

} // namespace

bool NxControllerDesc::isValid() const
{
    return Finite(position) && std::isfinite(slopeLimit) && slopeLimit >= 0.0f && std::isfinite(skinWidth) &&
           skinWidth >= 0.0f && std::isfinite(stepOffset) && stepOffset >= 0.0f && upDirection == NX_Y;
}

bool NxCapsuleControllerDesc::isValid() const
{
    return NxControllerDesc::isValid() && SizeValid(radius) && SizeValid(height);
}

bool KitCapsuleController::setPosition(const NxExtendedVec3& position)
{
    if (!Finite(position))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "a controller's position must be finite");
        return false;
    }
    m_Position = m_Filtered = position;
    PlaceActor();
    return true;
}

bool KitCapsuleController::setRadius(NxReal radius)
{
    if (!SizeValid(radius))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "a controller's radius must be positive and finite");
        return false;
    }
    m_Radius = radius;
    static_cast<NxCapsuleShape*>(m_Actor.getShapes()[0])->setRadius(radius);
    return true;
}

bool KitCapsuleController::setHeight(NxReal height)
{
    if (!SizeValid(height))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "a controller's height must be positive and finite");
        return false;
    }
    m_Height = height;
    static_cast<NxCapsuleShape*>(m_Actor.getShapes()[0])->setHeight(height);
    return true;
}

void KitCapsuleController::PlaceActor()
{
    m_Actor.setGlobalPosition(ToFloat(m_Position));
}

bool KitCapsuleController::ClosestTouch(const NxVec3& position, const NxVec3& motion, NxU32 groups,
                                        NxSweepQueryHit& closest)
{
    const NxReal clearance = std::min(kSweepClearance, m_Skin * 0.5f);
    NxCapsule capsule;
    capsule.p0 = position - NxVec3(0.0f, m_Height * 0.5f, 0.0f);
    capsule.p1 = position + NxVec3(0.0f, m_Height * 0.5f, 0.0f);
    capsule.radius = m_Radius + m_Skin - clearance;
    NxSweepQueryHit hits[kSweepCapacity];
    const NxU32 count = Scene().SweepCapsuleApartFrom(&m_Actor, capsule, motion,
                                                      NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS, nullptr,
                                                      kSweepCapacity, hits, nullptr, groups);
    bool found = false;
    for (NxU32 i = 0; i < count; ++i)
    {
        NxSweepQueryHit hit = hits[i];
        if (hit.hitShape == nullptr)
            continue;
        if ((hit.hitShape->getFlag(NX_TRIGGER_ENABLE)) != 0)
            continue;
        KitCapsuleController* other = m_Manager.ControllerOf(*hit.hitShape);
        if (other != nullptr && !other->Collides())
            continue;
        // Overlapped at the start: usually a surface the last pass left the
        // capsule touching, within rounding. A thinner sweep tells whether the
        // motion really goes into it, and with which normal.
        if (hit.t <= 0.0f && !ThinnerTouch(capsule, motion, *hit.hitShape, groups, hit))
            continue;
        if (!found || hit.t < closest.t)
        {
            closest = hit;
            found = true;
        }
        if (other != nullptr &&
            std::find(m_ControllerTouches.begin(), m_ControllerTouches.end(), other) == m_ControllerTouches.end())
            m_ControllerTouches.push_back(other);
    }
    return found;
}

bool KitCapsuleController::ThinnerTouch(const NxCapsule& capsule, const NxVec3& motion, const NxShape& shape,
                                        NxU32 groups, NxSweepQueryHit& touch) const
{
    NxCapsule thinner = capsule;
    thinner.radius = std::max(capsule.radius - std::min(kSweepClearance, m_Skin * 0.5f), m_Radius * 0.5f);
    NxSweepQueryHit hits[kSweepCapacity];
    const NxU32 count = Scene().SweepCapsuleApartFrom(&m_Actor, thinner, motion,
                                                      NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS, nullptr,
                                                      kSweepCapacity, hits, nullptr, groups);
    for (NxU32 i = 0; i < count; ++i)
    {
        if (hits[i].hitShape != &shape)
            continue;
        // Still overlapped: really inside it; it blocks the motion, facing it.
        touch.point = hits[i].point;
        if (hits[i].t > 0.0f)
            touch.normal = hits[i].normal;
        touch.t = 0.0f;
        return true;
    }
    return false;
}

bool KitCapsuleController::FloorBeyond(const NxShape& shape, const NxVec3& point, const NxVec3& normal,
                                       NxVec3& floor) const
{
    // A touch at an edge has a normal between the edge's two faces: a step's
    // top edge touched from beside the step leans too far to stand on, though
    // the face the capsule reaches onto is flat. The shape's surface straight
    // under a point a clearance past the touch, away from the capsule, is that
    // face; on a face it is the face itself.
    const NxVec3 across = Normalised(NxVec3(-normal.x, 0.0f, -normal.z));
    if (across.magnitudeSquared() == 0.0f)
        return false;
    const NxReal clearance = std::min(kSweepClearance, m_Skin * 0.5f);
    const NxReal reach = m_Radius + m_Skin;
    const NxRay ray{point + across * clearance + NxVec3(0.0f, reach, 0.0f), NxVec3(0.0f, -1.0f, 0.0f)};
    NxRaycastHit hit;
    if (!shape.raycast(ray, 2.0f * reach, NX_RAYCAST_NORMAL, hit, true))
        return false;
    floor = hit.worldNormal;
    return true;
}

void KitCapsuleController::Record(NxShape& shape, const NxVec3& point, const NxVec3& normal, const NxVec3& motion)
{
    if (m_Manager.ControllerOf(shape) != nullptr)
        return;
    for (const NxControllerShapeHit& seen : m_Touches)
        if (seen.shape == &shape)
            return;
    NxControllerShapeHit hit;
    hit.controller = this;
    hit.shape = &shape;
    hit.worldPos = NxExtendedVec3(point.x, point.y, point.z);
    hit.worldNormal = normal;
    hit.length = motion.magnitude();
    hit.dir = Normalised(motion);
    m_Touches.push_back(hit);
}

void KitCapsuleController::SlidePass(NxVec3& position, const NxVec3& motion, Pass pass, NxReal feetLimit,
                                     NxU32 groups, NxU32& flags, bool& landedSteep)
{
    const NxReal clearance = std::min(kSweepClearance, m_Skin * 0.5f);
    NxVec3 remaining = motion;
    const NxVec3 intended = motion;
    for (int slide = 0; slide < kSlidesPerPass && remaining.magnitude() > kSmallestMotion; ++slide)
    {
        // The sweep looks a clearance further, so that a surface the motion
        // ends on is touched (and then stood on a skin width away) instead of
        // being found only by the next move.
        const NxReal length = remaining.magnitude();
        const NxVec3 probe = remaining * ((length + clearance) / length);
        NxSweepQueryHit hit;
        if (!m_Collides || !ClosestTouch(position, probe, groups, hit))
        {
            position += remaining;
            return;
        }
        position += probe * hit.t;
        const NxReal travelled = std::min(hit.t * (length + clearance) / length, 1.0f);
        NxVec3 normal = hit.normal;
        const bool walkable = normal.y >= m_SlopeLimit && normal.y > 0.0f;
        bool stands = false;
        NxVec3 surface = normal;
        switch (pass)
        {
            case Pass::Up:
                flags |= NXCF_COLLISION_UP;
                break;
            case Pass::Side:
            {
                // Steps are climbed by the up and down passes only: a touch too
                // steep to walk, or higher than a step, is a wall here.
                const NxReal feet = position.y - m_Height * 0.5f - m_Radius;
                const bool tooHigh = hit.point.y > feetLimit + clearance;
                if (!walkable || tooHigh)
                {
                    if (normal.y < -0.01f && !walkable)
                        flags |= NXCF_COLLISION_UP;
                    surface = Normalised(NxVec3(normal.x, 0.0f, normal.z));
                    if (surface.magnitudeSquared() == 0.0f)
                        surface = normal;
                    flags |= NXCF_COLLISION_SIDES;
                }
                else
                    flags |= hit.point.y <= feet + m_Radius ? NXCF_COLLISION_DOWN : NXCF_COLLISION_SIDES;
                break;
            }
            case Pass::Down:
            {
                // Stood on: a walkable touch, or an edge onto a walkable face,
                // no higher than a step above the feet.
                NxVec3 floor;
                stands = hit.point.y <= feetLimit + clearance &&
                         (walkable || (FloorBeyond(*hit.hitShape, hit.point, normal, floor) &&
                                       floor.y >= m_SlopeLimit && floor.y > 0.0f));
                if (stands)
                    flags |= NXCF_COLLISION_DOWN;
                else
                {
                    flags |= NXCF_COLLISION_SIDES;
                    if (slide == 0)
                        landedSteep = true;
                }
                break;
            }
        }
        Record(*hit.hitShape, hit.point, normal, intended);
        if (stands && !walkable)
        {
            // On an edge: up, as far as keeps the clearance along the touch's
            // normal (at most a skin width), so the capsule stands over the
            // face beyond and is no nearer the floor it reached the edge beside.
            position.y += normal.y > 0.0f ? std::min(clearance / normal.y, m_Skin) : m_Skin;
            return;
        }
        position += normal * clearance;
        if (pass == Pass::Down && stands)
            return;
        remaining = remaining * (1.0f - travelled);
        remaining = remaining - surface * remaining.dot(surface);
        // The down pass never slides upward, nor the side pass downward into a wall.
        if (pass == Pass::Down && remaining.y > 0.0f)
            remaining.y = 0.0f;
        if (pass == Pass::Up)
            return;
    }
}

bool KitCapsuleController::RunPasses(const NxVec3& start, const NxVec3& displacement, NxReal stepOffset, NxU32 groups,
                                     NxVec3& end, NxU32& flags)
{
    flags = 0;
    m_Touches.clear();
    m_ControllerTouches.clear();
    const NxVec3 side(displacement.x, 0.0f, displacement.z);
    const NxReal step = side.magnitude() > kSmallestMotion ? stepOffset : 0.0f;
    // The skin's bottom: where the ground is under a resting controller.
    const NxReal feet = start.y - m_Height * 0.5f - m_Radius - m_Skin;
    bool landedSteep = false;
    NxVec3 position = start;

    const NxReal rise = step + std::max(displacement.y, 0.0f);
    if (rise > 0.0f)
        SlidePass(position, NxVec3(0.0f, rise, 0.0f), Pass::Up, 0.0f, groups, flags, landedSteep);
    const NxReal climbed = std::min(position.y - start.y, step);

    if (side.magnitude() > kSmallestMotion)
        SlidePass(position, side, Pass::Side, feet + stepOffset, groups, flags, landedSteep);

    const NxReal drop = std::max(climbed, 0.0f) + std::max(-displacement.y, 0.0f);
    if (drop > 0.0f)
        SlidePass(position, NxVec3(0.0f, -drop, 0.0f), Pass::Down, feet + stepOffset, groups, flags, landedSteep);
    end = position;
    return !(landedSteep && step > 0.0f);
}

void KitCapsuleController::move(const NxVec3& displacement, NxU32 activeGroups, NxReal minDist, NxU32& collisionFlags,
                                NxReal sharpness, const NxGroupsMask*)
{
    collisionFlags = 0;
    if (!Finite(displacement))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "a controller's move must be finite");
        return;
    }
    if (displacement.magnitude() < minDist)
        return;
    const NxVec3 start = ToFloat(m_Position);
    NxVec3 end;
    NxU32 flags = 0;
    if (!RunPasses(start, displacement, m_StepOffset, activeGroups, end, flags))
        RunPasses(start, displacement, 0.0f, activeGroups, end, flags);
    // Moves are done in floats about the start; the kept position is double.
    m_Position.x += static_cast<double>(end.x) - static_cast<double>(start.x);
    m_Position.y += static_cast<double>(end.y) - static_cast<double>(start.y);
    m_Position.z += static_cast<double>(end.z) - static_cast<double>(start.z);
    const double keep = std::isfinite(sharpness) ? std::clamp(static_cast<double>(sharpness), 0.0, 1.0) : 1.0;
    m_Filtered.x += (m_Position.x - m_Filtered.x) * keep;
    m_Filtered.y = m_Position.y;
    m_Filtered.z += (m_Position.z - m_Filtered.z) * keep;
    // Placed, not driven: queries after the move see it where it is.
    m_Actor.setGlobalPosition(ToFloat(m_Position));
    collisionFlags = flags;

    // The callback may release this controller: copy what it needs first.
    std::vector<NxControllerShapeHit> touches;
    touches.swap(m_Touches);
    std::vector<NxController*> others;
    others.swap(m_ControllerTouches);
    NxUserControllerHitReport* callback = m_Callback;
    if (callback == nullptr)
        return;
    for (const NxControllerShapeHit& hit : touches)
        callback->onShapeHit(hit);
    for (NxController* other : others)
        callback->onControllerHit(NxControllersHit{this, other});
}

NxController* KitControllerManager::createController(NxScene* scene, const NxControllerDesc& desc)
{
    if (scene == nullptr || desc.getType() != NX_CONTROLLER_CAPSULE || !desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "invalid controller description");
        return nullptr;
    }
    const auto& capsule = static_cast<const NxCapsuleControllerDesc&>(desc);
    NxCapsuleShapeDesc shape;
    shape.radius = capsule.radius;
    shape.height = capsule.height;
    NxBodyDesc body;
    body.flags |= NX_BF_KINEMATIC;
    body.mass = 1.0f;
    body.massSpaceInertia = NxVec3(1.0f, 1.0f, 1.0f);
    const NxShapeDesc* shapes[] = {&shape};
    NxActorDesc actorDesc;
    actorDesc.shapes = shapes;
    actorDesc.shapeCount = 1;
    actorDesc.body = &body;
    actorDesc.globalPose.t = ToFloat(capsule.position);
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    void* memory = m_Allocator.malloc(sizeof(KitCapsuleController));
    auto* controller = new (memory) KitCapsuleController(*this, *scene, capsule, *actor);
    m_Controllers.push_back(controller);
    return controller;
}

void KitControllerManager::releaseController(NxController& controller)
{
    auto found = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (found == m_Controllers.end())
    {
        KIT_REPORT(NXE_INVALID_OPERATION, "the controller is not this manager's");
        return;
    }
    KitCapsuleController* kit = *found;
    m_Controllers.erase(found);
    kit->~KitCapsuleController();
    m_Allocator.free(kit);
}

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator)
{
    if (allocator == nullptr)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "a controller manager needs an allocator");
        return nullptr;
    }
    void* memory = allocator->malloc(sizeof(KitControllerManager));
    return new (memory) KitControllerManager(*allocator);
}

void NxReleaseControllerManager(NxControllerManager* manager)
{
    if (manager == nullptr)
        return;
    auto* kit = static_cast<KitControllerManager*>(manager);
    NxUserAllocator& allocator = kit->Allocator();
    kit->~KitControllerManager();
    allocator.free(kit);
}
