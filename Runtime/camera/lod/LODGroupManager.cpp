/*
 * Keeps a flat array with one entry per registered group and turns a camera into a level mask and
 * a fade for each. Adding or updating a group converts its screen heights into switch distances,
 * so the pass per camera only has to compare a scaled distance with them. An index is a position
 * in the array, and removal fills the gap with the last entry, so the group that moved must learn
 * its new index. The constructor reserves slot 0, and the methods that change an entry ignore that
 * index and those out of range.
 */
#include "Runtime/camera/lod/LODGroupManager.h"

#include <algorithm>
#include <cmath>

namespace
{
LODGroupManager* g_Manager = nullptr;
} // namespace

LODGroupManager& GetLODGroupManager()
{
    if (g_Manager == nullptr)
        CreateLODGroupManager();
    return *g_Manager;
}

void CreateLODGroupManager()
{
    if (g_Manager == nullptr)
        g_Manager = new LODGroupManager();
}

void DestroyLODGroupManager()
{
    delete g_Manager;
    g_Manager = nullptr;
}

LODGroupManager::LODGroupManager()
{
    m_Entries.push_back(LODGroupEntry());
}

int LODGroupManager::AddLODGroup(LODGroup* group, const LODGroupLevels& levels, const Vector3f& worldPoint,
                                 float worldSize)
{
    m_Entries.push_back(LODGroupEntry());
    const int index = GetEntryCount() - 1;
    UpdateLODGroup(index, group, levels, worldPoint, worldSize);
    m_Entries[static_cast<size_t>(index)].forcedMask = 0;
    return index;
}

// Leaves forcedMask as it was, so a forced level outlives a change of levels, size or position.
void LODGroupManager::UpdateLODGroup(int index, LODGroup* group, const LODGroupLevels& levels,
                                     const Vector3f& worldPoint, float worldSize)
{
    if (index <= 0 || index >= GetEntryCount())
        return;
    LODGroupEntry& entry = m_Entries[static_cast<size_t>(index)];
    entry.worldReferencePoint = worldPoint;
    entry.group = group;
    entry.levelCount = std::clamp(levels.count, 0, static_cast<int>(kMaximumLODLevels));
    // The largest distance is searched for, not taken from the last level, so culling does not
    // depend on the heights being sorted.
    float largest = 0.0f;
    for (int i = 0; i < entry.levelCount; ++i)
    {
        // With size 1, heights 0.6, 0.3 and 0.1 give distances 1.67, 3.33 and 10, and a squared
        // cull distance of 100.
        entry.switchDistances[i] = worldSize / levels.screenRelativeHeights[i];
        largest = std::max(largest, entry.switchDistances[i]);
    }
    entry.cullDistanceSquared = largest * largest;
    const float transition = levels.screenRelativeTransitionHeight;
    if (transition > 0.00001f && entry.levelCount > 0)
    {
        const float first = levels.screenRelativeHeights[0];
        // The band comes from the first level but serves every level: size 1, first height 0.6 and
        // transition 0.1 give 1 / 0.5 - 1 / 0.6 = 0.33.
        entry.fadeBand = worldSize / (first - transition) - worldSize / first;
    }
    else
        entry.fadeBand = 0.0f;
}

void LODGroupManager::UpdateLODGroupPosition(int index, const Vector3f& worldPoint)
{
    if (index > 0 && index < GetEntryCount())
        m_Entries[static_cast<size_t>(index)].worldReferencePoint = worldPoint;
}

LODGroup* LODGroupManager::RemoveLODGroup(int index)
{
    if (index <= 0 || index >= GetEntryCount())
        return nullptr;
    const size_t last = m_Entries.size() - 1;
    LODGroup* moved = nullptr;
    if (static_cast<size_t>(index) != last)
    {
        // Of entries 1, 2 and 3, removing 1 copies 3 into slot 1; removing 3 copies nothing and
        // returns null.
        m_Entries[static_cast<size_t>(index)] = m_Entries[last];
        moved = m_Entries[static_cast<size_t>(index)].group;
    }
    m_Entries.resize_uninitialized(last);
    return moved;
}

void LODGroupManager::SetForcedMask(int index, int mask)
{
    if (index > 0 && index < GetEntryCount())
        m_Entries[static_cast<size_t>(index)].forcedMask = mask;
}

float LODGroupManager::CalculateLODParameters(const LODCameraParameters& camera)
{
    // The field of view is a full angle in degrees: 60 becomes tan(30°) = 0.577, doubled to 1.155.
    const float x = camera.orthographic ? camera.orthographicSize
                                        : std::tan(camera.fieldOfView / 360.0f * 2.0f * 3.1415927f * 0.5f);
    return 2.0f * x;
}

void LODGroupManager::CalculateLODMasks(const LODCameraParameters& camera, UInt8* masks, float* fades) const
{
    const float p0 = CalculateLODParameters(camera) / m_LODBias;
    masks[0] = 0;
    fades[0] = 0.0f;
    for (size_t e = 1; e < m_Entries.size(); ++e)
    {
        const LODGroupEntry& entry = m_Entries[e];
        UInt8 mask = 0;
        float fade = 0.0f;
        if (entry.forcedMask != 0)
        {
            mask = static_cast<UInt8>(entry.forcedMask & 0xFF);
            fade = 1.0f;
        }
        else
        {
            // Squared, so a root is needed only for the chosen level. At distance 2 and 60 degrees
            // q is 5.33: above 1.67² but below 3.33², hence level 1 and mask 2.
            const float q = camera.orthographic ? 0.0f
                                                : p0 * p0 * SqrMagnitude(camera.position - entry.worldReferencePoint);
            const bool culled = !camera.orthographic && q > entry.cullDistanceSquared;
            const float extent = camera.orthographic ? p0 : 0.0f;
            // A maximum level of 8 or more has no bit in the byte, so nothing is drawn.
            unsigned bit = m_MaximumLODLevel < kMaximumLODLevels ? 1u << m_MaximumLODLevel : 0u;
            for (int i = m_MaximumLODLevel; !culled && bit != 0 && i < entry.levelCount; ++i, bit <<= 1)
            {
                const float r = entry.switchDistances[i];
                const bool found = camera.orthographic ? extent < r : q < r * r;
                if (!found)
                    continue;
                const float reach = camera.orthographic ? extent : std::sqrt(q);
                if (entry.fadeBand != 0.0f && r - reach < entry.fadeBand)
                {
                    // Near the switch distance the next level is drawn too, and the fade falls
                    // from 1 at the band's start towards 0 at the switch.
                    mask = static_cast<UInt8>(bit | (bit << 1));
                    fade = (r - reach) / entry.fadeBand;
                }
                else
                {
                    mask = static_cast<UInt8>(bit);
                    fade = 1.0f;
                }
                break;
            }
        }
        masks[e] = mask;
        fades[e] = fade;
    }
}
