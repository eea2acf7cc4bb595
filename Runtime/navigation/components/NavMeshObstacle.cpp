/*
 * Keeps one obstacle in step with its transform, either as an upright cylinder in the crowd or as
 * a shape on the carving list. Joining the update manager registers it, and
 * UpdateCarvingRegistration then moves it between the two forms as m_Carve changes. Transform
 * messages rewrite the crowd cylinder at once but only set change flags for carving.
 * HasCarveShapeChanged weighs those flags against the snapshot that TakeCarveShape stored, so
 * small movements add up until they pass the threshold. Handles and indices of -1 mean not joined.
 */
#include "Runtime/navigation/components/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/navigation/carving/NavMeshCarving.h"
#include "Runtime/navigation/components/NavComponentSupport.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

using namespace navcomponents;

namespace
{
// The angle in radians between two unit rotations, from 0 to pi. For a quarter turn the dot
// product is about 0.707, acos gives 0.785 and the result is 1.571.
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b)
{
    // A quaternion and its negative are the same rotation, so the sign is dropped. The clamp on
    // the next line keeps a dot product rounded just above 1 from making acos return NaN.
    const float dot = std::fabs(Dot(a, b));
    return 2.0f * std::acos(dot < 1.0f ? dot : 1.0f);
}
} // namespace

// The change flags start as forced, so the first HasCarveShapeChanged answers true without
// comparing against the placeholder snapshot.
NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Radius(0.5f), m_Height(2.0f), m_MoveThreshold(0.0f), m_Carve(false),
      m_ManagerIndex(-1), m_CrowdHandle(-1), m_Velocity(0, 0, 0), m_CarveSnapshotPosition(0, 0, 0),
      m_CarveSnapshotRotation(0, 0, 0, 1), m_CarveSnapshotScale(1, 1, 1), m_CarveExtentSquared(0.0f),
      m_CarveChangeFlags(kCarveForced), m_CarvingIndex(-1), m_RefusedKinds(0)
{
}

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageHandler<NavMeshObstacle, &NavMeshObstacle::OnTransformChanged>(kOnTransformChanged,
                                                                                  kMessageParameterInt);
    RegisterMessageHandler<NavMeshObstacle, &NavMeshObstacle::OnDidVelocityChange>(kOnDidVelocityChange,
                                                                                   kMessageParameterVelocity);
}

void NavMeshObstacle::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Before registration there is nothing to switch; JoinUpdateManager does this step itself.
    if (m_ManagerIndex >= 0)
        UpdateCarvingRegistration();
    WriteShape();
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = AtLeastSize(m_Radius);
    m_Height = AtLeastSize(m_Height);
    // Written as a test for greater than zero so that a loaded NaN also ends up as 0, as a
    // negative value does.
    m_MoveThreshold = m_MoveThreshold > 0.0f ? m_MoveThreshold : 0.0f;
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

void NavMeshObstacle::ResetToDefaults()
{
    Super::ResetToDefaults();
    float radius, height, top;
    // Sized from the object's bounds when it has them, else from the constructor's defaults. Going
    // through the setters also updates a cylinder already in the crowd.
    if (SizeFromLocalBounds(GetGameObjectPtr(), &radius, &height, &top))
    {
        SetRadius(radius);
        SetHeight(height);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

int NavMeshObstacle::GetSupportedMessages()
{
    return kSupportsVelocityChanged;
}

void NavMeshObstacle::JoinUpdateManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterObstacle(*this);
    // A carving obstacle may enter the crowd here; the next call takes it out again once it is on
    // the carving list. With no carving list yet, it stays a cylinder that agents steer around.
    JoinObstacleCrowd();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::LeaveUpdateManager()
{
    LeaveObstacleCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager != nullptr)
        manager->UnregisterObstacle(*this);
    m_ManagerIndex = -1;
    // The manager can be gone at shutdown, so each use is tested, while the indices are cleared
    // either way and a later join starts afresh.
    if (manager != nullptr && manager->GetCarving() != nullptr && m_CarvingIndex >= 0)
        manager->GetCarving()->RemoveObstacle(m_CarvingIndex);
    m_CarvingIndex = -1;
}

Transform* NavMeshObstacle::GetTransform() const
{
    GameObject* owner = GetGameObjectPtr();
    return owner != nullptr ? owner->GetTransformPtr() : nullptr;
}

// Copies position and scaled size to the crowd, and does nothing while the obstacle is not in it,
// so setters may call it at any time.
void NavMeshObstacle::WriteShape()
{
    CrowdSimulation* crowd = Crowd();
    const Transform* transform = GetTransform();
    if (crowd == nullptr || m_CrowdHandle < 0 || transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const Vector3f scale = transform->GetWorldScaleLossy();
    crowd->setObstaclePosition(m_CrowdHandle, &position.x);
    // The cylinder has one radius, so the larger horizontal scale wins, and absolute values keep
    // mirrored objects from giving negative sizes. Radius 0.5 and height 2 under scale (2, 1, -3)
    // give radius 1.5 and height 2.
    crowd->setObstacleShape(m_CrowdHandle, CrowdSize(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z))),
                            CrowdSize(m_Height * std::fabs(scale.y)));
}

void NavMeshObstacle::JoinObstacleCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    CrowdSimulation* crowd = Crowd();
    // Joins only while the game runs and a mesh query exists, and never twice. An obstacle on the
    // carving list stays out, or agents would avoid it a second time.
    if (!IsGameRunning() || manager == nullptr || crowd == nullptr || manager->GetNavMeshQuery() == nullptr ||
        m_CrowdHandle >= 0 || m_CarvingIndex >= 0)
        return;
    if (crowd->addObstacle(&m_CrowdHandle))
        WriteShape();
}

void NavMeshObstacle::LeaveObstacleCrowd()
{
    if (m_CrowdHandle < 0)
        return;
    if (CrowdSimulation* crowd = Crowd())
        crowd->removeObstacle(&m_CrowdHandle);
    // Cleared even when the crowd is gone, so that no stale handle blocks the next join.
    m_CrowdHandle = -1;
}

// Acts only when m_Carve disagrees with the list membership, so repeated calls are harmless. With
// no carving list it returns early, leaving the obstacle as it is until ValidateObstacle tries
// again.
void NavMeshObstacle::UpdateCarvingRegistration()
{
    NavMeshManager* manager = GetNavMeshManager();
    NavMeshCarving* carving = manager != nullptr ? manager->GetCarving() : nullptr;
    if (carving == nullptr)
        return;
    // A carving obstacle is cut out, not steered around as well.
    if (m_Carve && m_CarvingIndex < 0)
    {
        carving->AddObstacle(*this, m_CarvingIndex);
        LeaveObstacleCrowd();
    }
    else if (!m_Carve && m_CarvingIndex >= 0)
    {
        carving->RemoveObstacle(m_CarvingIndex);
        JoinObstacleCrowd();
    }
    m_CarveChangeFlags |= kCarveForced;
}

void NavMeshObstacle::ValidateObstacle()
{
    // The first mesh brings the carving list: a carving obstacle enabled
    // before it joins the list now.
    UpdateCarvingRegistration();
    JoinObstacleCrowd();
    // Set here as well, because UpdateCarvingRegistration returns before its own flag when there
    // is no carving list.
    m_CarveChangeFlags |= kCarveForced;
}

bool NavMeshObstacle::Accept(float value, ValueKind kind, const char* what)
{
    return AcceptFinite(value, kind, &m_RefusedKinds, "NavMeshObstacle", what, GetInstanceID());
}

void NavMeshObstacle::SetRadius(float radius)
{
    if (!Accept(radius, kValueRadius, "radius"))
        return;
    m_Radius = AtLeastSize(radius);
    WriteShape();
}

void NavMeshObstacle::SetHeight(float height)
{
    if (!Accept(height, kValueHeight, "height"))
        return;
    m_Height = AtLeastSize(height);
    WriteShape();
}

void NavMeshObstacle::SetVelocity(const Vector3f& velocity)
{
    // One bad component refuses the whole vector, so the old velocity is never half replaced. The
    // three share one kind and therefore one report.
    if (!Accept(velocity.x, kValueVelocity, "velocity") || !Accept(velocity.y, kValueVelocity, "velocity") ||
        !Accept(velocity.z, kValueVelocity, "velocity"))
        return;
    m_Velocity = velocity;
    if (CrowdSimulation* crowd = Crowd(); crowd != nullptr && m_CrowdHandle >= 0)
        crowd->setObstacleVelocity(m_CrowdHandle, &m_Velocity.x);
}

void NavMeshObstacle::SetCarving(bool carve)
{
    if (carve == m_Carve)
        return;
    m_Carve = carve;
    UpdateCarvingRegistration();
}

void NavMeshObstacle::SetCarvingMoveThreshold(float threshold)
{
    if (Accept(threshold, kValueThreshold, "carving move threshold"))
        m_MoveThreshold = threshold;
}

// Compares squared lengths with the squared threshold, and only for the kinds of change flagged
// since the last snapshot. With threshold 0.5 the limit is 0.25: a drift of 0.4 gives 0.16 and is
// ignored, 0.6 gives 0.36 and counts. The flags are left set, so slow drift is still measured from
// the same snapshot.
bool NavMeshObstacle::HasCarveShapeChanged() const
{
    if (m_CarveChangeFlags == 0)
        return false;
    if ((m_CarveChangeFlags & kCarveForced) != 0)
        return true;
    const Transform* transform = GetTransform();
    if (transform == nullptr)
        return false;
    const float threshold = m_MoveThreshold * m_MoveThreshold;
    if ((m_CarveChangeFlags & kCarveMoved) != 0 &&
        SqrMagnitude(transform->GetPosition() - m_CarveSnapshotPosition) > threshold)
        return true;
    if ((m_CarveChangeFlags & kCarveRotated) != 0)
    {
        const float angle = QuaternionAngle(m_CarveSnapshotRotation, transform->GetRotation());
        // Angle times size estimates how far the shape's outer parts swing. Extent (0.5, 1, 0.5)
        // has square 1.5 and scale (1, 1, 1) has square 3, so turning 0.2 radians gives 0.18 and
        // 0.3 radians gives 0.405.
        if (angle * angle * m_CarveExtentSquared * SqrMagnitude(m_CarveSnapshotScale) > threshold)
            return true;
    }
    if ((m_CarveChangeFlags & kCarveScaled) != 0 &&
        SqrMagnitude(transform->GetWorldScaleLossy() - m_CarveSnapshotScale) * m_CarveExtentSquared > threshold)
        return true;
    return false;
}

void NavMeshObstacle::TakeCarveShape(Vector3f* localExtent)
{
    AABB bounds;
    GameObject* owner = GetGameObjectPtr();
    *localExtent = owner != nullptr && CalculateLocalAABB(*owner, bounds) ? bounds.GetExtent()
                                                                          : Vector3f(m_Radius, m_Height, m_Radius);
    if (const Transform* transform = GetTransform())
    {
        m_CarveSnapshotPosition = transform->GetPosition();
        m_CarveSnapshotRotation = transform->GetRotation();
        m_CarveSnapshotScale = transform->GetWorldScaleLossy();
    }
    m_CarveExtentSquared = SqrMagnitude(*localExtent);
    // Clearing the flags belongs with the new snapshot: from here on, changes are measured against
    // the shape just handed out.
    m_CarveChangeFlags = 0;
}

void NavMeshObstacle::OnTransformChanged(MessageData& data)
{
    const int mask = data.GetInt();
    if ((mask & kPositionChanged) != 0)
        m_CarveChangeFlags |= kCarveMoved;
    if ((mask & kRotationChanged) != 0)
        m_CarveChangeFlags |= kCarveRotated;
    if ((mask & kScaleChanged) != 0)
        m_CarveChangeFlags |= kCarveScaled;
    // Rotation alone is left out because the crowd's cylinder is always upright; it matters only
    // to the carved shape.
    if ((mask & (kPositionChanged | kScaleChanged)) != 0)
        WriteShape();
}

void NavMeshObstacle::OnDidVelocityChange(MessageData& data)
{
    if (const Vector3f* velocity = data.GetPointer<const Vector3f>())
        SetVelocity(*velocity);
}
