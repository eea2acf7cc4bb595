/*
 * Turns the enabling, disabling and destruction of elements into queued changes by instance ID on
 * one process-wide manager, which folds them into its set when ApplyPendingChanges runs. Without a
 * manager the changes are dropped.
 */
#include "Runtime/gui/elements/GUIElement.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <memory>

IMPLEMENT_CLASS(GUIElement)
IMPLEMENT_OBJECT_SERIALIZE(GUIElement)

namespace
{
std::unique_ptr<GUIElementManager> g_Manager;
} // namespace

GUIElementManager* GetGUIElementManagerPtr()
{
    return g_Manager.get();
}

void CreateGUIElementManager()
{
    if (g_Manager == nullptr)
        g_Manager = std::make_unique<GUIElementManager>();
}

void DestroyGUIElementManager()
{
    g_Manager.reset();
}

void GUIElementManager::ApplyPendingChanges()
{
    // Order counts: adding 5 and then removing it leaves 5 out, the reverse leaves it in. A
    // repeated add changes nothing.
    for (const Change& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElement::~GUIElement()
{
    // Only the ID is queued, so the queue never refers to the dead object.
    if (IsAddedToManager() && g_Manager != nullptr)
        g_Manager->QueueRemove(GetInstanceID());
}

void GUIElement::JoinUpdateManager()
{
    if (g_Manager != nullptr)
        g_Manager->QueueAdd(GetInstanceID());
}

void GUIElement::LeaveUpdateManager()
{
    if (g_Manager != nullptr)
        g_Manager->QueueRemove(GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& p, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}
