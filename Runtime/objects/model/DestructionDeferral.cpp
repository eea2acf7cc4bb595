/*
 * Counts open scopes and keeps a list of destructions to carry out when the count returns to 0.
 * Requests hold instance IDs, looked up again just before use.
 */
#include "Runtime/objects/model/DestructionDeferral.h"

#include "Runtime/objects/model/Object.h"

#include <algorithm>
#include <vector>

namespace
{
struct PendingDestruction
{
    int instanceID;
    DeferredDestruction destroy;
    bool flag;

    bool operator==(const PendingDestruction&) const = default;
};

int g_Depth = 0;
std::vector<PendingDestruction> g_Pending;

void CarryOutPendingDestructions()
{
    // What the destructions' own scripts ask for runs at once (no scope is
    // open) or, if they render, waits for their own scope.
    while (!g_Pending.empty())
    {
        std::vector<PendingDestruction> pending;
        // Swapped out because a destruction may add requests, which would upset a walk over the
        // same vector; the outer loop picks those up.
        pending.swap(g_Pending);
        for (const PendingDestruction& request : pending)
        {
            if (Object* object = Object::FindObjectByInstanceID(request.instanceID))
                request.destroy(*object, request.flag);
        }
    }
}
} // namespace

DestructionDeferralScope::DestructionDeferralScope()
{
    ++g_Depth;
}

DestructionDeferralScope::~DestructionDeferralScope()
{
    if (--g_Depth == 0)
        CarryOutPendingDestructions();
}

bool IsDestructionDeferred()
{
    return g_Depth > 0;
}

void DeferDestruction(Object& object, DeferredDestruction destroy, bool flag)
{
    const PendingDestruction request{object.GetInstanceID(), destroy, flag};
    // ID, function and flag must all match: the same object asked for with the other flag is kept
    // as a second request.
    if (std::find(g_Pending.begin(), g_Pending.end(), request) == g_Pending.end())
        g_Pending.push_back(request);
}
