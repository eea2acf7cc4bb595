/*
 * Composes the name of every muscle clip slot, hashes the names, and keeps a second list sorted by
 * ID for binary search. The name table is indexed by slot, while the ID list carries the slot in
 * each record because sorting loses that order. Initialization must finish before any lookup,
 * since nothing here builds the tables on demand or takes a lock.
 */
#include "Runtime/animation/sarvel/names/MuscleClipNames.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/names/NameID.h"

#include <algorithm>
#include <cstdio>

namespace sarvel
{
namespace
{
char g_Names[kMuscleClipSlotCount][kMuscleClipNameSize];
MuscleClipNameID g_IDs[kMuscleClipSlotCount];

void Compose(int slot, const char* a, const char* b = "", const char* c = "", const char* d = "", const char* e = "")
{
    // snprintf cuts a name that would exceed 127 characters, and its ID would then be that of the
    // cut name.
    std::snprintf(g_Names[slot], kMuscleClipNameSize, "%s%s%s%s%s", a, b, c, d, e);
}
} // namespace

void InitializeMuscleClipNames()
{
    static const char* const kAxes[4] = {".x", ".y", ".z", ".w"};
    int slot = 0;
    // The running slot makes the order of these loops the slot layout. Motion takes 0 to 6 and
    // Root 7 to 13, three translation axes then four rotation axes each; the goals follow from 14,
    // so the left hand's begin at 28.
    for (const char* prefix : {"Motion", "Root"})
    {
        for (int i = 0; i < 3; ++i)
            Compose(slot++, prefix, "T", kAxes[i]);
        for (int i = 0; i < 4; ++i)
            Compose(slot++, prefix, "Q", kAxes[i]);
    }
    for (int bone : {kLeftFoot, kRightFoot, kLeftHand, kRightHand})
    {
        for (int i = 0; i < 3; ++i)
            Compose(slot++, BoneName(bone), "T", kAxes[i]);
        for (int i = 0; i < 4; ++i)
            Compose(slot++, BoneName(bone), "Q", kAxes[i]);
    }
    for (int m = 0; m < kHumanMuscleCount; ++m)
        Compose(slot++, MuscleName(m));
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (int f = 0; f < kFingerCount; ++f)
            for (int k = 0; k < kFingerMuscleKindCount; ++k)
                Compose(slot++, hand, FingerName(f), ".", FingerMuscleName(k));
    for (int i = 0; i < kMuscleClipSlotCount; ++i)
        g_IDs[i] = MuscleClipNameID{i, NameID(g_Names[i])};
    std::sort(g_IDs, g_IDs + kMuscleClipSlotCount,
              [](const MuscleClipNameID& a, const MuscleClipNameID& b) { return a.id < b.id; });
}

const char* GetMuscleClipName(int slot)
{
    return g_Names[slot];
}

const MuscleClipNameID* GetMuscleClipNameIDs()
{
    return g_IDs;
}

int32_t FindMuscleClipSlot(uint32_t id)
{
    const MuscleClipNameID* end = g_IDs + kMuscleClipSlotCount;
    const MuscleClipNameID* found =
        std::lower_bound(static_cast<const MuscleClipNameID*>(g_IDs), end, id, [](const MuscleClipNameID& a, uint32_t key) { return a.id < key; });
    // lower_bound gives the first record not below the key, which may be a larger ID or the end,
    // so equality must still be tested.
    return found != end && found->id == id ? found->slot : -1;
}
} // namespace sarvel
