#include "Runtime/objects/serialize/PersistentManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/LoadedHierarchyCheck.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/PathNamePersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace
{
PersistentManager* g_PersistentManager = nullptr;

// How often a loading thread waiting for integration looks again: soon
// after the main thread's last object, since a data-paced frame waits for it.
constexpr double kIntegrationPollSeconds = 0.001;

// Names stored in old data for types that have been renamed since.
void RegisterCompatibleTypeNames()
{
    static const char* const kPairs[][2] = {
        {"PPtr<TransformComponent>", "PPtr<Transform>"},
        {"PPtr<FileTexture>", "PPtr<Texture2D>"},
        {"PPtr<FileTexture>", "PPtr<Texture>"},
        {"PPtr<Animation>", "PPtr<AnimationClip>"},
        {"PPtr<GOComponent>", "PPtr<Component>"},
        {"PPtr<Script>", "PPtr<TextAsset>"},
        {"UniqueIdentifier", "GUID"},
        {"Vector3f", "Vector2f"},
        {"Vector3f", "Vector4f"},
        {"vector_set", "set"},
        {"vector_map", "map"},
        {"map", "vector"},
        {"set", "vector"},
        {"list", "vector"},
        {"deque", "vector"},
        {"dynamic_array", "vector"},
        {"TypelessData", "dynamic_array"},
        {"tricky_vector", "vector"},
        {"PPtr<DataTemplate>", "PPtr<Prefab>"},
        {"PPtr<EditorExtension>", "PPtr<Object>"},
        {"GUIStyle", "vector"},
        {"Generic Mono", "GUIStyle"},
        {"Generic Mono", "RectOffset"},
        {"Generic Mono", "GUIStyleState"},
        {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
        {"PPtr<$Font>", "PPtr<Font>"},
        {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
        {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
        {"AvatarSkeletonMaskElement", "TransformMaskElement"},
        {"HumanLayerConstant", "LayerConstant"},
        {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
    };
    for (const auto& pair : kPairs)
        AddCompatibleTypeName(pair[0], pair[1]);
}

// A file's references name other files; a name read from data must stay
// below the data folder.
bool IsAcceptableExternalName(const std::string& pathName)
{
    if (pathName.empty())
        return true;
    std::string checked;
    return JoinPathSafe("", pathName, checked);
}

bool PathLess(const std::pair<std::string, std::string>& entry, const std::string& name)
{
    return StrICmp(entry.first.c_str(), name.c_str()) < 0;
}
} // namespace

void LoadProgress::Step()
{
    if (stepsDone < totalSteps)
        ++stepsDone;
    if (progress != nullptr)
        *progress = totalSteps > 0 ? static_cast<float>(stepsDone) * scale / static_cast<float>(totalSteps) : scale;
}

// ---------------------------------------------------------------------------
// Construction and the main mutex.

PersistentManager::PersistentManager(TransferInstructionFlags options, size_t cachedBlockCount)
    : m_Options(options)
    , m_CachedBlockCount(cachedBlockCount)
    , m_Remapper(VELTO_NEW(Remapper, kMemSerialization)())
    , m_ActivationListPool("Remapper pool", 16384, kMemSerialization)
    , m_ActivationQueue(ActivationList::allocator_type(m_ActivationListPool))
{
    m_ActivationMap.set_empty_key(kInstanceIDEmptyKey);
    m_ActivationMap.set_deleted_key(kInstanceIDDeletedKey);
    m_ThreadLoading.set_empty_key(kInstanceIDEmptyKey);
    m_ThreadLoading.set_deleted_key(kInstanceIDDeletedKey);
    g_PersistentManager = this;
    SetPersistentManagerInterface(this);
    SetManagerFileLoader(this);
    RegisterCompatibleTypeNames();
}

PersistentManager::~PersistentManager()
{
    if (GetPersistentManagerInterface() == this)
        SetPersistentManagerInterface(nullptr);
    if (GetManagerFileLoader() == this)
        SetManagerFileLoader(nullptr);
    if (g_PersistentManager == this)
        g_PersistentManager = nullptr;

    for (size_t index = 0; index < m_Streams.size(); ++index)
        DestroyStream(static_cast<int>(index));
    // Objects read on a loading thread and never integrated belong to nobody else.
    for (ActivationEntry& entry : m_ActivationQueue)
        Object::DeleteWithoutEvents(entry.object);
    m_ActivationMap.clear();
    m_ActivationQueue.clear();
    VELTO_DELETE(m_Remapper, kMemSerialization);
    ClearTypeTreeRegistries();
}

void PersistentManager::Lock()
{
    // Most locks are taken inside another of the same thread (a load, a
    // run of threaded reads): those only count, without the mutex's calls.
    if (IsLockedByCurrentThread())
    {
        ++m_MainMutexDepth;
        return;
    }
    m_MainMutex.Lock();
    m_MainMutexDepth = 1;
    m_MainMutexOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void PersistentManager::Unlock()
{
    if (--m_MainMutexDepth > 0)
        return;
    m_MainMutexOwner.store(std::thread::id(), std::memory_order_relaxed);
    m_MainMutex.Unlock();
}

bool PersistentManager::IsLockedByCurrentThread() const
{
    // Only the owner ever stores its own ID, so this thread reads it reliably.
    return m_MainMutexOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int PersistentManager::FindOrAddPathLabelled(const std::string& path, bool create)
{
    return FindOrAddPath(path, create);
}

std::string PersistentManager::GetPathAtLabelled(int index)
{
    return GetPathAt(index);
}

void PersistentManager::AddStreamSlot()
{
    m_Streams.emplace_back();
    m_LocalToGlobal.emplace_back();
    m_GlobalToLocal.emplace_back();
}

bool PersistentManager::IsBuiltinResourceName(const std::string& pathName)
{
    static const char* const kNames[] = {"library/velto default resources", "library/velto_web_old",
                                         "library/velto editor resources"};
    for (const char* name : kNames)
    {
        if (StrICmp(pathName.c_str(), name) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Instance IDs.

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int pathID)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, true);
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = index;
    identifier.localIdentifierInFile = pathID;
    return m_Remapper->GetOrCreateInstanceID(identifier);
}

int PersistentManager::LocalIDToInstanceID(int fileID, LocalIdentifierInFileType pathID)
{
    if (pathID == 0)
        return 0;
    // Every reference of an object being read comes here from the reader,
    // which holds the lock already: taking it again would cost two atomic
    // operations per reference.
    std::optional<MainLock> lock;
    if (!IsLockedByCurrentThread())
        lock.emplace(*this);
    const int active = ActiveFileIndex();
    if (active < 0)
        return 0;
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = active;
    identifier.localIdentifierInFile = pathID;
    if (fileID != 0)
    {
        const std::vector<int>& localToGlobal = m_LocalToGlobal[static_cast<size_t>(active)];
        if (fileID < 0 || static_cast<size_t>(fileID) >= localToGlobal.size() ||
            localToGlobal[static_cast<size_t>(fileID)] < 0)
            return 0;
        identifier.serializedFileIndex = localToGlobal[static_cast<size_t>(fileID)];
    }
    return m_Remapper->GetOrCreateInstanceID(identifier);
}

int PersistentManager::FindFileID(int activeIndex, int globalIndex) const
{
    const std::vector<std::pair<int, int>>& globalToLocal = m_GlobalToLocal[static_cast<size_t>(activeIndex)];
    std::vector<std::pair<int, int>>::const_iterator found =
        std::lower_bound(globalToLocal.begin(), globalToLocal.end(), std::make_pair(globalIndex, -1));
    return found != globalToLocal.end() && found->first == globalIndex ? found->second : -1;
}

FileAndLocalID PersistentManager::InstanceIDToLocalID(int instanceID)
{
    FileAndLocalID result;
    if (instanceID == 0)
        return result;
    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    const int active = ActiveFileIndex();
    if (active < 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return result;

    int fileID = FindFileID(active, identifier.serializedFileIndex);
    if (fileID < 0)
    {
        FileIdentifier reference;
        reference.pathName = GetPathAt(identifier.serializedFileIndex);
        if (m_ActiveWriter != nullptr && m_ActiveWriterIndex == active)
            fileID = m_ActiveWriter->AddExternalRef(reference);
        else if (SerializedFile* file = m_Streams[static_cast<size_t>(active)].stream)
            fileID = file->AddExternalRef(reference);
        else
            return result;
        std::vector<int>& localToGlobal = m_LocalToGlobal[static_cast<size_t>(active)];
        if (localToGlobal.size() <= static_cast<size_t>(fileID))
            localToGlobal.resize(static_cast<size_t>(fileID) + 1, -1);
        localToGlobal[static_cast<size_t>(fileID)] = identifier.serializedFileIndex;
        std::vector<std::pair<int, int>>& globalToLocal = m_GlobalToLocal[static_cast<size_t>(active)];
        globalToLocal.insert(std::lower_bound(globalToLocal.begin(), globalToLocal.end(),
                                              std::make_pair(identifier.serializedFileIndex, -1)),
                             std::make_pair(identifier.serializedFileIndex, fileID));
    }
    result.fileID = fileID;
    result.localID = identifier.localIdentifierInFile;
    return result;
}

void PersistentManager::SkipReservedInstanceIDs()
{
    MainLock lock(*this);
    m_Remapper->RaiseHighestInstanceID(kReservedInstanceIDs);
    Object::ResetInstanceIDCounter();
}

void PersistentManager::DetachObjectFromFile(int instanceID, bool destroyInFile)
{
    if (instanceID == 0)
        return;
    Object* object = Object::FindObjectByInstanceIDLocked(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;

    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    if (m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        if (destroyInFile && identifier.serializedFileIndex >= 0 &&
            static_cast<size_t>(identifier.serializedFileIndex) < m_Streams.size())
        {
            // Only an open file: reopening reads the object table afresh anyway.
            if (SerializedFile* file = m_Streams[static_cast<size_t>(identifier.serializedFileIndex)].stream)
                file->DestroyObject(identifier.localIdentifierInFile);
        }
        m_Remapper->RemoveInstanceID(instanceID);
    }
    if (object != nullptr)
        object->SetPersistentFlag(false);
}

bool PersistentManager::ForgetFile(const std::string& path)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, false);
    if (index < 0)
        return false;
    m_Remapper->RemoveCompleteSerializedFileIndex(index, nullptr);
    m_SceneBlocks.erase(std::remove_if(m_SceneBlocks.begin(), m_SceneBlocks.end(),
                                       [index](const SceneBlock& block) { return block.fileIndex == index; }),
                        m_SceneBlocks.end());
    return true;
}

int PersistentManager::GetHighestInstanceID()
{
    MainLock lock(*this);
    return m_Remapper->GetHighestInstanceID();
}

// ---------------------------------------------------------------------------
// Queries.

int PersistentManager::GetClassIDFromPathAndFileID(const std::string& path, int pathID)
{
    MainLock lock(*this);
    SerializedFile* file = GetStream(FindOrAddPath(path, true));
    if (file == nullptr || !file->IsAvailable(pathID))
        return -1;
    return file->GetClassID(pathID);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    MainLock lock(*this);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (m_ActivationMap.count(instanceID) != 0 || m_ThreadLoading.count(instanceID) != 0)
            return true;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return false;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    const ClassTypeInfo* type = Object::FindClassTypeInfo(file->GetClassID(identifier.localIdentifierInFile));
    return type != nullptr && type->factory != nullptr && !type->isAbstract;
}

void PersistentManager::CollectLoadedObjectsOfFile(const std::string& path, std::set<int>& out)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, false);
    if (index < 0)
        return;
    std::vector<int> instanceIDs;
    m_Remapper->GetInstanceIDsOfFile(index, instanceIDs);
    for (int instanceID : instanceIDs)
    {
        if (Object::FindObjectByInstanceIDLocked(instanceID) != nullptr)
            out.insert(instanceID);
    }
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, false);
    return index >= 0 && m_Streams[static_cast<size_t>(index)].stream != nullptr;
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    MainLock lock(*this);
    return GetStream(FindOrAddPath(path, true));
}

bool PersistentManager::IsMemoryStream(const std::string& path)
{
    Mutex::AutoLock lock(m_MemoryStreamNamesMutex);
    return m_MemoryStreamNames.count(ToLower(path)) != 0;
}

void PersistentManager::AddMemoryStreamName(const std::string& pathName)
{
    Mutex::AutoLock lock(m_MemoryStreamNamesMutex);
    m_MemoryStreamNames.insert(ToLower(pathName));
}

void PersistentManager::RemoveMemoryStreamName(const std::string& pathName)
{
    Mutex::AutoLock lock(m_MemoryStreamNamesMutex);
    m_MemoryStreamNames.erase(ToLower(pathName));
}

bool PersistentManager::CollectFileObjects(const std::string& path, std::vector<FileObject>& out)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, true);
    SerializedFile* file = GetStream(index);
    if (file == nullptr)
        return false;
    for (const SerializedObjectInfo& info : file->GetObjectTable())
    {
        if (info.isDestroyed != 0)
            continue;
        SerializedObjectIdentifier identifier;
        identifier.serializedFileIndex = index;
        identifier.localIdentifierInFile = info.pathID;
        out.push_back(FileObject{info.classID, m_Remapper->GetOrCreateInstanceID(identifier)});
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading on the main thread.

Object* PersistentManager::IntegrateEntryAndUnlock(ActivationMap::iterator entry)
{
    // Counted from before the entry leaves the queue to after the awake.
    ++m_MainThreadIntegrations;
    struct Done
    {
        std::atomic<int>& count;
        ~Done() { --count; }
    } done{m_MainThreadIntegrations};
    Object* object = entry->second->object;
    const int instanceID = entry->first;
    m_ActivationQueue.erase(entry->second);
    m_ActivationMap.erase(entry);
    if (object != nullptr)
    {
        // Never two objects under one ID: the one in memory wins.
        Object* existing = Object::FindObjectByInstanceIDLocked(instanceID);
        if (existing != nullptr && existing != object)
        {
            Object::DeleteWithoutEvents(object);
            m_IntegrationMutex.Unlock();
            return existing;
        }
        Object::AddToInstanceIDTable(object);
    }
    m_IntegrationMutex.Unlock();
    if (object != nullptr)
    {
        CheckHierarchyInMemory({object});
        object->AwakeAfterLoad(kDidLoadFromDiskThreaded);
    }
    return object;
}

Object* PersistentManager::LoadObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    MainLock lock(*this);
    if (Object* loaded = Object::FindObjectByInstanceIDLocked(instanceID))
        return loaded;

    m_IntegrationMutex.Lock();
    ActivationMap::iterator queued = m_ActivationMap.find(instanceID);
    if (queued != m_ActivationMap.end())
    {
        if (queued->second->completed)
            return IntegrateEntryAndUnlock(queued);
        m_IntegrationMutex.Unlock();
        ErrorStringObject("Internal thread activation error. Activating object that has not been fully thread loaded.",
                          instanceID);
        return nullptr;
    }
    m_IntegrationMutex.Unlock();

    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    Object* object = ReadObjectUnawakened(identifier, instanceID);
    if (object == nullptr)
        return nullptr;
    if (LoadedHierarchyCheck::IsHierarchyObject(*object))
        return LoadHierarchyAndAwake(*object);
    object->AwakeAfterLoad(kDidLoadFromDisk);
    return object;
}

bool PersistentManager::RereadObjectFromFile(Object& object)
{
    MainLock lock(*this);
    const int instanceID = object.GetInstanceID();
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    Object* target = &object;
    m_ActiveFileStack.push_back(identifier.serializedFileIndex);
    const bool read = file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, target);
    m_ActiveFileStack.pop_back();
    if (read)
        object.AwakeAfterLoad(kDidLoadFromDisk);
    return read;
}

// ---------------------------------------------------------------------------
// Loading on a loading thread.

void PersistentManager::ReserveActivationEntries(size_t count)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_ActivationMap.resize(m_ActivationMap.size() + count);
    m_ThreadLoading.resize(m_ThreadLoading.size() + count);
}

void PersistentManager::FilterLoadedIDs(int* instanceIDs, int count)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    for (int i = 0; i < count; ++i)
    {
        if (m_ActivationMap.count(instanceIDs[i]) != 0)
            instanceIDs[i] = 0;
    }
    ObjectCreationLock lock;
    Object::ZeroLoadedInstanceIDs(instanceIDs, count);
}

SerializedFile* PersistentManager::OpenStream(int index)
{
    // Open already on every object of a load but the first: no second lock.
    if (index >= 0 && static_cast<size_t>(index) < m_Streams.size())
    {
        if (SerializedFile* open = m_Streams[static_cast<size_t>(index)].stream)
            return open;
    }
    return GetStream(index);
}

void PersistentManager::CompleteCarried(PendingCompletion& carry)
{
    if (!carry.pending)
        return;
    carry.entry->object = carry.object;
    carry.entry->completed = true;
    carry.pending = false;
}

void PersistentManager::CompletePending(PendingCompletion& carry)
{
    if (!carry.pending)
        return;
    Mutex::AutoLock integration(m_IntegrationMutex);
    CompleteCarried(carry);
}

bool PersistentManager::LoadOneThreaded(int index, int pathID, int instanceID, bool persistent, ThreadedClaim claim,
                                        PendingCompletion* carry)
{
    SerializedFile* file = OpenStream(index);
    if (file == nullptr)
        return false;

    ActivationList::iterator entry;
    {
        // The checks and the claim in one section, so no other loading
        // thread can claim the object in between.
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (carry != nullptr)
        {
            // A refused claim counts too: a run of them must end as well.
            CompleteCarried(*carry);
            carry->objects++;
        }
        bool refused = claim != kClaimAlways && m_ThreadLoading.count(instanceID) != 0;
        refused = refused || (claim == kClaimUnlessLoadedOrQueued &&
                              (m_ActivationMap.count(instanceID) != 0 ||
                               Object::FindObjectByInstanceIDLocked(instanceID) != nullptr));
        if (refused)
        {
            // One queued by another read still takes part in this load's check.
            if (carry != nullptr && carry->hierarchyIDs != nullptr)
                carry->hierarchyIDs->push_back(instanceID);
            return false;
        }
        entry = m_ActivationQueue.insert(m_ActivationQueue.end(), ActivationEntry{instanceID, nullptr, false});
        m_ActivationMap.insert(std::make_pair(instanceID, entry));
        m_ThreadLoading.insert(instanceID);
    }

    Object* object = nullptr;
    size_t byteSize = 0;
    m_ActiveFileStack.push_back(index);
    file->ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, persistent, object, &byteSize);
    m_ActiveFileStack.pop_back();
    if (object != nullptr)
        object->AwakeAfterLoadThreaded();

    // Incomplete entries are never integrated or extracted, so it is still there.
    if (carry != nullptr)
    {
        if (carry->hierarchyIDs != nullptr && object != nullptr && carry->hierarchyFilter.Takes(*object))
            carry->hierarchyIDs->push_back(instanceID);
        carry->entry = entry;
        carry->object = object;
        carry->pending = true;
        carry->bytes += byteSize;
        return true;
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    entry->object = object;
    entry->completed = true;
    return true;
}

Object* PersistentManager::LoadObjectThreaded(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    MainLock lock(*this);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        ActivationMap::iterator queued = m_ActivationMap.find(instanceID);
        if (queued != m_ActivationMap.end())
            return queued->second->object;
    }
    if (Object* loaded = Object::FindObjectByInstanceIDLocked(instanceID))
        return loaded;

    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    const bool persistent = !m_Remapper->IsInPreallocatedBlock(instanceID);
    LoadOneThreaded(identifier.serializedFileIndex, identifier.localIdentifierInFile, instanceID, persistent,
                    kClaimAlways);
    CheckThreadedHierarchy({instanceID});

    Mutex::AutoLock integration(m_IntegrationMutex);
    ActivationMap::iterator queued = m_ActivationMap.find(instanceID);
    return queued != m_ActivationMap.end() ? queued->second->object : nullptr;
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress)
{
    std::vector<int> pending(instanceIDs, instanceIDs + std::max(count, 0));
    FilterLoadedIDs(pending.data(), static_cast<int>(pending.size()));
    std::vector<int> hierarchyIDs;
    for (size_t i = 0; i < pending.size();)
    {
        // A short run of objects per hold: a main-thread load must never wait for the whole batch.
        MainLock lock(*this);
        PendingCompletion carry;
        carry.hierarchyIDs = &hierarchyIDs;
        do
        {
            const int instanceID = pending[i++];
            SerializedObjectIdentifier identifier;
            if (instanceID != 0 && m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
                LoadOneThreaded(identifier.serializedFileIndex, identifier.localIdentifierInFile, instanceID, true,
                                kClaimUnlessLoadedOrQueued, &carry);
            if (progress != nullptr)
                progress->Step();
        } while (i < pending.size() && carry.RunGoesOn());
        CompletePending(carry);
    }
    {
        MainLock lock(*this);
        CheckThreadedHierarchy(hierarchyIDs);
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_ThreadLoading.clear();
}

void PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int* pathIDs, int count,
                                                   std::vector<int>* instanceIDs, bool loadScene,
                                                   LoadProgress* progress)
{
    std::vector<int> localIDs;
    std::vector<int> ids;
    std::vector<int> pending;
    int index = -1;
    {
        MainLock lock(*this);
        index = FindOrAddPath(path, true);
        SerializedFile* file = GetStream(index);
        if (file == nullptr)
            return;
        if (count == -1)
        {
            file->GetAllFileIDs(localIDs);
            if (progress != nullptr)
                progress->totalSteps += static_cast<int>(localIDs.size());
        }
        else if (count > 0 && pathIDs != nullptr)
            localIDs.assign(pathIDs, pathIDs + count);

        ids.resize(localIDs.size(), 0);
        if (loadScene)
        {
            int largest = 0;
            for (int pathID : localIDs)
                largest = std::max(largest, pathID);
            const long long first = static_cast<long long>(m_Remapper->GetHighestInstanceID()) + 2;
            const long long last = first + 2LL * largest;
            if (last > std::numeric_limits<int>::max())
            {
                ErrorString(FormatString("The scene '%s' can't be loaded: no instance IDs are left for its objects",
                                         path.c_str()));
                return;
            }
            // Kept locked until the block is dropped again (see the note atop the header).
            Lock();
            m_Remapper->SetPreallocatedBlock(index, static_cast<int>(first), static_cast<int>(last));
            m_SceneBlocks.push_back({index, static_cast<int>(first), static_cast<int>(last)});
            for (size_t i = 0; i < localIDs.size(); ++i)
                ids[i] = localIDs[i] >= 0 ? static_cast<int>(first) + 2 * localIDs[i] : 0;
            pending = ids;
        }
        else
        {
            for (size_t i = 0; i < localIDs.size(); ++i)
            {
                SerializedObjectIdentifier identifier;
                identifier.serializedFileIndex = index;
                identifier.localIdentifierInFile = localIDs[i];
                ids[i] = m_Remapper->GetOrCreateInstanceID(identifier);
            }
            pending = ids;
            FilterLoadedIDs(pending.data(), static_cast<int>(pending.size()));
        }
    }
    ReserveActivationEntries(pending.size());

    std::vector<int> hierarchyIDs;
    for (size_t i = 0; i < pending.size();)
    {
        MainLock lock(*this);
        PendingCompletion carry;
        carry.hierarchyIDs = &hierarchyIDs;
        do
        {
            if (pending[i] != 0)
                LoadOneThreaded(index, localIDs[i], pending[i], !loadScene,
                                loadScene ? kClaimUnlessClaimed : kClaimUnlessLoadedOrQueued, &carry);
            if (progress != nullptr)
                progress->Step();
        } while (++i < pending.size() && carry.RunGoesOn());
        CompletePending(carry);
    }

    {
        // Before the block goes: the scene's objects are named by it.
        MainLock lock(*this);
        CheckThreadedHierarchy(hierarchyIDs);
    }
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_ThreadLoading.clear();
    }
    if (loadScene)
    {
        m_Remapper->ClearPreallocatedBlock();
        Unlock();
    }
    if (instanceIDs != nullptr)
        *instanceIDs = std::move(ids);
}

// ---------------------------------------------------------------------------
// Integration.

void PersistentManager::IntegrateThreadedObjects(float budgetSeconds, size_t maxObjects)
{
    if (!m_AllowIntegration.load(std::memory_order_acquire))
        return;
    // Never wait: the loading thread holds this mutex only briefly, and the
    // frame must go on.
    if (!m_IntegrationMutex.TryLock())
        return;
    const double start = GetTimeSinceStartup();
    // The budget is checked before each object too: the longest object of
    // the slice so far stands for the next, and one that would end past the
    // budget waits for the next slice. The first always goes, so every slice
    // makes progress.
    double longest = 0.0;
    bool first = true;
    size_t integrated = 0;
    while (!m_ActivationQueue.empty())
    {
        if (integrated == std::max<size_t>(maxObjects, 1))
            break;
        const ActivationEntry& front = m_ActivationQueue.front();
        if (!front.completed)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        const double before = GetTimeSinceStartup();
        if (!first && before - start + longest > budgetSeconds)
            break;
        IntegrateEntryAndUnlock(m_ActivationMap.find(front.instanceID));
        ++integrated;
        const double after = GetTimeSinceStartup();
        longest = std::max(longest, after - before);
        first = false;
        if (after - start > budgetSeconds)
            return;
        if (!m_IntegrationMutex.TryLock())
            return;
    }
    m_IntegrationMutex.Unlock();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeQueue queue(kMemTempAlloc);
    ExtractActivationQueue(queue);
    queue.AddAllToInstanceIDTable();
    queue.AwakeAll(kDidLoadFromDiskThreaded);
}

void PersistentManager::WaitForIntegration()
{
    if (CurrentThreadIsMainThread())
    {
        // Nobody else would integrate while the main thread waits.
        IntegrateAllThreadedObjects();
        return;
    }
    if (IsLockedByCurrentThread())
    {
        // The main thread's next load would wait for this thread, which would
        // wait for the main thread to integrate.
        ErrorString("Can't wait for the integration of loaded objects while holding the persistent manager's lock");
        return;
    }
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_AllowIntegration.store(true, std::memory_order_release);
    }
    for (;;)
    {
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            if (m_ActivationQueue.empty() && m_MainThreadIntegrations.load() == 0)
                break;
        }
        Thread::Sleep(kIntegrationPollSeconds);
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_AllowIntegration.store(false, std::memory_order_release);
}

bool PersistentManager::HasThreadedObjectsToIntegrate()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return !m_ActivationQueue.empty();
}

bool PersistentManager::IsThreadWaitingForIntegration()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_AllowIntegration.load(std::memory_order_relaxed) && !m_ActivationQueue.empty();
}

void PersistentManager::ExtractActivationQueue(AwakeQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    queue.Reserve(m_ActivationQueue.size());
    for (ActivationList::iterator entry = m_ActivationQueue.begin(); entry != m_ActivationQueue.end();)
    {
        // A read still running on another thread stays for later integration.
        if (!entry->completed)
        {
            ++entry;
            continue;
        }
        if (entry->object != nullptr)
            queue.Add(*entry->object);
        m_ActivationMap.erase(entry->instanceID);
        entry = m_ActivationQueue.erase(entry);
    }
}

// ---------------------------------------------------------------------------
// Files.

void PersistentManager::DestroyStream(int index)
{
    StreamContainer& container = m_Streams[static_cast<size_t>(index)];
    VELTO_DELETE(container.stream, kMemSerialization);
    container.stream = nullptr;
    for (ResourceImage*& image : container.resourceImages)
    {
        VELTO_DELETE(image, kMemResource);
        image = nullptr;
    }
}

void PersistentManager::ClearFileIDMaps(int index)
{
    m_LocalToGlobal[static_cast<size_t>(index)].clear();
    m_GlobalToLocal[static_cast<size_t>(index)].clear();
}

void PersistentManager::BuildFileIDMaps(int index)
{
    SerializedFile* file = m_Streams[static_cast<size_t>(index)].stream;
    std::vector<int> globals;
    globals.push_back(index);
    for (const FileIdentifier& reference : file->GetExternalRefs())
    {
        if (!IsAcceptableExternalName(reference.pathName))
        {
            ErrorString(FormatString("The file '%s' refers to '%s', which lies outside the data folder; its "
                                     "references to it are dropped",
                                     file->GetPathName().c_str(), reference.pathName.c_str()));
            globals.push_back(-1);
            continue;
        }
        // May add stream slots, so nothing of the tables is held across it.
        globals.push_back(FindOrAddPathLabelled(reference.pathName, true));
    }

    std::vector<std::pair<int, int>> globalToLocal;
    for (size_t fileID = 0; fileID < globals.size(); ++fileID)
    {
        if (globals[fileID] >= 0)
            globalToLocal.emplace_back(globals[fileID], static_cast<int>(fileID));
    }
    // A file listed twice keeps its first file ID.
    std::stable_sort(globalToLocal.begin(), globalToLocal.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    globalToLocal.erase(std::unique(globalToLocal.begin(), globalToLocal.end(),
                                    [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                                        return a.first == b.first;
                                    }),
                        globalToLocal.end());
    m_LocalToGlobal[static_cast<size_t>(index)] = std::move(globals);
    m_GlobalToLocal[static_cast<size_t>(index)] = std::move(globalToLocal);
    StreamContainer& container = m_Streams[static_cast<size_t>(index)];
    container.highestPathID = std::max(container.highestPathID, file->GetHighestPathID());
}

bool PersistentManager::InstallStream(int index, SerializedFile* file, ResourceImage* images[kResourceImageGroupCount])
{
    StreamContainer& container = m_Streams[static_cast<size_t>(index)];
    container.stream = file;
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        container.resourceImages[i] = images != nullptr ? images[i] : nullptr;
    BuildFileIDMaps(index);
    return true;
}

SerializedFile* PersistentManager::GetStream(int index)
{
    MainLock lock(*this);
    if (index < 0 || static_cast<size_t>(index) >= m_Streams.size())
        return nullptr;
    if (SerializedFile* open = m_Streams[static_cast<size_t>(index)].stream)
        return open;

    const std::string pathName = GetPathAt(index);
    if (pathName.empty())
        return nullptr;
    const std::string actualPath = RemapPath(pathName);
    if (!FileExists(actualPath))
        return nullptr;

    ResourceImage* images[kResourceImageGroupCount] = {};
    for (int group = 0; group < kResourceImageGroupCount; ++group)
    {
        const std::string imagePath =
            actualPath + "." + ResourceImage::GetExtension(static_cast<ResourceImageGroup>(group));
        if (FileExists(imagePath))
            images[group] = VELTO_NEW(ResourceImage, kMemResource)(imagePath, group != kResourceImageStreamed);
    }

    SerializedFile* file = VELTO_NEW(SerializedFile, kMemSerialization)();
    const TransferInstructionFlags options = m_Options | (IsBuiltinResourceName(pathName) ? kBuiltinResourceFile : 0);
    if (file == nullptr || !file->InitializeFromFile(actualPath, images, SerializedFile::kFileBlockSize, m_CachedBlockCount, options, 0))
    {
        VELTO_DELETE(file, kMemSerialization);
        for (ResourceImage* image : images)
            VELTO_DELETE(image, kMemResource);
        return nullptr;
    }
    InstallStream(index, file, images);
    return file;
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& actualPath)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(pathName, true);
    if (m_Streams[static_cast<size_t>(index)].stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        DestroyStream(index);
        ClearFileIDMaps(index);
    }
    if (!FileExists(actualPath))
        return false;
    SerializedFile* file = VELTO_NEW(SerializedFile, kMemSerialization)();
    if (file == nullptr || !file->InitializeFromFile(actualPath, nullptr, SerializedFile::kFileBlockSize, m_CachedBlockCount,
                                  kLoadFromSerializedFile, 0))
    {
        VELTO_DELETE(file, kMemSerialization);
        return false;
    }
    file->SetLoadedFromStream(true);
    InstallStream(index, file, nullptr);
    AddMemoryStreamName(pathName);
    return true;
}

bool PersistentManager::LoadMemoryBlockStream(const std::string& pathName, unsigned char** blocks, size_t baseOffset,
                                              size_t length)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(pathName, true);
    if (m_Streams[static_cast<size_t>(index)].stream != nullptr)
    {
        // Replaced, not leaked.
        ErrorString("Tryng to load a stream which is already loaded.");
        DestroyStream(index);
        ClearFileIDMaps(index);
    }
    const TransferInstructionFlags options =
        IsBuiltinResourceName(pathName) ? (kBuiltinResourceFile | kLoadFromSerializedFile) : kLoadFromSerializedFile;
    SerializedFile* file = VELTO_NEW(SerializedFile, kMemSerialization)();
    if (file == nullptr || !file->InitializeFromMemory(pathName, blocks, length, baseOffset, options))
    {
        VELTO_DELETE(file, kMemSerialization);
        return false;
    }
    file->SetLoadedFromStream(true);
    InstallStream(index, file, nullptr);
    AddMemoryStreamName(pathName);
    return true;
}

bool PersistentManager::LoadCachedFileStream(const std::string& pathName, const std::string& actualPath,
                                             TransferInstructionFlags options, size_t baseOffset)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(pathName, true);
    if (m_Streams[static_cast<size_t>(index)].stream != nullptr || !FileExists(actualPath))
        return false;
    SerializedFile* file = VELTO_NEW(SerializedFile, kMemSerialization)();
    if (file == nullptr || !file->InitializeFromFile(actualPath, nullptr, SerializedFile::kFileBlockSize, m_CachedBlockCount, options,
                                  baseOffset))
    {
        VELTO_DELETE(file, kMemSerialization);
        return false;
    }
    file->SetLoadedFromStream(true);
    InstallStream(index, file, nullptr);
    AddMemoryStreamName(pathName);
    return true;
}

bool PersistentManager::UnloadStream(const std::string& path)
{
    MainLock lock(*this);
    const int index = FindOrAddPath(path, false);
    if (index < 0)
        return false;
    DestroyStream(index);
    ClearFileIDMaps(index);
    RemoveMemoryStreamName(path);
    return true;
}

void PersistentManager::UnloadFileStreams()
{
    UnloadDiskStreams(false);
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    UnloadDiskStreams(true);
}

void PersistentManager::UnloadDiskStreams(bool keepFilesInUse)
{
    MainLock lock(*this);
    int unloaded = 0;
    int kept = 0;
    std::vector<int> instanceIDs;
    for (size_t index = 0; index < m_Streams.size(); ++index)
    {
        SerializedFile* file = m_Streams[index].stream;
        if (file == nullptr)
            continue;
        // Archive and stream files can't be opened again from disk.
        bool keep = file->IsMemoryBacked() || file->IsLoadedFromStream();
        if (keepFilesInUse && !keep)
        {
            instanceIDs.clear();
            m_Remapper->GetInstanceIDsOfFile(static_cast<int>(index), instanceIDs);
            for (size_t i = 0; i < instanceIDs.size() && !keep; ++i)
                keep = Object::FindObjectByInstanceIDLocked(instanceIDs[i]) != nullptr;
        }
        if (keep)
        {
            ++kept;
            continue;
        }
        DestroyStream(static_cast<int>(index));
        ClearFileIDMaps(static_cast<int>(index));
        ++unloaded;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                 unloaded, kept, 0);
}

void PersistentManager::SetPathRemap(const std::string& pathName, const std::string& actualPath)
{
    MainLock lock(*this);
    std::vector<std::pair<std::string, std::string>>::iterator found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), pathName, PathLess);
    const bool exists = found != m_PathRemap.end() && StrICmp(found->first.c_str(), pathName.c_str()) == 0;
    if (actualPath.empty())
    {
        if (exists)
            m_PathRemap.erase(found);
    }
    else if (exists)
        found->second = actualPath;
    else
        m_PathRemap.insert(found, std::make_pair(pathName, actualPath));
}

std::string PersistentManager::RemapPath(const std::string& pathName)
{
    MainLock lock(*this);
    std::vector<std::pair<std::string, std::string>>::const_iterator found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), pathName, PathLess);
    if (found != m_PathRemap.end() && StrICmp(found->first.c_str(), pathName.c_str()) == 0)
        return found->second;
    return MakeAbsolutePath(pathName);
}

// ---------------------------------------------------------------------------
// Writing.

bool PersistentManager::WriteFile(const std::string& path, const std::vector<WriteObject>& objects,
                                  const SerializedFileWriter::Options& options)
{
    std::vector<WriteObject> sorted(objects);
    std::sort(sorted.begin(), sorted.end(),
              [](const WriteObject& a, const WriteObject& b) { return a.pathID < b.pathID; });
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        if (sorted[i].object == nullptr || sorted[i].pathID <= 0 || (i > 0 && sorted[i].pathID == sorted[i - 1].pathID))
        {
            ErrorString(FormatString("Can't write '%s': every object needs its own path ID above 0", path.c_str()));
            return false;
        }
    }

    MainLock lock(*this);
    const int index = FindOrAddPath(path, true);
    // The file on disk is about to change under an open reader.
    DestroyStream(index);
    ClearFileIDMaps(index);
    m_LocalToGlobal[static_cast<size_t>(index)].push_back(index);
    m_GlobalToLocal[static_cast<size_t>(index)].emplace_back(index, 0);
    for (const WriteObject& entry : sorted)
    {
        SerializedObjectIdentifier identifier;
        identifier.serializedFileIndex = index;
        identifier.localIdentifierInFile = entry.pathID;
        m_Remapper->SetInstanceID(identifier, entry.object->GetInstanceID());
        entry.object->SetPersistentFlag(true);
    }

    SerializedFileWriter writer(options);
    const TransferInstructionFlags flags = kReadWriteFromSerializedFile | (options.bigEndian ? kSwapEndianess : 0);
    bool complete = true;
    m_ActiveWriter = &writer;
    m_ActiveWriterIndex = index;
    m_ActiveFileStack.push_back(index);
    for (const WriteObject& entry : sorted)
    {
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer(flags);
        transfer.GetCachedWriter().InitWrite(sink);
        entry.object->VirtualTransferWrite(transfer);
        if (!transfer.GetCachedWriter().CompleteWriting())
        {
            ErrorStringObject("Error while writing serialized data.", entry.object->GetInstanceID());
            complete = false;
            break;
        }
        writer.AddObject(entry.pathID, entry.object->GetClassID(), bytes.data(), bytes.size());
    }
    m_ActiveFileStack.pop_back();
    m_ActiveWriter = nullptr;
    m_ActiveWriterIndex = -1;
    return complete && writer.WriteToFile(RemapPath(path));
}

// ---------------------------------------------------------------------------
// The process's manager.

void InitPathNamePersistentManager()
{
    if (g_PersistentManager != nullptr)
        return;
    VELTO_NEW(PathNamePersistentManager, kMemManager)(0, PersistentManager::kDefaultCachedBlockCount);
}

PersistentManager* GetPersistentManager()
{
    return g_PersistentManager;
}

void CleanupPersistentManager()
{
    PersistentManager* manager = g_PersistentManager;
    VELTO_DELETE(manager, kMemManager);
    g_PersistentManager = nullptr;
}
