#pragma once
// Screen-space elements (texts and textures) drawn in a camera's viewport by
// its GUILayer. Enabling and disabling only queue a change; the next layer
// render applies the queue to the one process-wide set of elements, which
// the layers draw from and hit-test against. Main thread.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <set>
#include <vector>

class GUIElement : public Behaviour
{
    REGISTER_DERIVED_ABSTRACT_CLASS(GUIElement, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    /// A destroyed element still in the set leaves it at the next render.
    ~GUIElement() override;

    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Draws the element for a camera whose pixel viewport is cameraRect.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    /// The element's rectangle in pixels (y up).
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    /// Inside the screen rect: lower and left edges in, upper and right out.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);
};

template <class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// The set of elements the layers see, by instance ID, and the queued changes.
class GUIElementManager
{
public:
    void QueueAdd(int instanceID) { m_Pending.push_back({true, instanceID}); }
    void QueueRemove(int instanceID) { m_Pending.push_back({false, instanceID}); }
    /// Applies the queue in order and empties it.
    void ApplyPendingChanges();
    const std::set<int>& GetElements() const { return m_Elements; }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    struct Change
    {
        bool add;
        int instanceID;
    };
    std::set<int> m_Elements;
    std::vector<Change> m_Pending;
};

/// Made by the GUILayer class's start, destroyed by its clean-up; null outside.
GUIElementManager* GetGUIElementManagerPtr();
void CreateGUIElementManager();
void DestroyGUIElementManager();

void RegisterClass_GUIElement();
