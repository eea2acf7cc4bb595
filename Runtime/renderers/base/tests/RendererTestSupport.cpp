/*
 * Registers the two test classes and builds and tears down the game object that the renderer tests
 * work on. Visibility messages arrive through the class's message handlers and the renderer's
 * events through a callback, and both append to the recorder's one list, so a test can check their
 * order across the two routes. The callback has to be removed while renderer and recorder are
 * still alive.
 */
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(BoxTestRenderer)
IMPLEMENT_CLASS_WITH_CALLBACKS(VisibilityRecorder, &VisibilityRecorder::InitializeClass, nullptr, nullptr)

namespace
{
// The message is a template argument, so one body serves both handlers and takes the text from the
// descriptor. The cast holds because they are registered for the recorder's class ID.
template <const MessageDescriptor* Message>
void RecordVisibility(Object& receiver, int, MessageData&)
{
    static_cast<VisibilityRecorder&>(receiver).heard.push_back(Message->name);
}

void RecordEvent(void* userData, Object*, int eventCode)
{
    static_cast<VisibilityRecorder*>(userData)->heard.push_back("event " + std::to_string(eventCode));
}
} // namespace

void VisibilityRecorder::InitializeClass()
{
    RegisterMessageHandler(ClassID_VisibilityRecorder, kOnBecameVisible, &RecordVisibility<&kOnBecameVisible>, 0);
    RegisterMessageHandler(ClassID_VisibilityRecorder, kOnBecameInvisible, &RecordVisibility<&kOnBecameInvisible>,
                           0);
}

namespace renderertest
{
RendererObject::RendererObject()
{
    gameObject = CreateGameObjectWithTransform("renderer");
    renderer = static_cast<BoxTestRenderer*>(
        GetComponentServices().AddComponent(*gameObject, ClassID_BoxTestRenderer, nullptr, nullptr));
    recorder = static_cast<VisibilityRecorder*>(
        GetComponentServices().AddComponent(*gameObject, ClassID_VisibilityRecorder, nullptr, nullptr));
    // The recorder travels as the user data; removal passes the same pair.
    renderer->AddEventCallback(&RecordEvent, recorder);
}

RendererObject::~RendererObject()
{
    renderer->RemoveEventCallback(&RecordEvent, recorder);
    DestroyGameObjectWithComponents(gameObject);
}

void DestroyGameObjectWithComponents(GameObject* gameObject)
{
    gameObject->MarkBeingDestroyed();
    // Walks from the end, so taking out a component does not shift the indices still to come.
    for (int i = gameObject->GetComponentCount(); i-- > 0;)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component != nullptr && component->GetClassID() == ClassID(Transform))
            static_cast<Transform*>(component)->RemoveFromParent();
        gameObject->RemoveComponentAtIndex(i);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(gameObject);
}
} // namespace renderertest
