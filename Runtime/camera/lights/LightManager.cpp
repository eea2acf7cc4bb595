/*
 * Links lights into a circle closed by the head, which is no light itself: empty means the head
 * points at itself, so linking needs no null checks. Walks start after the head and stop on
 * reaching it again. GetLightManager creates the manager on demand, whereas GetLightManagerPtr
 * only reports it.
 */
#include "Runtime/camera/lights/LightManager.h"

#include "Runtime/camera/lights/Light.h"
#include "Runtime/core/memory/MemoryManager.h"

namespace
{
LightManager* s_LightManager = nullptr;
}

LightManager::LightManager()
{
    m_Head.m_Prev = m_Head.m_Next = &m_Head;
}

LightManager::~LightManager()
{
    while (m_Head.m_Next != &m_Head)
        m_Head.m_Next->RemoveFromList();
    m_Head.m_Prev = m_Head.m_Next = nullptr;
}

Light& LightManager::Iterator::operator*() const
{
    return *static_cast<Light*>(static_cast<const ListNode*>(m_At)->GetBehaviour());
}

void LightManager::AddLight(Light& light)
{
    ListNode& node = light.GetManagerNode();
    // A light already listed must leave its old place first, or its former neighbours would still
    // point at it.
    node.RemoveFromList();
    node.m_Prev = m_Head.m_Prev;
    node.m_Next = &m_Head;
    // Reaches the old tail through m_Head.m_Prev, so it must run before that is overwritten.
    m_Head.m_Prev->m_Next = &node;
    m_Head.m_Prev = &node;
}

void LightManager::RemoveLight(Light& light)
{
    light.GetManagerNode().RemoveFromList();
}

dynamic_array<Light*> LightManager::GetLights(int type, int layer) const
{
    dynamic_array<Light*> lights(kMemRenderer);
    // Layer 5 gives 0x20; a layer outside 0 to 31 gives 0, which matches no mask.
    const UInt32 layerBit = layer >= 0 && layer < 32 ? UInt32(1) << layer : 0;
    for (Light& light : *this)
    {
        if (light.GetType() == type && (light.GetCullingMask() & layerBit) != 0)
            lights.push_back(&light);
    }
    return lights;
}

dynamic_array<Light*> LightManager::GetAllLights(MemoryLabel label) const
{
    dynamic_array<Light*> lights(label);
    for (Light& light : *this)
        lights.push_back(&light);
    return lights;
}

int LightManager::GetLightCount() const
{
    int count = 0;
    for (const ListLinks* at = m_Head.m_Next; at != &m_Head; at = at->m_Next)
        ++count;
    return count;
}

LightManager& GetLightManager()
{
    CreateLightManager();
    return *s_LightManager;
}

LightManager* GetLightManagerPtr()
{
    return s_LightManager;
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = VELTO_NEW(LightManager, kMemRenderer)();
}

void DestroyLightManager()
{
    VELTO_DELETE(s_LightManager, kMemRenderer);
    s_LightManager = nullptr;
}
