// The navigation components' serialized reads from arbitrary bytes (the
// first byte picks the agent, the obstacle or the off-mesh link), checked
// for consistency, used as the manager uses them without a mesh, written
// back, and the written bytes read and written again to the same bytes.

#include "fuzz/NavigationFuzzStart.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void Use(NavMeshAgent& agent)
{
    agent.BuildParameters();
    agent.ValidateAgent();
    agent.UpdateAgentState();
    agent.UpdateAgentTransform(0.02f);
}

void Use(NavMeshObstacle& obstacle)
{
    obstacle.HasCarveShapeChanged();
    obstacle.ValidateObstacle();
}

void Use(OffMeshLink& link)
{
    link.EndPointsMoved();
    link.UpdateRuntimeLink();
    link.GetOccupied();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartNavigationFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        ExerciseNavigationObject<NavMeshAgent>(data + 1, size - 1, &Use);
        break;
    case 1:
        ExerciseNavigationObject<NavMeshObstacle>(data + 1, size - 1, &Use);
        break;
    default:
        ExerciseNavigationObject<OffMeshLink>(data + 1, size - 1, &Use);
        break;
    }
    return 0;
}
