#pragma once
// Hands out small positive identifiers and takes them back; a freed identifier
// is the next one handed out. Identifiers start at 1.

#include "Runtime/core/memory/dynamic_array.h"

class IDFreeList
{
public:
    IDFreeList();

    int Allocate();
    /// id must be a live identifier; one that was never handed out is reported and ignored.
    void Free(int id);

private:
    // While identifier i is free, entry i holds the next free identifier after it.
    dynamic_array<int> m_Entries;
    int m_NextFree;
};
