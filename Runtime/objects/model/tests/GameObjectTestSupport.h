#pragma once
// Components that record what happens to them, for the game-object and
// message tests, and a double of the player loop's component services.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"

#include <functional>
#include <map>
#include <type_traits>
#include <string>
#include <vector>

// Free class IDs, below the limit and absent from the engine's table.
constexpr int ClassID_RecordingComponent = 210;
constexpr int ClassID_DerivedRecordingComponent = 211;
constexpr int ClassID_ScriptLikeComponent = 214;
constexpr int ClassID_SilentComponent = 215;
constexpr int ClassID_MismatchedComponent = 216;

/// Appends "<event> <label>" lines to RecordedEvents(); an awakening records
/// its mode and whether the game object was already active then ("awake8:1 a").
/// Handles "OnLayersChanged", "OnDidAddComponent" and "OnTransformChanged"
/// (kept apart in m_TransformMasks, since the Transform sends it whenever it
/// moves; the handler adds 1 to the integer it carries).
class RecordingComponent : public Component
{
    REGISTER_DERIVED_CLASS(RecordingComponent, Component)

    RecordingComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    int GetSupportedMessages() override { return m_Supported; }
    void OnSupportedMessagesChanged(int mask) override;
    void OnGameObjectDestroying() override;
    void Deactivate(int operation) override;

    void OnLayersChanged(MessageData& data);
    void OnDidAddComponent(MessageData& data);
    void OnTransformChanged(MessageData& data);

    static void InitializeClass();

    std::string m_Label;
    int m_Supported = 0;
    int m_LastSeenMask = -1;
    std::vector<int> m_TransformMasks;
    /// Run from Deactivate, after recording.
    std::function<void(RecordingComponent&)> m_OnDeactivate;
};

/// Registers no handler of its own.
class DerivedRecordingComponent : public RecordingComponent
{
    REGISTER_DERIVED_CLASS(DerivedRecordingComponent, RecordingComponent)

    DerivedRecordingComponent(MemoryLabel label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}
};

/// Stands in for the script behaviour: one handler for all messages, and a
/// check that answers m_CanHandle.
class ScriptLikeComponent : public Component
{
    REGISTER_DERIVED_CLASS(ScriptLikeComponent, Component)

    ScriptLikeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();

    std::vector<int> m_Received;
    bool m_CanHandle = true;
};

/// Handles nothing.
class SilentComponent : public Component
{
    REGISTER_DERIVED_CLASS(SilentComponent, Component)

    SilentComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

/// Registers "OnLayersChanged" expecting an integer, which the message does not carry.
class MismatchedComponent : public Component
{
    REGISTER_DERIVED_CLASS(MismatchedComponent, Component)

    MismatchedComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    int m_Calls = 0;
};

void RegisterClass_RecordingComponent();
void RegisterClass_DerivedRecordingComponent();
void RegisterClass_ScriptLikeComponent();
void RegisterClass_SilentComponent();
void RegisterClass_MismatchedComponent();
void RegisterGameObjectTestClasses();

std::vector<std::string>& RecordedEvents();

/// Installs itself; records AddComponentUnchecked calls and answers conflicts
/// from m_Conflicts, falling through to the default for the adding itself.
class FakeComponentServices : public ComponentServicesInterface
{
public:
    FakeComponentServices() { SetComponentServices(this); }
    ~FakeComponentServices() override { SetComponentServices(nullptr); }

    Component* AddComponentUnchecked(GameObject& gameObject, int classID, Object* script,
                                     std::string* error) override;
    const std::vector<int>& GetConflictingClasses(int classID) override;

    std::vector<std::pair<int, int>> m_AddCalls;
    std::map<int, std::vector<int>> m_Conflicts;
};

/// A game object made the way code makes one (run-time ID, reset, awakened),
/// with a Transform and the given name; not yet activated.
GameObject& MakeTestGameObject(const char* name);
/// A component of the class attached with AddComponentInternal.
template <class T>
T& AddTestComponent(GameObject& gameObject, const char* label = "")
{
    T* component = ProduceObject<T>();
    component->Reset();
    if constexpr (std::is_base_of_v<RecordingComponent, T>)
        component->m_Label = label;
    gameObject.AddComponentInternal(*component);
    return *component;
}
/// Destroys the game object and its components (not its children).
void DestroyTestGameObject(GameObject& gameObject);
