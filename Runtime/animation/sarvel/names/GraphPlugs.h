#pragma once
// The fixed table of the runtime's 103 plug names and their IDs. Only
// "GravityWeight" (index 43) is asked for by the rest of the system.

#include <cstdint>

namespace sarvel
{
enum
{
    kGraphPlugCount = 103,
    kGravityWeightPlug = 43,
};

struct GraphPlug
{
    uint32_t m_ID;
    const char* m_Name;
};

/// Built on the first call, once even when several threads call at once.
const GraphPlug* GetGraphPlugTable();
uint32_t GetGraphPlugID(int index);
} // namespace sarvel
