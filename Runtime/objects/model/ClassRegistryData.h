#pragma once
// The registration data of every engine class: what the registry records for a
// class whether or not it has a C++ type yet. Classes without one are
// registered from this table alone and cannot be produced.

#include "Runtime/objects/model/ClassIDs.h"

struct ClassRegistryEntry
{
    int classID;
    const char* name;
    /// -1 for Object, the root.
    int baseClassID;
    bool isAbstract;
};

constexpr int kClassRegistryDataCount = 157;
/// Sorted by class ID.
extern const ClassRegistryEntry kClassRegistryData[kClassRegistryDataCount];

constexpr int kCoreClassRegistrationCount = 84;
extern const int kCoreClassRegistrationOrder[kCoreClassRegistrationCount];

/// The table's entry of a class ID, or null.
const ClassRegistryEntry* FindClassRegistryEntry(int classID);
