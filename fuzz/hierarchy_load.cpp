// Hierarchies with arbitrary links, written into a file and loaded back by
// the persistent manager as the player loads them: on the main thread (each
// dereference pulls in what it reaches) or as a scene on a loading thread.
// Whatever the links, the loaded hierarchy must be sound (every link
// returned by the object it names, no parent chain that comes back), its
// walks must end, and it must go as the player's shutdown takes it down.
//
// The input: one byte of header, then operations of three bytes each.
//   header: bits 0-2 the number of game objects less one (each made with its
//           Transform, linked both ways); bit 3 loads it as a scene; bit 4
//           puts the first game object in a file of its own, loaded on the
//           main thread before the others (their links to it cross files).
//   operation: kind, a, b; a and b pick a game object (b may also pick
//           "none", one past the last).

#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr size_t kMaxOperations = 64;

enum Operation
{
    kParent,          // a becomes b's child, both links
    kFatherOnly,      // a names b (or none) as its parent
    kChildOnly,       // b lists a among its children
    kClearChildren,   // a lists no children
    kEntryClass,      // a's first component entry takes another class ID
    kEntryTarget,     // a's first component entry names b's Transform
    kExtraEntry,      // a lists b's Transform as one more component
    kOwner,           // a's Transform names b (or none) as its game object
    kChildIsObject,   // a lists b's game object among its children
    kActive,          // a's own active flag becomes b's lowest bit
    kOperationCount,
};

const int kEntryClasses[] = {ClassID(Transform), ClassID(GameObject), ClassID(MonoBehaviour), 0};

struct Node
{
    GameObject* gameObject;
    Transform* transform;
};

// Named relative to the engine's current directory, the process's fuzz
// folder, as a Data folder's files are: a file names another only by such a name.
std::string ScratchFile()
{
    return "hierarchy.assets";
}

std::string EarlierFile()
{
    return "earlier.assets";
}

std::vector<Node> MakeHierarchy(const uint8_t* data, size_t size)
{
    const size_t count = (data[0] & 7u) + 1;
    std::vector<Node> nodes;
    for (size_t i = 0; i < count; ++i)
    {
        Node node{ProduceObject<GameObject>(), ProduceObject<Transform>()};
        node.gameObject->SetName("node");
        GameObject::ComponentPair& entry = node.gameObject->GetComponentContainerInternal().push_back();
        entry.classID = ClassID(Transform);
        entry.component = node.transform;
        node.transform->SetGameObjectInternal(node.gameObject);
        nodes.push_back(node);
    }
    for (size_t at = 1; at + 3 <= size && at / 3 < kMaxOperations; at += 3)
    {
        const Node& a = nodes[data[at + 1] % count];
        const size_t pick = data[at + 2] % (count + 1);
        const Node* b = pick < count ? &nodes[pick] : nullptr;
        const Node& bOrA = b != nullptr ? *b : a;
        GameObject::Container& entries = a.gameObject->GetComponentContainerInternal();
        switch (data[at] % kOperationCount)
        {
            case kParent:
                a.transform->SetParentInternal(bOrA.transform);
                bOrA.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(a.transform));
                break;
            case kFatherOnly:
                a.transform->SetParentInternal(b != nullptr ? b->transform : nullptr);
                break;
            case kChildOnly:
                bOrA.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(a.transform));
                break;
            case kClearChildren:
                a.transform->GetChildrenInternal().clear();
                break;
            case kEntryClass:
                if (!entries.empty())
                    entries[0].classID = kEntryClasses[pick % std::size(kEntryClasses)];
                break;
            case kEntryTarget:
                if (!entries.empty())
                    entries[0].component = bOrA.transform;
                break;
            case kExtraEntry:
            {
                GameObject::ComponentPair& extra = entries.push_back();
                extra.classID = ClassID(Transform);
                extra.component = bOrA.transform;
                break;
            }
            case kOwner:
                a.transform->SetGameObjectInternal(b != nullptr ? b->gameObject : nullptr);
                break;
            case kChildIsObject:
                a.transform->GetChildrenInternal().push_back(
                    LazyPtr<Transform>::FromInstanceID(bOrA.gameObject->GetInstanceID()));
                break;
            case kActive:
                a.gameObject->SetSelfActiveInternal((pick & 1) != 0);
                break;
        }
    }
    return nodes;
}

/// Written with path IDs 1, 2 for a file's first game object and its
/// Transform, 3, 4 for the next...; the first game object alone into the
/// earlier file when asked.
bool WriteHierarchy(PersistentManager& manager, const std::vector<Node>& nodes, bool earlierFile)
{
    std::vector<PersistentManager::WriteObject> earlier;
    std::vector<PersistentManager::WriteObject> objects;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        std::vector<PersistentManager::WriteObject>& file = earlierFile && i == 0 ? earlier : objects;
        const int pathID = static_cast<int>(file.size()) + 1;
        file.push_back({nodes[i].gameObject, pathID});
        file.push_back({nodes[i].transform, pathID + 1});
    }
    const bool written =
        (earlier.empty() || manager.WriteFile(EarlierFile(), earlier)) && manager.WriteFile(ScratchFile(), objects);
    for (const std::vector<PersistentManager::WriteObject>* file : {&earlier, &objects})
    {
        for (const PersistentManager::WriteObject& entry : *file)
            DestroyObjectAndFree(entry.object);
    }
    for (const std::string& path : {EarlierFile(), ScratchFile()})
    {
        manager.UnloadStream(path);
        manager.ForgetFile(path);
    }
    return written;
}

std::vector<int> LoadAsScene(PersistentManager& manager)
{
    struct Load
    {
        PersistentManager& manager;
        std::vector<int> ids;
    } load{manager, {}};
    Thread thread;
    thread.SetName("FuzzLoading");
    thread.Start(
        [](void* userData) -> int32_t {
            Load& load = *static_cast<Load*>(userData);
            load.manager.LoadFileCompletelyThreaded(ScratchFile(), nullptr, -1, &load.ids, true, nullptr);
            return 0;
        },
        &load);
    thread.Join(false);
    manager.IntegrateAllThreadedObjects();
    return load.ids;
}

std::vector<int> LoadOnMainThread(PersistentManager& manager, const std::string& path, size_t objectCount)
{
    std::vector<int> ids;
    for (size_t pathID = 1; pathID <= objectCount; ++pathID)
    {
        const int id = manager.GetInstanceIDFromPathAndFileID(path, static_cast<int>(pathID));
        PPtr<Object>::Deref(id);
        ids.push_back(id);
    }
    return ids;
}

void Require(bool sound)
{
    if (!sound)
        std::abort();
}

/// Every link is returned by the object it names; no parent chain comes back.
void RequireSound(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceIDLocked(id);
        if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
        {
            std::set<Component*> components;
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                // Links that name nothing (into a file not written yet) are left as they are.
                if (component == nullptr && gameObject->GetComponentContainer()[i].component.GetInstanceID() == 0)
                    continue;
                Require(component != nullptr && component->GetClassID() == gameObject->GetComponentClassIDAtIndex(i));
                Require(component->GetGameObjectPtr() == gameObject && components.insert(component).second);
            }
        }
        Transform* transform = dynamic_cast<Transform*>(object);
        if (transform == nullptr)
            continue;
        std::set<Transform*> children;
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (child == nullptr && transform->GetChildrenInternal()[i].GetInstanceID() == 0)
                continue;
            Require(child != nullptr && child->GetParent() == transform && children.insert(child).second);
        }
        if (Transform* parent = transform->GetParent())
        {
            const Transform::TransformComList& siblings = parent->GetChildrenInternal();
            Require(std::count_if(siblings.begin(), siblings.end(), [&](const LazyPtr<Transform>& slot) {
                        return slot.GetInstanceID() == transform->GetInstanceID();
                    }) == 1);
        }
        if (GameObject* owner = transform->GetGameObjectPtr())
            Require(owner->GetComponentIndex(transform) != -1);
        size_t depth = 0;
        for (Transform* up = transform; up != nullptr && depth <= ids.size(); up = up->GetParent())
            ++depth;
        Require(depth <= ids.size());
    }
}

/// What scripts and the loop do with a hierarchy: activation both ways, world positions.
void WalkHierarchy(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceIDLocked(id);
        if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
        {
            const bool active = gameObject->IsSelfActive();
            gameObject->SetActive(!active);
            gameObject->SetActive(active);
        }
        if (Transform* transform = dynamic_cast<Transform*>(object))
        {
            transform->InvalidateCacheRecursive();
            transform->GetPosition();
            transform->GetRoot();
        }
    }
}

/// As the player's shutdown does: game objects with their hierarchies, then what is left.
void DestroyLoaded(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceIDLocked(id);
        if (object != nullptr && object->IsDerivedFromClassID(ClassID(GameObject)))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
    }
    for (int id : ids)
    {
        if (Object* object = Object::FindObjectByInstanceIDLocked(id))
            DestroyObjectAndFree(object);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    StartDataBuilderEngine(nullptr);
    SetCurrentDirectory(FuzzInputFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PersistentManager& manager = *GetPersistentManager();
    const std::vector<Node> nodes = MakeHierarchy(data, size);
    const bool earlierFile = (data[0] & 16u) != 0 && nodes.size() > 1;
    const size_t objectCount = 2 * (nodes.size() - (earlierFile ? 1 : 0));
    if (WriteHierarchy(manager, nodes, earlierFile))
    {
        std::vector<int> ids = earlierFile ? LoadOnMainThread(manager, EarlierFile(), 2) : std::vector<int>();
        const std::vector<int> later =
            (data[0] & 8u) != 0 ? LoadAsScene(manager) : LoadOnMainThread(manager, ScratchFile(), objectCount);
        ids.insert(ids.end(), later.begin(), later.end());
        RequireSound(ids);
        WalkHierarchy(ids);
        RequireSound(ids);
        DestroyLoaded(ids);
    }
    for (const std::string& path : {EarlierFile(), ScratchFile()})
    {
        manager.UnloadStream(path);
        manager.ForgetFile(path);
    }
    return 0;
}
