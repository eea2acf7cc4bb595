/*
 * Answers queries on live game objects by walking three structures: the Transform links, the tag
 * lists and the table of objects by instance ID. The upward searches and the tag searches each
 * share one template, which takes a callable that decides on each game object, so the public
 * functions differ mainly in the test they pass. The walks hold plain pointers and make no copy of
 * what they walk, so nothing may be destroyed or relinked meanwhile. The broadcast runs handlers
 * that can do just that, and therefore keeps instance IDs instead.
 */
#include "Runtime/player/components/GameObjectQueries.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"

#include <set>

namespace
{
// Null both for a root and for a game object without a Transform, which is what ends the upward
// walk in FindInParents.
GameObject* ParentGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformPtr();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Calls find on the game object itself first, then on each ancestor, and stops at the first
// non-null result, so the nearest match wins.
template <class Find>
Component* FindInParents(GameObject& gameObject, Find find)
{
    // Needed apart from the loop: the loop would still test the game object itself and could
    // return a component where the contract promises null.
    if (gameObject.GetTransformPtr() == nullptr)
        return nullptr;
    for (GameObject* each = &gameObject; each != nullptr; each = ParentGameObject(*each))
    {
        if (Component* found = find(*each))
            return found;
    }
    return nullptr;
}

// Parents come before children: a root A with children B and D, where B has a child C, is
// collected as A, B, C, D. The vector is appended to and not cleared, so results of several calls
// can be gathered in one.
void CollectInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out)
{
    if (includeInactive || gameObject.IsActive())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            // The class is tested by ID first, so the component pointer is fetched for matches
            // only.
            if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
                continue;
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(component);
        }
    }
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr)
            CollectInChildren(*childObject, includeInactive, classID, out);
    }
}
} // namespace

void SendMessageToEveryActiveGameObject(const MessageDescriptor& message, MessageData& data)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    // The set gives the ascending order of delivery, whatever order the search returned. The
    // pointers in gameObjects must not be used once the first handler has run, since a handler may
    // have freed what they point to.
    std::set<int> activeIDs;
    for (Object* object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.insert(object->GetInstanceID());
    }
    // Looked up again each time: a handler may destroy or deactivate others.
    for (int instanceID : activeIDs)
    {
        Object* object = Object::FindObjectByInstanceID(instanceID);
        // The class is checked as well as null, because the cast below is unchecked and relies on
        // the ID still naming a game object.
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(GameObject)))
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        if (gameObject.IsActive())
            gameObject.SendEngineMessage(message, data);
    }
}

namespace
{
/// The first game object of the tag that `accept` takes, walking the tag's
/// list in place; null when it takes none.
template <class Accept>
GameObject* FirstTagged(int tag, const Accept& accept)
{
    // Without lists there is nothing to search, and the callers see the same result as for a tag
    // nobody carries.
    GameObjectLists* lists = GetGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    // Tag 0 has a list of its own, while all other tags share one. A search for tag 5 therefore
    // walks the tagged list and has to skip owners with other tags, hence the comparison below.
    GameObjectListNode& head = tag != 0 ? lists->tagged : lists->untagged;
    // The list is circular with head as its sentinel, so reaching head again means the end, and an
    // empty list ends at once. The next link is read after accept has run, so accept must not
    // unlink or destroy the node's owner.
    for (GameObjectListNode* node = head.next; node != &head; node = node->next)
    {
        if (node->owner != nullptr && node->owner->GetTag() == tag && accept(*node->owner))
            return node->owner;
    }
    return nullptr;
}
} // namespace

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    FirstTagged(tag, [&out](GameObject& gameObject) {
        out.push_back(&gameObject);
        // Refusing each one keeps the walk going to the end of the list, so every match is
        // appended.
        return false;
    });
}

GameObject* FindGameObjectWithTag(int tag)
{
    return FirstTagged(tag, [](GameObject&) { return true; });
}

Behaviour* FindMainCamera()
{
    // No list of the tagged: scripts ask every frame.
    Behaviour* found = nullptr;
    FirstTagged(kMainCameraTag, [&found](GameObject& gameObject) {
        Component* camera = gameObject.FindComponentOfExactClass(ClassID(Camera));
        // A camera that is missing or disabled refuses this game object, and the search moves on
        // to the next one with the tag. The class test comes before the cast that reads the
        // enabled state.
        if (camera == nullptr || !camera->IsDerivedFromClassID(ClassID(Behaviour)) ||
            !static_cast<Behaviour*>(camera)->GetEnabled())
            return false;
        found = static_cast<Behaviour*>(camera);
        return true;
    });
    return found;
}

Component* FindComponentInParents(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& each) { return each.FindComponentDerivedFrom(classID); });
}

Component* FindComponentOfExactClassInParents(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& each) { return each.FindComponentOfExactClass(classID); });
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out)
{
    CollectInChildren(gameObject, includeInactive, classID, out);
}

void GetComponentsInChildrenIncludingInactive(GameObject& gameObject, int classID, std::vector<Component*>& out)
{
    CollectInChildren(gameObject, true, classID, out);
}

Component* FindMonoBehaviourOfScriptClass(GameObject& gameObject, int classID, Object* script)
{
    // For other classes the script is ignored, even when one is given.
    if (classID != ClassID(MonoBehaviour))
        return gameObject.FindComponentDerivedFrom(classID);
    if (script == nullptr)
        return nullptr;
    ComponentScriptingInterface& scripting = GetComponentScripting();
    ScriptingClassPtr klass = scripting.GetClassOfScript(*script);
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        // The test is by subclass, so a behaviour whose class derives from the script's class also
        // matches. Component order decides between several matches.
        if (behaviour != nullptr && scripting.IsSubclassOf(scripting.GetInstanceClass(*behaviour), klass))
            return behaviour;
    }
    return nullptr;
}

bool IsMonoBehaviour(const Object* object)
{
    return object != nullptr && object->IsDerivedFromClassID(ClassID(MonoBehaviour));
}

Component* CastToMonoBehaviour(Component* component)
{
    return IsMonoBehaviour(component) ? component : nullptr;
}

int TagNameToTagOrRaise(const std::string& tagName)
{
    const int tag = TagManager::StringToTag(tagName);
    if (tag == -1)
        GetComponentScripting().RaiseVeltoException(FormatString("Tag: %s is not defined!", tagName.c_str()));
    return tag;
}

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    // The exact class is compared, so the cast to Component is made for script behaviours alone.
    // Other objects get the engine prefix before their own class name.
    if (object->GetClassID() == ClassID(MonoBehaviour))
        type = GetComponentScripting().GetScriptFullClassName(static_cast<Component&>(*object));
    else
        type = "VeltoEngine." + object->GetOwnClassName();
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}

void OpenConsoleFileUnsupported()
{
    ErrorString("Opening Console File is not supported on this platform.");
}
