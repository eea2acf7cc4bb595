#pragma once
// A small 3D scene for the physics tests: game objects made from code with
// their components, a fixed-step clock the test advances, the manager in its
// slot, and meshes made from points and triangles. Everything made is
// destroyed after each test.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/tests/PhysicsFuzzInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BoxCollider;
class Mesh;
class Rigidbody;

/// Logs the 3D trigger, collision and joint-break messages its game object receives, as
/// a script would see them; a test class of its own.
constexpr int ClassID_MessageRecorder3D = 217;
class Collider;

class MessageRecorder3D : public Component
{
    REGISTER_DERIVED_CLASS(MessageRecorder3D, Component)

public:
    struct Line
    {
        std::string message;
        /// The other side's game object.
        std::string other;
        /// Collisions: the points' normals and this-colliders as the receiver
        /// sees them; the relative velocity is the other's minus the receiver's.
        std::vector<Vector3f> normals;
        std::vector<const Collider*> thisColliders;
        Vector3f relativeVelocity;
        Vector3f normalForce;
        /// "OnJointBreak": the force as the script gets it; "OnControllerColliderHit": the move's length.
        float number = 0.0f;
        /// "OnControllerColliderHit": the touch's point and the move's direction (its normal is in normals).
        Vector3f point;
        Vector3f moveDirection;
    };

    MessageRecorder3D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    int GetSupportedMessages() override { return m_Supported; }
    /// The messages the recorder says it takes, told to its game object.
    void Ask(int supported)
    {
        m_Supported = supported;
        GetGameObject().UpdateSupportedMessages();
    }
    void Record(const char* message, MessageData& data);
    /// "OnCollisionEnter ball" and so on, in order.
    std::vector<std::string> Texts() const;

    std::vector<Line> m_Lines;
    int m_Supported = kSupportsCollisionStay | kSupportsCollisionEnterExit;
    /// Run after each recorded message.
    void (*m_After)(MessageRecorder3D& self, const char* message) = nullptr;
};
void RegisterClass_MessageRecorder3D();

/// The clock the manager reads: the test sets the frame time.
class TestClock3D : public GameClockInterface
{
public:
    double GetCurTime() const override { return m_CurTime; }
    int GetFrameCount() const override { return 0; }
    double GetFixedTime() const override { return m_FixedTime; }
    float GetFixedDeltaTime() const override { return m_FixedDelta; }

    double m_CurTime = 0.0;
    double m_FixedTime = 0.0;
    float m_FixedDelta = 0.02f;
};

class PhysicsScene : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// An active game object at the pose, optionally under a parent.
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                           const Quaternionf& rotation = Quaternionf::identity, GameObject* parent = nullptr);
    template <class T>
    T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddByClassID(gameObject, T::GetClassIDStatic()));
    }
    Component* AddByClassID(GameObject& gameObject, int classID);
    /// A game object with a box collider of the size; with a body when dynamic.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size, bool dynamic);
    /// A mesh of the points and triangles, destroyed with the scene.
    Mesh& MakeMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles);
    /// The same as read from data: a mesh changed by code does not share its
    /// collision data, a loaded one does.
    Mesh& MakeLoadedMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles);
    /// A unit cube's eight corners and its twelve outward triangles.
    Mesh& MakeUnitCube();
    /// One fixed step: the clock advances, then the manager's step.
    void Step(int count = 1);
    /// The object and its children, as the engine destroys a hierarchy.
    void Destroy(GameObject& gameObject);
    void RemoveComponent(Component& component);

    PhysicsManager& Manager() { return *m_Manager; }
    Transform& TransformOf(GameObject& gameObject) { return *gameObject.GetTransformPtr(); }

    TestClock3D m_Clock;
    /// Components destroyed at once (a broken joint's) leave their game objects.
    ComponentRemovingLoop m_Loop;
    PlayerLoopInterface* m_PreviousLoop = nullptr;
    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Mesh*> m_Meshes;
};

/// Degrees about an axis.
Quaternionf AxisDegrees(const Vector3f& axis, float degrees);
