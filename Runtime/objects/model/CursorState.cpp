/*
 * Sets up the cursor record on first use and updates it from two static setters. SetDefaultCursor
 * writes the default, which SetCursor falls back to for a null texture; other textures go through
 * a cache keyed by instance ID.
 */
#include "Runtime/objects/model/CursorState.h"

#include "Runtime/objects/model/Object.h"

#include <cmath>

namespace
{
CursorState* g_CursorState;

CursorRecord MakeCursor(const Object& texture, float hotSpotX, float hotSpotY)
{
    CursorRecord cursor;
    cursor.textureInstanceID = texture.GetInstanceID();
    cursor.hotSpotX = hotSpotX;
    cursor.hotSpotY = hotSpotY;
    return cursor;
}
} // namespace

CursorState& CursorState::Get()
{
    if (g_CursorState == nullptr)
        g_CursorState = new CursorState();
    return *g_CursorState;
}

void CursorState::SetDefaultCursor(const Object* texture, float hotSpotX, float hotSpotY)
{
    if (texture == nullptr)
        return;
    CursorState& state = Get();
    state.m_DefaultCursor = MakeCursor(*texture, hotSpotX, hotSpotY);
    state.m_CurrentCursor = state.m_DefaultCursor;
    state.m_Changed = 1;
}

void CursorState::SetCursor(const Object* texture, float hotSpotX, float hotSpotY, int)
{
    CursorState& state = Get();
    if (texture == nullptr)
    {
        state.m_CurrentCursor = state.m_DefaultCursor;
        return;
    }

    const int instanceID = texture->GetInstanceID();
    std::map<int, CursorRecord>::iterator cached = state.m_Cache.find(instanceID);
    // From 16 up, neighbouring floats lie further apart than the epsilon, so there only equal hot
    // spots match.
    if (cached != state.m_Cache.end() && std::fabs(cached->second.hotSpotX - hotSpotX) < kHotSpotEpsilon &&
        std::fabs(cached->second.hotSpotY - hotSpotY) < kHotSpotEpsilon)
    {
        state.m_CurrentCursor = cached->second;
        return;
    }
    const CursorRecord cursor = MakeCursor(*texture, hotSpotX, hotSpotY);
    // One entry per texture: a new hot spot replaces the old one.
    state.m_Cache[instanceID] = cursor;
    state.m_CurrentCursor = cursor;
}

void CursorState::Destroy()
{
    delete g_CursorState;
    // Without this reset a later Get would return the freed record instead of making a new one.
    g_CursorState = nullptr;
}
