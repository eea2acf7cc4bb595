#pragma once
// The engine start and stop of the benchmark programs that bring the object
// model up themselves, and the scratch folders of those that write files.
// A benchmark main calls, in order:
//
//     StartBenchEngineCore();
//     RegisterAllClasses();            // and the program's own classes
//     InitializeBenchClasses(kBenchClassesWithMessages);
//     ... the benchmarks ...
//     StopBenchEngine();

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>

enum BenchClassStartUp
{
    /// The class initialisers only.
    kBenchClassesOnly,
    /// Then the message dispatch table, the post-initialisers (which register
    /// message handlers) and the table's build.
    kBenchClassesWithMessages,
};

/// The main thread, the memory manager's allocators and the static initialisers.
void StartBenchEngineCore();
void InitializeBenchClasses(BenchClassStartUp startUp);
/// Takes the engine down in the reverse order of its start.
void StopBenchEngine();

/// Adds a component of class T to a game object made from code.
template <class T>
T* AddBenchComponent(GameObject& gameObject)
{
    return static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
}

/// Destroys a game object made from code with its components: out of its
/// parent, deactivated first (its components leave whatever holds them).
void DestroyBenchGameObject(GameObject& gameObject);
/// Every game object still alive, destroyed as above (for loose objects:
/// a parent may go before its children).
void DestroyAllBenchGameObjects();

/// A fresh folder below /tmp ("velto-bench-<name>-XXXXXX"), removed with
/// everything in it when the object goes.
class BenchTemporaryFolder
{
public:
    explicit BenchTemporaryFolder(const std::string& name);
    ~BenchTemporaryFolder();
    BenchTemporaryFolder(const BenchTemporaryFolder&) = delete;
    BenchTemporaryFolder& operator=(const BenchTemporaryFolder&) = delete;

    /// Empty when no folder could be made.
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};

/// The process's path-name persistent manager over a folder that is the
/// current directory meanwhile, so files are named relative to it as data
/// files are. Destroyed (quietly) with the object.
class BenchPersistentManager
{
public:
    explicit BenchPersistentManager(const std::string& folder);
    ~BenchPersistentManager();
    BenchPersistentManager(const BenchPersistentManager&) = delete;
    BenchPersistentManager& operator=(const BenchPersistentManager&) = delete;
};
