#pragma once
// One compact entry per registered LOD group, so that each camera can pick,
// in one pass, the levels to draw of every group and their cross-fade.
// Entry 0 stands for groups registered while disabled: its mask is always 0.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

class LODGroup;

enum
{
    /// A mask byte selects one of at most eight levels.
    kMaximumLODLevels = 8,
};

/// What a group tells the manager of its levels.
struct LODGroupLevels
{
    /// The share of the screen height below which each level stops.
    const float* screenRelativeHeights = nullptr;
    int count = 0;
    /// Width of the cross-fade band below the first level's height; 0: no fade.
    float screenRelativeTransitionHeight = 0.0f;
};

struct LODGroupEntry
{
    Vector3f worldReferencePoint = Vector3f(0, 0, 0);
    float cullDistanceSquared = 0.0f;
    float switchDistances[kMaximumLODLevels] = {};
    int levelCount = 0;
    float fadeBand = 0.0f;
    LODGroup* group = nullptr;
    /// Non-zero: its low byte is the mask, whatever the distance.
    int forcedMask = 0;
};

/// What the mask calculation needs of a camera.
struct LODCameraParameters
{
    Vector3f position = Vector3f(0, 0, 0);
    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

class LODGroupManager
{
public:
    LODGroupManager();

    /// The new entry's index.
    int AddLODGroup(LODGroup* group, const LODGroupLevels& levels, const Vector3f& worldPoint, float worldSize);
    /// Levels beyond eight are left out: the entry holds no more switch distances.
    void UpdateLODGroup(int index, LODGroup* group, const LODGroupLevels& levels, const Vector3f& worldPoint,
                        float worldSize);
    void UpdateLODGroupPosition(int index, const Vector3f& worldPoint);
    /// Moves the last entry into the freed slot; the group that owned it is
    /// returned so its renderers can learn the new index (null when none moved).
    LODGroup* RemoveLODGroup(int index);
    void SetForcedMask(int index, int mask);

    /// Twice the view's height at unit distance, or the orthographic height.
    static float CalculateLODParameters(const LODCameraParameters& camera);
    /// One mask byte and one fade per entry; both arrays hold GetEntryCount() values.
    void CalculateLODMasks(const LODCameraParameters& camera, UInt8* masks, float* fades) const;

    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    const LODGroupEntry& GetEntry(int index) const { return m_Entries[static_cast<size_t>(index)]; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }

private:
    dynamic_array<LODGroupEntry> m_Entries;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

LODGroupManager& GetLODGroupManager();
void CreateLODGroupManager();
void DestroyLODGroupManager();
