/*
 * Keeps a game object's component list, its activity within the transform hierarchy and its place
 * in two shared lists of active objects. Loading fills the fields through Transfer,
 * CheckConsistency repairs the component list, and AwakeAfterLoad then derives the message mask
 * and list membership. A change of activity runs as one pass: ActivateRecursive compares cached
 * states down the hierarchy and queues components to wake, and ActivateInternal runs that queue
 * afterwards. Code that changes the component list must call UpdateSupportedMessages, because the
 * mask is stored and not computed on demand. The shared lists exist only between InitializeClass
 * and CleanupClass.
 */
#include "Runtime/objects/model/GameObject.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <new>
#include <optional>
#include <string>

IMPLEMENT_CLASS_WITH_CALLBACKS(GameObject, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(GameObject)

namespace
{
// Owned by InitializeClass and CleanupClass. While it is null, game objects still work but are
// filed in no list.
GameObjectLists* g_GameObjectLists = nullptr;

// Set on a component that CheckConsistency drops because it names another game object as its
// owner.
constexpr int kHideFlagsOfRejectedComponent = 13;

// An empty circular list is a head linked to itself, so inserting and unlinking need no null
// checks at either end. The null owner tells a head apart from a game object's node.
void InitializeListHead(GameObjectListNode& head)
{
    head.next = &head;
    head.previous = &head;
    head.owner = nullptr;
}

void EmptyList(GameObjectListNode& head)
{
    // Unlink moves head.next on to the following node, so the loop ends once the head points to
    // itself again.
    while (head.next != &head)
        head.next->Unlink();
}

const char* ClassNameOf(int classID)
{
    return Object::GetClassNameByID(classID).c_str();
}
} // namespace

void GameObjectListNode::InsertAfter(GameObjectListNode& head)
{
    // Leaving the old list first keeps its neighbours from pointing at a node that now sits
    // elsewhere.
    if (IsInList())
        Unlink();
    // Both of this node's links are set before head.next is overwritten, since the old first node
    // is reached through it. With A at the front, inserting B gives head, B, A.
    next = head.next;
    previous = &head;
    head.next->previous = this;
    head.next = this;
}

void GameObjectListNode::Unlink()
{
    if (!IsInList())
        return;
    next->previous = previous;
    previous->next = next;
    // Null links are what IsInList tests, so a second Unlink does nothing.
    next = nullptr;
    previous = nullptr;
}

GameObjectLists* GetGameObjectLists()
{
    return g_GameObjectLists;
}

void GameObject::InitializeClass()
{
    // A repeated call keeps the existing lists, because nodes may already be linked to their
    // heads.
    if (g_GameObjectLists != nullptr)
        return;
    void* memory = AllocateLabelled(sizeof(GameObjectLists), alignof(GameObjectLists), kMemBaseObject);
    if (memory == nullptr)
        return;
    // Built in labelled memory with placement new, so CleanupClass has to call the destructor
    // itself before FreeLabelled.
    g_GameObjectLists = new (memory) GameObjectLists();
    InitializeListHead(g_GameObjectLists->tagged);
    InitializeListHead(g_GameObjectLists->untagged);
}

void GameObject::CleanupClass()
{
    // Runs ahead of the null test, so the dispatch table is destroyed even when the lists were
    // never made.
    MessageDispatchTable::Destroy();
    if (g_GameObjectLists == nullptr)
        return;
    // Game objects that outlive the lists must not keep links into the heads about to be freed.
    // Once unlinked, their own later Unlink is harmless.
    EmptyList(g_GameObjectLists->tagged);
    EmptyList(g_GameObjectLists->untagged);
    g_GameObjectLists->~GameObjectLists();
    FreeLabelled(g_GameObjectLists, kMemBaseObject);
    g_GameObjectLists = nullptr;
}

// A new object has its own flag off and its active state unknown, so the first IsActive call
// computes the state.
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Components(kMemBaseObject), m_Layer(0), m_Tag(0), m_IsActive(0),
      m_ActiveCached(kActiveStateUnknown), m_IsBeingDestroyed(0), m_IsActivating(0), m_SupportedMessages(0)
{
    // The list starts with size 0 and uses the room inside the object as its storage, with a
    // capacity of kInlineComponentCount entries.
    m_Components.assign_external(reinterpret_cast<ComponentPair*>(m_ComponentRoom), 0, kInlineComponentCount);
    // Lets code walking an active list get from a node back to its game object.
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    // The neighbours in the list would otherwise keep pointers into freed memory.
    m_ActiveListNode.Unlink();
}

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // A copy between live objects keeps its own components.
    if (!transfer.IsCopyingBetweenObjects())
        transfer.Transfer(m_Components, "m_Component", kComponentLinkMetaFlags);
    transfer.Transfer(m_Layer, "m_Layer");

    std::string name;
    // The name travels through a temporary string: filled from m_Name when writing, and copied
    // back under this object's memory label when reading.
    if (!transfer.IsReading())
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name");
    // The name can have any length, so the stream is realigned before the fixed-size fields that
    // follow.
    transfer.Align();
    if (transfer.IsReading())
        m_Name.Set(name.c_str(), GetMemoryLabel());

    transfer.Transfer(m_Tag, "m_Tag");

    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        bool isActive = m_IsActive != 0;
        transfer.Transfer(isActive, "m_IsActive");
    }
    else
    {
        // The same single byte, read as a byte: a damaged file's 2 must not
        // end up in a bool.
        transfer.Transfer(m_IsActive, "m_IsActive");
        // Any non-zero byte becomes 1, so a stored 2 reads as active and is written back as 1.
        if (transfer.IsReading())
            m_IsActive = m_IsActive != 0 ? 1 : 0;
    }
}

// Object slots.

void GameObject::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateSupportedMessages();
    RefileInActiveLists();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.Set(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        if (Component* component = m_Components[i].component.Resolve())
            component->SetHideFlags(flags);
    }
}

// Works in passes: drop entries that cannot be loaded, load the rest, check each component's
// owner, then make sure of the transform. Each pass relies on the earlier ones. An erase leaves i
// unchanged because the next entry slides into its place.
void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const int instanceID = GetInstanceID();

    // Entries whose component is neither in memory nor loadable.
    for (size_t i = 0; i < m_Components.size();)
    {
        if (Object::IsInstanceIDAvailable(m_Components[i].component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                       ClassNameOf(m_Components[i].classID)),
                          instanceID);
        m_Components.erase(m_Components.begin() + i);
    }

    // Loads all remaining components before the first owner is checked.
    for (ComponentPair& entry : m_Components)
        entry.component.Resolve();

    for (size_t i = 0; i < m_Components.size();)
    {
        Component* component = m_Components[i].component.Resolve();
        if (component == nullptr)
        {
            ErrorStringObject(std::string("Failed to load component (") + ClassNameOf(m_Components[i].classID) +
                                  ")! Removing it!",
                              instanceID);
            m_Components.erase(m_Components.begin() + i);
            continue;
        }
        // Three cases: the owner is this object, so the entry stays; the owner is 0, so the
        // component is adopted; the owner is another object, so the entry is dropped and the
        // component's owner is left as it is.
        const int ownerID = component->GetGameObjectInstanceID();
        if (ownerID == instanceID)
        {
            ++i;
            continue;
        }
        const std::string className = component->GetOwnClassName();
        if (ownerID == 0)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject("Component (" + className + ") has a broken GameObject reference. Fixing!",
                              instanceID);
            ++i;
            continue;
        }
        ErrorStringObject("Failed to load component (" + className + ")! Removing it!", instanceID);
        component->SetHideFlags(kHideFlagsOfRejectedComponent);
        m_Components.erase(m_Components.begin() + i);
    }

    // The first transform in list order is kept, and only later ones count as extra. For
    // transform, A, transform, B, the entry at index 2 is the extra one.
    bool foundTransform = false;
    for (size_t i = 0; i < m_Components.size();)
    {
        if (!IsTransformClass(m_Components[i].classID))
        {
            ++i;
            continue;
        }
        if (!foundTransform)
        {
            foundTransform = true;
            ++i;
            continue;
        }
        // For a persistent object the duplicate is only reported, and the list stays as it was
        // loaded.
        if (IsPersistent())
        {
            ErrorStringObject("Object has multiple transform components!", instanceID);
            ++i;
            continue;
        }
        // Resolves to a component here, since the pass above removed entries that gave null.
        Transform* extra = static_cast<Transform*>(m_Components[i].component.Resolve());
        // The extra transform leaves its parent, keeping its world position, before it changes
        // owner.
        extra->SetParent(nullptr, Transform::kWorldPositionStays);
        m_Components.erase(m_Components.begin() + i);
        extra->SetGameObjectInternal(nullptr);

        GameObject* orphan = ProduceObject<GameObject>(0, kMemBaseObject);
        if (orphan != nullptr)
        {
            // The new object is reset and awakened before it receives the transform, so
            // AddComponentInternal works on an initialized owner.
            orphan->Reset();
            orphan->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            orphan->SetName("!! ORPHAN TRANSFORM !!");
            orphan->AddComponentInternal(*extra);
        }
        ErrorStringObject("Object has multiple transform components. Created dummy GameObject and added transform to "
                          "it!",
                          instanceID);
    }

    if (!foundTransform)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", instanceID);
        GetComponentServices().AddComponentUnchecked(*this, ClassID(Transform), nullptr, nullptr);
    }

    // The passes above may have removed or added components, so the mask is rebuilt from the final
    // list.
    UpdateSupportedMessages();
}

// The component list.

Component& GameObject::GetComponentAtIndex(int index)
{
    // The index must be in range and the component must resolve, as neither is checked.
    // GetComponentPtrAtIndex returns null for both cases.
    return *m_Components[static_cast<size_t>(index)].component.Resolve();
}

Component* GameObject::GetComponentPtrAtIndex(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Components.size())
        return nullptr;
    return m_Components[static_cast<size_t>(index)].component.Resolve();
}

void GameObject::AppendComponent(Component& component)
{
    // Growing the list can move it out of the inline room, so references to entries taken before
    // this call must not be used after it.
    ComponentPair& entry = m_Components.push_back();
    entry.classID = component.GetClassID();
    entry.component = &component;
    component.SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component& component)
{
    AppendComponent(component);
    // Flags and owner are in place before AwakeAfterLoad, so the component can rely on both while
    // it awakens.
    component.SetHideFlags(GetHideFlags());
    component.SetGameObjectInternal(this);
    component.AwakeAfterLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data = MessageData::FromPointer(ClassID(Component), &component);
    // The component is already in the list, so it receives this message too if its class handles
    // it.
    SendEngineMessage(kOnDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Components.size())
        return;
    // Resolved before the erase, because the entry holding the reference is gone afterwards.
    Component* component = m_Components[static_cast<size_t>(index)].component.Resolve();
    m_Components.erase(m_Components.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    // Bits that only the removed component supplied disappear. With masks 1 and 2 the total is 3;
    // removing the second leaves 1, and the remaining component is told so.
    UpdateSupportedMessages();
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        if (m_Components[i].component.Resolve() == component)
            return static_cast<int>(i);
    }
    return -1;
}

// Compares the class IDs cached in the entries, so only the matching component is resolved. The
// first match decides, even if its component resolves to null.
Component* GameObject::FindComponentOfExactClass(int classID)
{
    for (ComponentPair& entry : m_Components)
    {
        if (entry.classID == classID)
            return entry.component.Resolve();
    }
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int classID)
{
    for (ComponentPair& entry : m_Components)
    {
        if (IsDerivedFrom(entry.classID, classID))
            return entry.component.Resolve();
    }
    return nullptr;
}

// Conflicts cover derived classes as well. The result is the first such entry in component order,
// whatever the order of the conflict list.
Component* GameObject::FindConflictingComponent(int classID)
{
    const std::vector<int>& conflicts = GetComponentServices().GetConflictingClasses(classID);
    if (conflicts.empty())
        return nullptr;
    for (ComponentPair& entry : m_Components)
    {
        for (int conflicting : conflicts)
        {
            if (IsDerivedFrom(entry.classID, conflicting))
                return entry.component.Resolve();
        }
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Components)
    {
        if (IsDerivedFrom(entry.classID, classID))
            ++count;
    }
    return count;
}

Transform* GameObject::GetTransformPtr()
{
    for (ComponentPair& entry : m_Components)
    {
        if (IsTransformClass(entry.classID))
            return static_cast<Transform*>(entry.component.Resolve());
    }
    return nullptr;
}

// Activation.

bool GameObject::IsActive() const
{
    // The cache holds 0, 1 or kActiveStateUnknown. A known value is returned without looking at
    // the parent, so a changed flag or parent shows only after an activation pass.
    if (m_ActiveCached != kActiveStateUnknown)
        return m_ActiveCached != 0;
    // A game object that still belongs to a serialized file is never active.
    bool active = m_IsActive != 0 && !IsPersistent();
    // Resolving the transform only fills the lazy reference.
    if (Transform* transform = const_cast<GameObject*>(this)->GetTransformPtr())
    {
        Transform* parent = transform->GetParent();
        // The parent matters only when this object could be active by itself. Asking it recurses
        // upwards and fills the caches of the ancestors it reaches.
        if (active && parent != nullptr)
        {
            if (const GameObject* parentObject = parent->GetGameObjectPtr())
                active = parentObject->IsActive();
        }
    }
    m_ActiveCached = active ? 1 : 0;
    return active;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    // The IsActive call above has left 0 in the cache, so the pass can see a change. Under an
    // inactive parent the result is still 0: the flag is stored but nothing wakes.
    m_IsActive = 1;
    ActivateInternal(0);
}

void GameObject::Deactivate(int operation)
{
    if (IsActive())
    {
        m_IsActive = 0;
        ActivateInternal(operation);
    }
    else if (m_IsActive != 0)
    {
        // The object was inactive already because of its parent or because it is persistent, so
        // clearing the flag changes no state and needs no pass.
        m_IsActive = 0;
    }
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(0);
}

namespace
{
void SetSelfActiveRecursive(GameObject& gameObject, bool active)
{
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (childObject != nullptr)
                SetSelfActiveRecursive(*childObject, active);
        }
    }
    // Writes only the flag. The caches keep the old states, which the following pass needs to find
    // out which objects changed.
    gameObject.SetSelfActiveInternal(active);
}
} // namespace

void GameObject::SetActiveRecursively(bool active)
{
    // All flags are set before the single pass. With an inactive root and child, both flags become
    // 1, then the pass finds both going from 0 to 1 and wakes their components from one queue.
    SetSelfActiveRecursive(*this, active);
    ActivateInternal(0);
}

void GameObject::RecheckActiveState()
{
    // An unknown state needs no pass, as the next IsActive call will compute it from the new
    // parent.
    if (m_ActiveCached != kActiveStateUnknown)
        ActivateInternal(0);
}

void GameObject::ActivateInternal(int operation)
{
    // The queue is made for the first component the pass wakes: a pass that
    // wakes none (every deactivation; a scene torn down makes one for each
    // object it destroys) makes no queue and runs no stage. Made on demand, not
    // skipped by the own flag, because a callback of the pass may turn flags on.
    std::optional<AwakeQueue> queue;
    // Queued components awaken only after the whole recursion, when m_IsActivating is cleared
    // again on the objects it visited.
    ActivateRecursive(operation, queue);
    if (queue)
        queue->AwakeForActivation(kActivateAwakeFromLoad);
}

void GameObject::ActivateRecursive(int operation, std::optional<AwakeQueue>& queue)
{
    // Stops a callback from starting a second pass on an object whose pass is still running. The
    // flag stays set here, since the outer call clears it.
    if (m_IsActivating != 0)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = 1;

    bool changed;
    bool active;
    if (m_ActiveCached == kActiveStateUnknown)
    {
        active = IsActive();
        // With no earlier state to compare, the object is treated as changed, so its components
        // are woken or deactivated either way.
        changed = true;
    }
    else
    {
        const bool wasActive = m_ActiveCached != 0;
        // Cleared first, or IsActive would return the old value. The parent's cache is already
        // fresh because the pass reaches the parent first: if that went from 1 to 0, a child that
        // was 1 now gets 0 and counts as changed.
        m_ActiveCached = kActiveStateUnknown;
        active = IsActive();
        changed = active != wasActive;
    }

    // Children first: the hierarchy is fully marked before any component is touched.
    if (Transform* transform = GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (childObject != nullptr)
                childObject->ActivateRecursive(operation, queue);
        }
    }

    if (changed)
    {
        if (active)
        {
            for (size_t i = 0; i < m_Components.size(); ++i)
            {
                Component* component = m_Components[i].component.Resolve();
                if (component == nullptr)
                    continue;
                component->SetGameObjectInternal(this);
                if (!queue)
                    queue.emplace(kMemTempAlloc);
                queue->Add(*component);
            }
            // Done before the queue runs, so the object can be found in its active list while its
            // components awaken.
            RefileInActiveLists();
        }
        else
        {
            for (size_t i = 0; i < m_Components.size(); ++i)
            {
                if (Component* component = m_Components[i].component.Resolve())
                    component->Deactivate(operation);
            }
            // The object leaves its list only after its components have been deactivated.
            m_ActiveListNode.Unlink();
        }
    }

    m_IsActivating = 0;
}

// Layer and tag.

void GameObject::SetLayer(int layer)
{
    // The unsigned cast lets one test reject both ends: -1 becomes a huge value and fails just as
    // 32 does. GetLayerMask shifts by the layer, so it must stay below 32.
    if (static_cast<unsigned>(layer) > 31u)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = static_cast<std::uint32_t>(layer);
    MessageData empty;
    SendEngineMessage(kOnLayersChanged, empty);
}

void GameObject::SetTag(std::uint16_t tag)
{
    m_Tag = tag;
    // The tag decides which list holds the object. Going from tag 0 to 5 moves an active object to
    // the front of the tagged list.
    RefileInActiveLists();
    MessageData empty;
    SendEngineMessage(kOnLayersChanged, empty);
}

void GameObject::MarkBeingDestroyed()
{
    // Set before the components are told, so an UpdateSupportedMessages call made from their
    // callbacks leaves the mask at 0.
    m_IsBeingDestroyed = 1;
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        if (Component* component = m_Components[i].component.Resolve())
            component->OnGameObjectDestroying();
    }
}

// Messages.

void GameObject::UpdateSupportedMessages()
{
    const std::uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    // During destruction the mask becomes 0 and the components are not notified.
    if (m_IsBeingDestroyed != 0)
        return;
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        if (Component* component = m_Components[i].component.Resolve())
            m_SupportedMessages |= static_cast<std::uint32_t>(component->GetSupportedMessages());
    }
    // Components hear about the mask only when the combined value differs, so adding one whose
    // bits are already present notifies nobody.
    if (m_SupportedMessages == oldMask)
        return;
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        if (Component* component = m_Components[i].component.Resolve())
            component->OnSupportedMessagesChanged(static_cast<int>(m_SupportedMessages));
    }
}

void GameObject::SendEngineMessage(const MessageDescriptor& message, MessageData& data)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return;
    const MessageDispatchTable::MessageRow row = table->GetMessageRow(message.index);
    // By index, re-reading the list: a handler may add or remove components.
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        const int classID = m_Components[i].classID;
        // The class ID cached in the entry rules out components without a handler before they are
        // resolved.
        if (!row.Has(classID))
            continue;
        if (Component* component = m_Components[i].component.Resolve())
            table->HandleMessage(*component, classID, message.index, data);
    }
}

bool GameObject::HandlesMessage(const MessageDescriptor& message)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return false;
    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        const int classID = m_Components[i].classID;
        if (!table->HasMessageCallback(classID, message.index))
            continue;
        Component* component = m_Components[i].component.Resolve();
        // A class-level callback is not enough: the component itself can still decline, and the
        // search then goes on to the next entry.
        if (component != nullptr && table->GetHandlers(classID).CanHandleMessage(*component, message))
            return true;
    }
    return false;
}

void GameObject::RefileInActiveLists()
{
    // Unlinking comes first, so an inactive object ends up in neither list and an active one in
    // exactly one.
    m_ActiveListNode.Unlink();
    if (g_GameObjectLists == nullptr || !IsActive())
        return;
    m_ActiveListNode.InsertAfter(m_Tag != 0 ? g_GameObjectLists->tagged : g_GameObjectLists->untagged);
}
