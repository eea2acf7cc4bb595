/*
 * Provides component classes that note what the object model calls on them, plus helpers that
 * build and take apart game objects for the tests. RecordingComponent writes its life-cycle events
 * and some of its messages into one shared list, in call order, while ScriptLikeComponent and
 * MismatchedComponent keep their own records. The classes have to be registered before the class
 * initialisers run, and the InitializeClass functions tie messages to handlers.
 */
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"

#include "Runtime/objects/model/Transform.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(RecordingComponent, &RecordingComponent::InitializeClass, nullptr, nullptr)
IMPLEMENT_CLASS(DerivedRecordingComponent)
IMPLEMENT_CLASS_WITH_CALLBACKS(ScriptLikeComponent, &ScriptLikeComponent::InitializeClass, nullptr, nullptr)
IMPLEMENT_CLASS(SilentComponent)
IMPLEMENT_CLASS_WITH_CALLBACKS(MismatchedComponent, &MismatchedComponent::InitializeClass, nullptr, nullptr)

std::vector<std::string>& RecordedEvents()
{
    // One list for all recording components, so the order between different objects can be
    // checked. It is not emptied here; entries stay until a caller clears them.
    static std::vector<std::string> events;
    return events;
}

namespace
{
void Record(const RecordingComponent& component, const std::string& event)
{
    RecordedEvents().push_back(event + " " + component.m_Label);
}

void ScriptLikeHandleAll(Object& receiver, int messageIndex, MessageData&)
{
    static_cast<ScriptLikeComponent&>(receiver).m_Received.push_back(messageIndex);
}

bool ScriptLikeCanHandle(Object& receiver, int, MessageData&)
{
    return static_cast<ScriptLikeComponent&>(receiver).m_CanHandle;
}

void MismatchedHandler(Object& receiver, int, MessageData&)
{
    ++static_cast<MismatchedComponent&>(receiver).m_Calls;
}
} // namespace

void RecordingComponent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // An active component labelled A, awakened with mode value 2, gives "awake2:1 A".
    Record(*this, "awake" + std::to_string(static_cast<int>(mode)) + ":" + (IsActive() ? "1" : "0"));
}

void RecordingComponent::OnSupportedMessagesChanged(int mask)
{
    m_LastSeenMask = mask;
}

void RecordingComponent::OnGameObjectDestroying()
{
    Record(*this, "destroying");
}

void RecordingComponent::Deactivate(int operation)
{
    Record(*this, "deactivate" + std::to_string(operation));
    // Called after the entry is made, so whatever the hook triggers is listed behind this
    // deactivation.
    if (m_OnDeactivate)
        m_OnDeactivate(*this);
}

void RecordingComponent::OnLayersChanged(MessageData&)
{
    Record(*this, "layers");
}

void RecordingComponent::OnDidAddComponent(MessageData& data)
{
    const Component* added = data.GetPointer<Component>();
    Record(*this, "added:" + (added ? Object::GetClassNameByID(added->GetClassID()) : std::string("null")));
}

void RecordingComponent::OnTransformChanged(MessageData& data)
{
    m_TransformMasks.push_back(data.GetInt());
    // Changed after the mask was noted and through the reference, so a receiver given the same
    // MessageData afterwards gets the raised value.
    data.data += 1;
}

void RecordingComponent::InitializeClass()
{
    RegisterMessageHandler<RecordingComponent, &RecordingComponent::OnLayersChanged>(kOnLayersChanged, 0);
    RegisterMessageHandler<RecordingComponent, &RecordingComponent::OnDidAddComponent>(kOnDidAddComponent,
                                                                                        ClassID(Component));
    RegisterMessageHandler<RecordingComponent, &RecordingComponent::OnTransformChanged>(kOnTransformChanged,
                                                                                         kMessageParameterInt);
}

void ScriptLikeComponent::InitializeClass()
{
    RegisterAllMessagesHandler(ClassID_ScriptLikeComponent, &ScriptLikeHandleAll, &ScriptLikeCanHandle);
}

void MismatchedComponent::InitializeClass()
{
    // The int parameter disagrees with the 0 that RecordingComponent registers for the same
    // message; the mismatch is deliberate and is reported when the dispatch table is built.
    RegisterMessageHandler(ClassID_MismatchedComponent, kOnLayersChanged, &MismatchedHandler, kMessageParameterInt);
}

void RegisterGameObjectTestClasses()
{
    RegisterClass_RecordingComponent();
    RegisterClass_DerivedRecordingComponent();
    RegisterClass_ScriptLikeComponent();
    RegisterClass_SilentComponent();
    RegisterClass_MismatchedComponent();
}

Component* FakeComponentServices::AddComponentUnchecked(GameObject& gameObject, int classID, Object* script,
                                                        std::string* error)
{
    // Noted before the attempt, so a refused add is listed too.
    m_AddCalls.emplace_back(gameObject.GetInstanceID(), classID);
    return ComponentServicesInterface::AddComponentUnchecked(gameObject, classID, script, error);
}

const std::vector<int>& FakeComponentServices::GetConflictingClasses(int classID)
{
    return m_Conflicts[classID];
}

GameObject& MakeTestGameObject(const char* name)
{
    GameObject* gameObject = ProduceObject<GameObject>();
    gameObject->Reset();
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->SetName(name);
    // A plain local services object does the add, so the Transform does not show up in the
    // m_AddCalls of an installed FakeComponentServices.
    ComponentServicesInterface plainServices;
    plainServices.AddComponentUnchecked(*gameObject, ClassID(Transform), nullptr, nullptr);
    return *gameObject;
}

void DestroyTestGameObject(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        const int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        // The Transform leaves its parent before it is freed, so the parent is not left pointing
        // at it.
        if (component != nullptr && component->GetClassID() == ClassID(Transform))
            static_cast<Transform*>(component)->RemoveFromParent();
        // Taken out of the list before it is freed, so the object does not hold a dead pointer;
        // the count also falls, which ends the loop.
        gameObject.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}
