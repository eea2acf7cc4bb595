/*
 * Ties the parts of a terrain asset to its lifetime and passes changes on to the game objects that
 * show it. Loading may do the costly basemap and atlas work off the main thread, after which
 * AwakeAfterLoad finishes it there. Users are kept as instance IDs, so a destroyed game object
 * leaves no dangling pointer.
 */
#include "Runtime/terrain/data/TerrainData.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/manager/TerrainManager.h"

#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainData, &TerrainManager::Create, nullptr, &TerrainManager::Destroy)
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

namespace
{
int UserID(const GameObject* user)
{
    return user != nullptr ? user->GetInstanceID() : 0;
}
} // namespace

// The detail database is given the tree store's address, so the tree store is declared before it
// and outlives it.
TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_SplatDatabase(this),
      m_TreeStore(this),
      m_DetailDatabase(this, &m_TreeStore),
      m_Heightmap(*this)
{
}

TerrainData::~TerrainData()
{
    // Sent from the destructor's body, while the heightmap and the other members still exist for
    // the handlers.
    NotifyUsers(kDataDestroyed);
    m_Users.clear();
    // The members go in reverse order of construction: heightmap, details,
    // trees, splats.
}

void TerrainData::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    // Off the object model: the main thread's awake registers and uploads it.
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDetailPrototypesDirty();
    m_DetailDatabase.SetupPreloadTextureAtlas();
}

void TerrainData::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_SplatDatabase.AwakeAfterLoad(mode);
    m_DetailDatabase.SetDetailPrototypesDirty();
    // After a threaded load the prototypes are refreshed at once; otherwise they stay dirty until
    // the next update, such as the one in DetailCameraRenderer::Render.
    if ((mode & kDidLoadThreaded) != 0)
        m_DetailDatabase.UpdateDetailPrototypesIfDirty();
    NotifyUsers(kRebuildAll);
    m_TreeStore.RefreshPrototypes();
    m_Heightmap.AwakeAfterLoad();
    // The threaded step has already computed the basemap, so only its upload remains.
    if ((mode & kDidLoadThreaded) != 0)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::AddUser(GameObject* user)
{
    m_Users.insert(UserID(user));
}

void TerrainData::RemoveUser(GameObject* user)
{
    m_Users.erase(UserID(user));
}

bool TerrainData::HasUser(GameObject* user) const
{
    return m_Users.count(UserID(user)) != 0;
}

// A user added by a handler waits for the next call, while one removed midway still gets this
// message if its ID resolves.
void TerrainData::NotifyUsers(int flags)
{
    // A handler may add or remove users: walk a copy.
    const std::vector<int> users(m_Users.begin(), m_Users.end());
    for (int id : users)
    {
        PPtr<GameObject> reference;
        reference.SetInstanceID(id);
        GameObject* user = reference;
        if (user == nullptr)
            continue;
        MessageData data = MessageData::FromInt(flags);
        user->SendEngineMessage(kOnTerrainChanged, data);
    }
}
