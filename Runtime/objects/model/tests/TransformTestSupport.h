#pragma once
// Shared pieces of the transform tests: a component that records the masks of
// "OnTransformChanged", a stand-in for the UI's rect transform, a log capture
// that keeps the line of each report, and a fixture that builds game objects
// with transforms and destroys them afterwards.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A class ID free in the engine's table.
constexpr int ClassID_TransformChangeListener = 206;
// The rect transform's own ID, so that kind tests find the stand-in.
constexpr int ClassID_TestRectTransform = 224;

/// Records every "OnTransformChanged" mask; runs m_OnDeactivate when its game
/// object becomes inactive.
class TransformChangeListener : public Component
{
    REGISTER_DERIVED_CLASS(TransformChangeListener, Component)

    TransformChangeListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void OnTransformChanged(MessageData& data) { m_Masks.push_back(data.GetInt()); }
    void Deactivate(int operation) override
    {
        if (m_OnDeactivate)
            m_OnDeactivate(operation);
    }

    std::vector<int> m_Masks;
    std::function<void(int)> m_OnDeactivate;
};

class TestRectTransform : public Component
{
    REGISTER_DERIVED_CLASS(TestRectTransform, Component)

    TestRectTransform(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

void RegisterClass_TransformChangeListener();
void RegisterClass_TestRectTransform();
/// Registers the listener's handler; between numbering and building the dispatch table.
void RegisterTransformTestMessageHandlers();

/// Every report with its mode, line and object while alive; the console stays quiet.
class ReportCapture
{
public:
    struct Entry
    {
        std::string message;
        int mode;
        int line;
        int instanceID;
    };

    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<Entry>& Entries() const;
    /// Reports whose message contains fragment.
    int Count(const std::string& fragment) const;
    /// The first report containing fragment, or null.
    const Entry* Find(const std::string& fragment) const;
};

/// Builds active game objects with a Transform each; everything made through
/// it is destroyed at the end of the test.
class TransformFixture : public ::testing::Test
{
protected:
    ~TransformFixture() override;

    /// An active game object named name with a reset Transform under parent.
    Transform& MakeTransform(const char* name, Transform* parent = nullptr);
    /// A Transform without a game object.
    Transform& MakeLooseTransform();
    /// Attaches a listener to the transform's game object.
    TransformChangeListener& Listen(Transform& transform);
    /// Sets the local pose in one go; scale defaults to one.
    static void Pose(Transform& transform, const Vector3f& position, const Vector3f& eulerDegrees,
                     const Vector3f& scale = Vector3f::one);
    /// Keeps the object for destruction at the end of the test.
    void Track(Object* object) { m_Objects.push_back(object); }

    std::vector<Object*> m_Objects;
};

::testing::AssertionResult MatricesNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float epsilon);
::testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual, float epsilon);
