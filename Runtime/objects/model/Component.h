#pragma once
// Anything attached to a game object: transforms, renderers, colliders,
// behaviours, scripts. A component knows its game object through a lazily
// resolved reference and adds four virtual operations behind Object's
// nineteen (slots 19-22); derived classes keep their order.

#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/LazyPtr.h"

struct MessageDescriptor;
struct MessageData;
class GameObject;

/// Meta flags of the owner and component links as files record them
/// (hidden, strong reference, and 0x10000).
constexpr unsigned kComponentLinkMetaFlags = 0x10041;

class Component : public EditorExtension
{
    REGISTER_DERIVED_CLASS(Component, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    /// Resolves the game-object reference.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Re-attaches to the game object when its list lacks this component.
    void CheckConsistency() override;
    /// The game object's name; the class name without one.
    const char* GetName() const override;
    /// Forwarded to the game object, when there is one.
    void SetName(const char* name) override;

    /// Slot 19: the supported-message bits this component wants (0 by default).
    virtual int GetSupportedMessages();
    /// Slot 20: the game object's new OR of all masks.
    virtual void OnSupportedMessagesChanged(int mask);
    /// Slot 21: the game object's destruction has begun.
    virtual void OnGameObjectDestroying();
    /// Slot 22: the game object became inactive in the hierarchy.
    virtual void Deactivate(int operation);

    /// Resolved in place; null when detached.
    GameObject* GetGameObjectPtr() const;
    /// The owner; the caller knows there is one.
    GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    /// The owner link as it stands, never resolved: a walk that must not load
    /// reads the pointer it already holds, or the ID when there is none yet.
    const LazyPtr<GameObject>& GetGameObjectReference() const { return m_GameObject; }
    /// True when the component has a game object that is active in the hierarchy.
    bool IsActive() const;

    /// To the game object's components; nothing without a game object.
    void SendEngineMessage(const MessageDescriptor& message, MessageData& data);

    /// The owner link only; the game object's list is the caller's business.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

private:
    mutable LazyPtr<GameObject> m_GameObject;
};

// In the header: every component class's transfer calls it first.
template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A copy between live objects keeps its own owner.
    if (!transfer.IsCopyingBetweenObjects())
        transfer.Transfer(m_GameObject, "m_GameObject", kComponentLinkMetaFlags);
}

void RegisterClass_Component();

// The owner's class must be complete wherever a component's transfer is
// instantiated.
#include "Runtime/objects/model/GameObject.h"
