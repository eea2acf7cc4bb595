/*
 * Starts and stops the object model for a benchmark process and clears away the game objects,
 * folders and manager it used. The functions act on process-wide state, so the order of calls
 * matters. The two scope objects undo their work in destructors: a persistent manager declared
 * after its temporary folder is gone before that folder is deleted.
 */
#include "bench/BenchEngine.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

void StartBenchEngineCore()
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
}

void InitializeBenchClasses(BenchClassStartUp startUp)
{
    Object::CallClassInitializers();
    if (startUp == kBenchClassesOnly)
        return;
    // The post-initialisers register handlers, so the table has to exist before them and be built
    // after them.
    MessageDispatchTable::Create();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
}

void DestroyBenchGameObject(GameObject& gameObject)
{
    // The parent holds its children by a cached pointer.
    if (Transform* transform = gameObject.GetTransformPtr())
        transform->RemoveFromParent();
    if (gameObject.IsActive())
        gameObject.Deactivate(0);
    gameObject.MarkBeingDestroyed();
    // Taking the last component each time keeps the index valid as the count falls, and removing
    // it before freeing it leaves no dead pointer in the game object.
    while (gameObject.GetComponentCount() > 0)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

void DestroyAllBenchGameObjects()
{
    // Destroying a game object frees its own components but not its children, so the pointers
    // gathered here stay good until their turn.
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    for (Object* object : gameObjects)
        DestroyBenchGameObject(*static_cast<GameObject*>(object));
}

void StopBenchEngine()
{
    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
}

BenchTemporaryFolder::BenchTemporaryFolder(const std::string& name)
{
    // mkdtemp replaces the X's in place, so on success the pattern is the real path; on failure
    // m_Path stays empty and the destructor deletes nothing.
    std::string pattern = "/tmp/velto-bench-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
        m_Path = pattern;
}

BenchTemporaryFolder::~BenchTemporaryFolder()
{
    if (m_Path.empty())
        return;
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing from a
    // destructor.
    std::filesystem::remove_all(m_Path, ignored);
}

BenchPersistentManager::BenchPersistentManager(const std::string& folder)
{
    SetCurrentDirectory(folder);
    InitPathNamePersistentManager();
}

BenchPersistentManager::~BenchPersistentManager()
{
    // Its closing report is not part of any figure.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    CleanupPersistentManager();
    SetPrintHook(nullptr);
    ResetCurrentDirectory();
}
