#pragma once
// The 134 value slots of a muscle clip (motion, root, goals, muscles and
// finger muscles), their names and name IDs. Built once by
// InitializeMuscleClipNames, before any clip is evaluated.

#include <cstdint>

namespace sarvel
{
enum
{
    kMuscleClipSlotCount = 134,
    kMuscleClipNameSize = 128,
};

struct MuscleClipNameID
{
    int32_t slot;
    uint32_t id;
};

/// Fills the name table in slot order, then the ID list sorted by ID.
void InitializeMuscleClipNames();
const char* GetMuscleClipName(int slot);
/// The 134 records sorted by ascending ID.
const MuscleClipNameID* GetMuscleClipNameIDs();
/// The slot whose name has the ID, or -1.
int32_t FindMuscleClipSlot(uint32_t id);
} // namespace sarvel
