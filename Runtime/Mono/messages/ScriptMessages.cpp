#include "Runtime/Mono/messages/ScriptMessages.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <cstdint>

namespace
{
/// The game object under its instance ID, only while it is the same object.
GameObject* LiveGameObject(int instanceID, const GameObject* expected)
{
    Object* object = Object::FindObjectByInstanceID(instanceID);
    if (object == nullptr || (expected != nullptr && object != expected) ||
        !object->IsDerivedFromClassID(ClassID(GameObject)))
        return nullptr;
    return static_cast<GameObject*>(object);
}

int ParentGameObjectID(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformPtr();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    return parentObject != nullptr ? parentObject->GetInstanceID() : 0;
}

/// The method a message's name finds in the last script class asked: the
/// receivers of one message are mostly of a few classes, and the name need
/// not be hashed again for each. The method records live as long as the
/// runtime; the class is compared too, so a script cache freed and made
/// again at the same address for another class is not taken for the last.
class MessageMethodMemo
{
public:
    explicit MessageMethodMemo(const char* methodName) : m_MethodName(methodName) {}

    ScriptingMethod* Find(const MonoBehaviour& behaviour)
    {
        const MonoScriptCache* cache = behaviour.GetScriptCache();
        MonoClass* klass = behaviour.GetScriptClass();
        if (cache != m_Cache || klass != m_Class || cache == nullptr)
        {
            m_Method = behaviour.FindMethod(m_MethodName);
            m_Cache = cache;
            m_Class = klass;
        }
        return m_Method;
    }

private:
    const char* m_MethodName;
    const MonoScriptCache* m_Cache = nullptr;
    MonoClass* m_Class = nullptr;
    ScriptingMethod* m_Method = nullptr;
};

/// One message on its walk. The value is held in a handle across the calls:
/// scripts allocate and the collector moves objects. Its class, which does
/// not move, is read once for every receiver.
struct HeldMessage
{
    HeldMessage(const char* methodName, MonoObject* argument)
        : methods(methodName), value(argument), valueClass(DescribeScriptingArgument(argument))
    {
    }

    MessageMethodMemo methods;
    ScriptingObjectHandle value;
    ScriptingArgumentClass valueClass;
};

bool SendHeld(GameObject& gameObject, HeldMessage& message)
{
    if (!gameObject.IsActive())
        return false;
    const int gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || !behaviour->HasInstance())
            continue;
        ScriptingMethod* method = message.methods.Find(*behaviour);
        if (method == nullptr)
            continue;
        const int behaviourID = behaviour->GetInstanceID();
        const std::uint64_t removalsBefore = Object::GetInstanceIDTableRemovals();
        behaviour->InvokeMethodOrCoroutine(method, message.value.Get(), message.valueClass);
        found = true;
        // Nothing destroyed during the call: the game object and its list stand.
        if (Object::GetInstanceIDTableRemovals() == removalsBefore)
            continue;
        if (LiveGameObject(gameObjectID, &gameObject) == nullptr)
            return true;
        // A receiver that removed itself moved the next entry into its place.
        Component* now = i < gameObject.GetComponentCount() ? gameObject.GetComponentPtrAtIndex(i) : nullptr;
        if (now != nullptr && now->GetInstanceID() != behaviourID && Object::FindObjectByInstanceID(behaviourID) == nullptr)
            --i;
    }
    return found;
}

bool BroadcastHeld(GameObject& gameObject, HeldMessage& message)
{
    const int gameObjectID = gameObject.GetInstanceID();
    bool found = SendHeld(gameObject, message);
    GameObject* self = LiveGameObject(gameObjectID, &gameObject);
    Transform* transform = self != nullptr ? self->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return found;
    // The children as they are now, by instance ID: a receiver that destroys
    // or moves a child must not make its later siblings miss the message, and
    // a destroyed child is skipped (with it go its own children).
    dynamic_array<int> children(kMemTempAlloc);
    children.reserve(static_cast<size_t>(transform->GetChildCount()));
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr)
            children.push_back(childObject->GetInstanceID());
    }
    for (int childID : children)
    {
        if (GameObject* childObject = LiveGameObject(childID, nullptr))
            found = BroadcastHeld(*childObject, message) || found;
    }
    return found;
}

bool UpwardsHeld(GameObject& gameObject, HeldMessage& message)
{
    bool found = false;
    GameObject* current = &gameObject;
    while (current != nullptr)
    {
        const int currentID = current->GetInstanceID();
        const int parentID = ParentGameObjectID(*current);
        found = SendHeld(*current, message) || found;
        GameObject* stillThere = LiveGameObject(currentID, current);
        current = stillThere != nullptr ? LiveGameObject(ParentGameObjectID(*stillThere), nullptr)
                                        : LiveGameObject(parentID, nullptr);
    }
    return found;
}

const char* WalkName(ScriptMessageWalk walk)
{
    switch (walk)
    {
        case kScriptMessageBroadcast:
            return "BroadcastMessage";
        case kScriptMessageUpwards:
            return "SendMessageUpwards";
        case kScriptMessageToGameObject:
            break;
    }
    return "SendMessage";
}
} // namespace

bool SendScriptMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* value)
{
    HeldMessage message(methodName, value);
    return SendHeld(gameObject, message);
}

bool BroadcastScriptMessage(GameObject& gameObject, const char* methodName, MonoObject* value)
{
    HeldMessage message(methodName, value);
    return BroadcastHeld(gameObject, message);
}

bool SendScriptMessageUpwards(GameObject& gameObject, const char* methodName, MonoObject* value)
{
    HeldMessage message(methodName, value);
    return UpwardsHeld(gameObject, message);
}

void SendScriptMessageWithOptions(ScriptMessageWalk walk, GameObject& gameObject, const char* methodName,
                                  MonoObject* value, int options)
{
    const int gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    switch (walk)
    {
        case kScriptMessageToGameObject:
            found = SendScriptMessageToGameObject(gameObject, methodName, value);
            break;
        case kScriptMessageBroadcast:
            found = BroadcastScriptMessage(gameObject, methodName, value);
            break;
        case kScriptMessageUpwards:
            found = SendScriptMessageUpwards(gameObject, methodName, value);
            break;
    }
    if (!found && options == kSendMessageRequireReceiver)
        ErrorStringObject(FormatString("%s %s has no receiver!", WalkName(walk), methodName), gameObjectID);
}
