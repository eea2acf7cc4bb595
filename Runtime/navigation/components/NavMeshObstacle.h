#pragma once
// Something agents keep away from: a moving upright cylinder in the crowd,
// or, when it carves, a box cut out of the mesh that is cut again once it
// has drifted, turned or grown past its move threshold.

#include <cstdint>

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

struct MessageData;
class Transform;

class NavMeshObstacle : public Behaviour
{
    REGISTER_DERIVED_CLASS(NavMeshObstacle, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    /// Why the carved shape may need cutting again.
    enum CarveChange : uint32_t
    {
        kCarveMoved = 1 << 0,
        kCarveRotated = 1 << 1,
        kCarveScaled = 1 << 2,
        kCarveForced = 1 << 3,
    };

    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetToDefaults() override;
    int GetSupportedMessages() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    Vector3f GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity);
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve);
    float GetCarvingMoveThreshold() const { return m_MoveThreshold; }
    void SetCarvingMoveThreshold(float threshold);

    // The manager's and carving's calls.
    void ValidateObstacle();
    void LeaveObstacleCrowd();
    bool HasCarveShapeChanged() const;
    /// The shape to cut (the local extent about the transform's origin) and
    /// its snapshot for the next change test.
    void TakeCarveShape(Vector3f* localExtent);
    uint32_t CarveChangeFlags() const { return m_CarveChangeFlags; }

    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& ManagerIndex() { return m_ManagerIndex; }
    int& CarvingIndex() { return m_CarvingIndex; }

private:
    // The kinds of script value, each refused and reported once.
    enum ValueKind : uint32_t
    {
        kValueRadius = 1 << 0,
        kValueHeight = 1 << 1,
        kValueVelocity = 1 << 2,
        kValueThreshold = 1 << 3,
    };

    void JoinObstacleCrowd();
    void UpdateCarvingRegistration();
    void WriteShape();
    bool Accept(float value, ValueKind kind, const char* what);
    Transform* GetTransform() const;
    void OnTransformChanged(MessageData& data);
    void OnDidVelocityChange(MessageData& data);

    float m_Radius;
    float m_Height;
    float m_MoveThreshold;
    bool m_Carve;

    int m_ManagerIndex;
    int m_CrowdHandle;
    Vector3f m_Velocity;
    Vector3f m_CarveSnapshotPosition;
    Quaternionf m_CarveSnapshotRotation;
    Vector3f m_CarveSnapshotScale;
    float m_CarveExtentSquared;
    uint32_t m_CarveChangeFlags;
    int m_CarvingIndex;
    uint32_t m_RefusedKinds;
};

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Radius);
    TRANSFER(m_Height);
    TRANSFER(m_MoveThreshold);
    TRANSFER(m_Carve);
}

void RegisterClass_NavMeshObstacle();
