#pragma once
// A node of the scene: an ordered list of components (each entry caches its
// component's class ID, so kind tests and message dispatch need not touch the
// component; the first few entries live in the object itself), a layer, a
// tag, a name and an active flag. Active game objects
// are kept in two intrusive lists (tagged and untagged) by which game objects
// are found by tag or name.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/LazyPtr.h"
#include "Runtime/objects/model/PooledString.h"

#include <cstdint>
#include <optional>

class AwakeQueue;
class GameObject;
class Transform;
struct MessageDescriptor;
struct MessageData;

/// A node of one of the circular lists of active game objects.
struct GameObjectListNode
{
    GameObjectListNode* next = nullptr;
    GameObjectListNode* previous = nullptr;
    GameObject* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
    /// Links this node at the front of the list whose sentinel head is given.
    void InsertAfter(GameObjectListNode& head);
    void Unlink();
};

/// The two lists of active game objects: tag != 0, and tag 0. Heads are
/// sentinels (owner null); walk from head.next until back at the head.
struct GameObjectLists
{
    GameObjectListNode tagged;
    GameObjectListNode untagged;
};
/// Null before GameObject's post-initialize callback and after its cleanup.
GameObjectLists* GetGameObjectLists();

class GameObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(GameObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    /// One entry of the component list.
    struct ComponentPair
    {
        int classID = 0;
        LazyPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classID, "first");
            transfer.Transfer(component, "second");
        }
    };
    using Container = dynamic_array<ComponentPair>;
    /// Entries the object holds itself: most game objects have a transform
    /// and two or three more, and then make and free no list of their own.
    /// The list moves to the heap when it outgrows them.
    static constexpr size_t kInlineComponentCount = 4;

    /// The cached active state before it is first computed.
    static constexpr std::uint8_t kActiveStateUnknown = 255;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    // Object slots.
    /// Recomputes the supported messages and re-files in the active lists.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Repairs the component list after loading; see GameObject.cpp.
    void CheckConsistency() override;
    /// Layer 0, tag 0.
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    /// Stores the flags and passes them on to every component.
    void SetHideFlags(int flags) override;

    // The component list.
    int GetComponentCount() const { return static_cast<int>(m_Components.size()); }
    /// Resolves the entry in place.
    Component& GetComponentAtIndex(int index);
    Component* GetComponentPtrAtIndex(int index);
    int GetComponentClassIDAtIndex(int index) const { return m_Components[static_cast<size_t>(index)].classID; }
    const Container& GetComponentContainer() const { return m_Components; }
    Container& GetComponentContainerInternal() { return m_Components; }

    /// Appends and sets the owner; no messages, no awakening.
    void AppendComponent(Component& component);
    /// Appends, passes the hide flags on, sets the owner, awakes the component
    /// (activation mode when this is active in the hierarchy) and sends
    /// "OnDidAddComponent".
    void AddComponentInternal(Component& component);
    void RemoveComponentAtIndex(int index);
    /// -1 when absent.
    int GetComponentIndex(const Component* component);
    Component* FindComponentOfExactClass(int classID);
    Component* FindComponentDerivedFrom(int classID);
    /// The first component that may not share a game object with a component of classID.
    Component* FindConflictingComponent(int classID);
    int CountDerivedComponents(int classID) const;

    template <class T>
    T* QueryComponent()
    {
        return static_cast<T*>(FindComponentDerivedFrom(T::GetClassIDStatic()));
    }
    template <class T>
    T* QueryComponentExact()
    {
        return static_cast<T*>(FindComponentOfExactClass(T::GetClassIDStatic()));
    }
    /// The first component of exactly class Transform; null when none.
    Transform* GetTransformPtr();

    // Activation.
    /// Active in the hierarchy: own flag set, not persistent, parent active.
    bool IsActive() const;
    /// The own flag ("m_IsActive").
    bool IsSelfActive() const { return m_IsActive != 0; }
    void Activate();
    void Deactivate(int operation = 0);
    void SetActive(bool active);
    /// The flag of this object and every descendant, then one activation pass.
    void SetActiveRecursively(bool active);
    /// After a parent change: recomputes the state when it was known.
    void RecheckActiveState();
    void ActivateInternal(int operation);
    /// queue is made when the pass first wakes a component.
    void ActivateRecursive(int operation, std::optional<AwakeQueue>& queue);
    bool IsActivating() const { return m_IsActivating != 0; }
    /// Only for loading code and tests: the own flag without any activation pass.
    void SetSelfActiveInternal(bool active) { m_IsActive = active ? 1 : 0; }

    // Layer, tag, static.
    std::uint32_t GetLayer() const { return m_Layer; }
    std::uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(int layer);
    std::uint16_t GetTag() const { return m_Tag; }
    void SetTag(std::uint16_t tag);
    bool IsStatic() const { return false; }
    bool IsStaticBatchable() const { return false; }
    void SetStatic(bool) {}

    // Destruction.
    void MarkBeingDestroyed();
    bool IsBeingDestroyed() const { return m_IsBeingDestroyed != 0; }

    // Messages.
    /// The OR of the components' masks; 0 while being destroyed.
    int GetSupportedMessages() const { return static_cast<int>(m_SupportedMessages); }
    void UpdateSupportedMessages();
    /// To every component whose class handles the message, in list order.
    void SendEngineMessage(const MessageDescriptor& message, MessageData& data);
    bool HandlesMessage(const MessageDescriptor& message);

    /// Out of any list; into the tagged or untagged one when active.
    void RefileInActiveLists();
    const GameObjectListNode& GetActiveListNode() const { return m_ActiveListNode; }

    /// The post-initialize and cleanup class callbacks.
    static void InitializeClass();
    static void CleanupClass();

private:
    Container m_Components;
    alignas(ComponentPair) unsigned char m_ComponentRoom[kInlineComponentCount * sizeof(ComponentPair)];
    std::uint32_t m_Layer;
    std::uint16_t m_Tag;
    std::uint8_t m_IsActive;
    mutable std::uint8_t m_ActiveCached;
    std::uint8_t m_IsBeingDestroyed;
    std::uint8_t m_IsActivating;
    std::uint32_t m_SupportedMessages;
    PooledString m_Name;
    GameObjectListNode m_ActiveListNode;
};

void RegisterClass_GameObject();
