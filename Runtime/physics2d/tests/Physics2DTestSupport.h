#pragma once
// A small 2D scene for the physics tests: game objects made from code with
// their components, a fixed-step clock the test advances, the settings
// manager in its slot, and a component that records the 2D messages its
// game object receives. Everything made is destroyed after each test.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr int ClassID_MessageRecorder2D = 217;

/// Records "<message> <other collider's object>" for every 2D message its
/// game object receives, in order; collision lines also keep the record.
class MessageRecorder2D : public Component
{
    REGISTER_DERIVED_CLASS(MessageRecorder2D, Component)

    struct Line
    {
        std::string text;
        Vector2f normal;
        Vector2f relativeVelocity;
        int pointCount;
    };

    MessageRecorder2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    void Record(const char* message, MessageData& data);

    std::vector<Line> m_Lines;
    /// Run after each recorded message.
    void (*m_After)(MessageRecorder2D& self, const char* message) = nullptr;
};
void RegisterClass_MessageRecorder2D();

/// The clock the manager reads: the test sets the frame time.
class TestClock2D : public GameClockInterface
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

class Physics2DScene : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// An active game object at the position, turned by degrees about z.
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                           float degrees = 0.0f, GameObject* parent = nullptr);
    template <class T>
    T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddByClassID(gameObject, T::GetClassIDStatic()));
    }
    Component* AddByClassID(GameObject& gameObject, int classID);
    /// A dynamic body with a box collider of the size.
    Rigidbody2D& MakeBox(const char* name, const Vector3f& position, const Vector2f& size, float degrees = 0.0f);
    /// A static edge line through the points (on the ground body).
    GameObject& MakeGroundLine(const char* name, const std::vector<Vector2f>& points);
    /// One fixed step: the clock advances, then the manager's step.
    void Step(int count = 1);
    void Destroy(GameObject& gameObject);

    Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    Physics2DSettings& Settings() { return *m_Settings; }
    Transform& TransformOf(GameObject& gameObject) { return *gameObject.GetTransformPtr(); }

    TestClock2D m_Clock;
    Physics2DSettings* m_Settings = nullptr;
    std::vector<GameObject*> m_Objects;
};
