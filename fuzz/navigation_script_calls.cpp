// Scripts' calls on an agent, an obstacle and an off-mesh link on the maze,
// read from arbitrary bytes: each call is one byte naming it and three
// floats (NaN, infinities and huge values included), with a crowd step
// between calls. No call may crash or put a value that is not finite into
// any member's position or velocity. The three objects go through the
// quit's teardown, in an order the last byte picks.

#include "fuzz/FuzzQuitTeardown.h"
#include "fuzz/NavigationFuzzStart.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
nmNavMesh* g_Maze = nullptr;

template <class T>
T& AddTo(GameObject& object)
{
    return *static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(object, T::GetClassIDStatic(), nullptr, nullptr));
}

void CheckCrowd()
{
    const CrowdSimulation* crowd = GetNavMeshManager()->GetCrowd();
    for (int k = 0; crowd != nullptr && k < crowd->memberCapacity(); ++k)
    {
        const CrowdMember& member = crowd->getMember(k);
        if (member.active == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(member.position[c]) || !std::isfinite(member.velocity[c]))
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartNavigationFuzzEngine();
    std::ifstream in(VELTO_NAVIGATION_MAZE, std::ios::binary);
    const std::vector<unsigned char> set((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    g_Maze = CreateTiledNavMesh();
    if (NavStatusFailed(g_Maze->InitFromTileSet(set.data(), set.size())))
        std::abort();
    // Loaded once: an input's members leave the crowd with their requests
    // and searches, so the next input finds it as the first one did.
    GetNavMeshManager()->LoadNavMesh(g_Maze, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NavMeshManager& manager = *GetNavMeshManager();
    const FuzzQuitTeardown teardown;
    GameObject& walker = *CreateGameObjectWithTransform("walker");
    walker.GetTransformPtr()->SetPosition(Vector3f(9.0f, 0.0f, 1.0f));
    NavMeshAgent& agent = AddTo<NavMeshAgent>(walker);
    GameObject& block = *CreateGameObjectWithTransform("block");
    block.GetTransformPtr()->SetPosition(Vector3f(11.0f, 0.0f, 1.0f));
    NavMeshObstacle& obstacle = AddTo<NavMeshObstacle>(block);
    GameObject& bridge = *CreateGameObjectWithTransform("bridge");
    OffMeshLink& link = AddTo<OffMeshLink>(bridge);

    for (std::size_t at = 0; at + 13 <= size; at += 13)
    {
        float v[3];
        std::memcpy(v, data + at + 1, sizeof(v));
        const Vector3f p(v[0], v[1], v[2]);
        switch (data[at] % 16)
        {
        case 0: agent.SetSpeed(v[0]); break;
        case 1: agent.SetRadius(v[0]); break;
        case 2: agent.SetHeight(v[0]); break;
        case 3: agent.SetAcceleration(v[0]); break;
        case 4: agent.SetAngularSpeed(v[0]); break;
        case 5: agent.SetBaseOffset(v[0]); break;
        case 6: agent.SetDestination(p); break;
        case 7: agent.Warp(p); break;
        case 8: agent.Move(p); break;
        case 9: agent.SetVelocity(p); break;
        case 10: agent.SetNextPosition(p); break;
        case 11: obstacle.SetRadius(v[0]); obstacle.SetHeight(v[1]); break;
        case 12: obstacle.SetVelocity(p); break;
        case 13: link.SetCostOverride(v[0]); break;
        case 14: agent.SetAvoidancePriority(int(data[at + 1])); agent.SetObstacleAvoidanceType(int(data[at + 2]) - 8); break;
        default: agent.Stop((data[at + 1] & 1) != 0); break;
        }
        manager.Step(0.02f);
        CheckCrowd();
    }
    teardown.Run(size > 0 ? data[size - 1] : 0);
    return 0;
}
