/*
 * Forwards mesh notifications to one global set of callbacks; SetNavMeshManagerHooks replaces the
 * whole set, so passing a default-constructed one turns every notification off.
 */
#include "Runtime/navigation/asset/NavMeshManagerHooks.h"

namespace
{
NavMeshManagerHooks g_Hooks;
} // namespace

void SetNavMeshManagerHooks(const NavMeshManagerHooks& hooks)
{
    g_Hooks = hooks;
}

void NotifyNavMeshLoaded(nmNavMesh* mesh, const nmHeightQuery* heightQuery)
{
    if (g_Hooks.loadNavMesh != nullptr)
        g_Hooks.loadNavMesh(mesh, heightQuery);
}

void NotifyNavMeshCleanup()
{
    if (g_Hooks.cleanupNavMesh != nullptr)
        g_Hooks.cleanupNavMesh();
}

void NotifyNavMeshDestroyed(const nmNavMesh* mesh)
{
    if (g_Hooks.notifyNavMeshDestroyed != nullptr)
        g_Hooks.notifyNavMeshDestroyed(mesh);
}
