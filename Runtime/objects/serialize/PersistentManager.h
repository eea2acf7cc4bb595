#pragma once
// Owns every serialized file the engine has opened and the mapping between
// instance IDs and the objects stored in those files. Each file is known by a
// path name and gets a serialized-file index; each object in it by its path
// ID; the pair is given a positive instance ID the first time anybody refers
// to it. Loading an object finds its file, opens it if needed, reads the
// object and calls its post-load operation. Objects can also be read on a
// loading thread; they then wait in the activation queue until the main
// thread integrates them.
//
// Locks, always taken in this order: the main mutex (files, maps, remapper,
// path tables, the active file stack), the integration mutex (activation
// queue, thread-loading set, integration flag), the object-creation lock of
// the object model. The stream-names mutex is taken alone or innermost.
//
// The threaded loads take the main mutex for a short run of objects (a few
// small ones or one large one), not for their whole batch: the
// main thread may need it while they work (any dereference of
// an object not in memory loads it, also from inside an object's post-load
// call during integration). Holding it across a whole batch, or across
// WaitForIntegration, makes such a load wait for the loading thread while the
// loading thread waits for the main thread to integrate: a deadlock. A scene
// load is the exception: its preallocated block of IDs must not be seen
// half-made, so it keeps the mutex from the block's creation to its end.

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/objects/model/InstanceIDTable.h"
#include "Runtime/objects/model/ManagerFileLoaderInterface.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/serialize/LoadedHierarchyCheck.h"
#include "Runtime/objects/serialize/PoolNodeAllocator.h"
#include "Runtime/objects/serialize/Remapper.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/serialize/SerializedFileWriter.h"

#include <sparsehash/dense_hash_set>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class AwakeQueue;

/// Progress of a run of threaded loads; owned by the caller.
struct LoadProgress
{
    /// Written with done x scale / total at each step (1 x scale for a total of 0).
    float* progress = nullptr;
    float scale = 1.0f;
    int totalSteps = 0;
    int stepsDone = 0;

    /// One step more, never beyond the total.
    void Step();
};

class PersistentManager : public PersistentManagerInterface, public ManagerFileLoaderInterface
{
public:
    /// Blocks of a file's data kept in memory per open file.
    static constexpr size_t kDefaultCachedBlockCount = 2;
    /// The lowest instance ID of file objects after the global managers are in.
    static constexpr int kReservedInstanceIDs = 10000;

    /// Registers itself as the process's persistent manager (also with the
    /// object model's interfaces) and registers the compatible type names.
    PersistentManager(TransferInstructionFlags options, size_t cachedBlockCount);
    /// Deletes every open file; objects in memory stay.
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The path table. The index of a path is its serialized-file index.

    virtual int FindOrAddPathLabelled(const std::string& path, bool create);
    /// -1 when the path is unknown and create is false.
    virtual int FindOrAddPath(const std::string& path, bool create) = 0;
    /// The path as first given; empty for an unknown index.
    virtual std::string GetPathAt(int index) = 0;
    virtual std::string GetPathAtLabelled(int index);

    /// The main mutex, for callers that run several operations as one.
    void Lock();
    void Unlock();
    /// Whether the calling thread holds the main mutex.
    bool IsLockedByCurrentThread() const;

    // Instance IDs.

    int GetInstanceIDFromPathAndFileID(const std::string& path, int pathID);
    int LocalIDToInstanceID(int fileID, LocalIdentifierInFileType pathID) override;
    FileAndLocalID InstanceIDToLocalID(int instanceID) override;
    /// File objects from now on get IDs above 10000; run-time objects below -10000.
    void SkipReservedInstanceIDs() override;
    void DetachObjectFromFile(int instanceID, bool destroyInFile) override;
    /// Drops every instance ID of the file; true when the path is known.
    bool ForgetFile(const std::string& path);
    int GetHighestInstanceID();

    // Queries.

    /// -1 when the file does not open or the object is not available.
    int GetClassIDFromPathAndFileID(const std::string& path, int pathID);
    bool IsObjectAvailable(int instanceID) override;
    /// Adds the IDs of the file's objects that are in memory.
    void CollectLoadedObjectsOfFile(const std::string& path, std::set<int>& out);
    bool IsStreamLoaded(const std::string& path);
    /// Opens the file if needed. The caller holds the main mutex.
    SerializedFile* GetSerializedFile(const std::string& path);
    bool IsMemoryStream(const std::string& path);
    bool CollectFileObjects(const std::string& path, std::vector<FileObject>& out) override;

    // Loading.

    /// Main thread: the object, read from its file when it is not in memory.
    Object* LoadObject(int instanceID) override;
    /// Reads an object in memory again from its file; false when it can't be.
    bool RereadObjectFromFile(Object& object);
    /// Any thread but the main thread: reads the object into the activation queue.
    Object* LoadObjectThreaded(int instanceID) override;
    /// Loading thread: reads every ID not in memory, queued or 0.
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress);
    /// Loading thread: reads the objects of pathIDs (count -1: every object of the
    /// file, counted into the progress total); instanceIDs receives their IDs. A
    /// scene's objects are numbered as one block and are not persistent.
    void LoadFileCompletelyThreaded(const std::string& path, const int* pathIDs, int count,
                                    std::vector<int>* instanceIDs, bool loadScene, LoadProgress* progress);

    /// Main thread: while a loading thread waits for it, integrates queued
    /// objects for about budget seconds and at most maxObjects of them (at
    /// least one either way).
    void IntegrateThreadedObjects(float budgetSeconds, size_t maxObjects = SIZE_MAX);
    /// Main thread: integrates every queued object in awake-queue order.
    void IntegrateAllThreadedObjects();
    /// Loading thread: lets the main thread integrate and waits until it did.
    /// Refused (reported) when the caller holds the main mutex.
    void WaitForIntegration();
    bool HasThreadedObjectsToIntegrate();
    /// A loading thread waits in WaitForIntegration for objects still queued:
    /// it goes on only once the main thread has integrated them.
    bool IsThreadWaitingForIntegration();
    /// Moves every completed queued object into queue.
    void ExtractActivationQueue(AwakeQueue& queue);
    /// Main thread: checks the hierarchy links of objects a threaded load
    /// brought into memory against every object in memory (the load could
    /// check them only among themselves); before they awake.
    void CheckHierarchyInMemory(const std::vector<Object*>& objects);

    // Files.

    /// The file of an index, opened on first use; null when it can't be.
    SerializedFile* GetStream(int index);
    /// A file that lies on disk under another name.
    bool LoadExternalStream(const std::string& pathName, const std::string& actualPath);
    /// A file inside archive memory blocks (which must outlive it).
    bool LoadMemoryBlockStream(const std::string& pathName, unsigned char** blocks, size_t baseOffset,
                               size_t length);
    /// A file at an offset inside an archive on disk; only into an empty slot.
    bool LoadCachedFileStream(const std::string& pathName, const std::string& actualPath,
                              TransferInstructionFlags options, size_t baseOffset);
    /// Closes the file (its objects stay in memory). False for an unknown path.
    bool UnloadStream(const std::string& path);
    /// Closes every file opened from disk; files of archives and streams stay.
    void UnloadFileStreams();
    /// Closes every file opened from disk that has no object in memory.
    void UnloadUnusedSerializedFiles();
    void SetPathRemap(const std::string& pathName, const std::string& actualPath);
    std::string RemapPath(const std::string& pathName);

    // Writing (the data builder).

    struct WriteObject
    {
        Object* object;
        int pathID;
    };
    /// Writes the objects (path IDs above 0, distinct) as the file of path; they
    /// take their place in it. References to objects in other files become
    /// external references in the order first met.
    bool WriteFile(const std::string& path, const std::vector<WriteObject>& objects,
                   const SerializedFileWriter::Options& options = SerializedFileWriter::Options());

    /// "library/velto default resources" and the other built-in resource names.
    static bool IsBuiltinResourceName(const std::string& pathName);

protected:
    /// Adds the slot and maps of a new index; the path table calls it.
    void AddStreamSlot();

    class MainLock
    {
    public:
        explicit MainLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
        ~MainLock() { m_Manager.Unlock(); }
        MainLock(const MainLock&) = delete;
        MainLock& operator=(const MainLock&) = delete;

    private:
        PersistentManager& m_Manager;
    };

private:
    struct StreamContainer
    {
        SerializedFile* stream = nullptr;
        ResourceImage* resourceImages[kResourceImageGroupCount] = {};
        int highestPathID = 0;
    };

    struct ActivationEntry
    {
        int instanceID;
        Object* object;
        bool completed;
    };
    using ActivationList = std::list<ActivationEntry, PoolNodeAllocator<ActivationEntry>>;
    // A load looks each object up in both several times. Its objects' IDs
    // are two apart in the order they load, so the halved ID puts them in
    // neighbouring buckets, where the instance-ID table's mixing hash made
    // every entry a cache miss. The marker keys are the table's.
    struct LoadOrderHash
    {
        size_t operator()(int instanceID) const
        {
            return static_cast<size_t>(static_cast<std::uint32_t>(instanceID) >> 1);
        }
    };
    using ActivationMap =
        google::dense_hash_map<int, ActivationList::iterator, LoadOrderHash, std::equal_to<int>,
                               LabelledSTLAllocator<std::pair<const int, ActivationList::iterator>, kMemSerialization>>;
    using ThreadLoadingSet =
        google::dense_hash_set<int, LoadOrderHash, std::equal_to<int>, LabelledSTLAllocator<int, kMemSerialization>>;

    void DestroyStream(int index);
    /// Closes the files opened from disk, but for those with an object in
    /// memory when keepFilesInUse is set; prints what it did.
    void UnloadDiskStreams(bool keepFilesInUse);
    bool InstallStream(int index, SerializedFile* file, ResourceImage* images[kResourceImageGroupCount]);
    void BuildFileIDMaps(int index);
    void ClearFileIDMaps(int index);
    int FindFileID(int activeIndex, int globalIndex) const;
    void AddMemoryStreamName(const std::string& pathName);
    void RemoveMemoryStreamName(const std::string& pathName);
    int ActiveFileIndex() const { return m_ActiveFileStack.empty() ? -1 : m_ActiveFileStack.back(); }

    /// Which objects a threaded read leaves alone.
    enum ThreadedClaim
    {
        kClaimAlways,
        /// One a loading thread has read in this batch.
        kClaimUnlessClaimed,
        /// That, one in the activation queue and one in memory.
        kClaimUnlessLoadedOrQueued,
    };
    /// The file of an index, opened if needed. The caller holds the main mutex.
    SerializedFile* OpenStream(int index);
    /// A run of threaded reads under one hold of the main mutex. The object
    /// read last has its entry marked completed in the integration section
    /// of the run's next object (or at the run's end): one section per
    /// object, where there were two. A run ends after kRunObjects claims or
    /// kRunBytes bytes of objects read, so a main-thread load waits for a few small
    /// objects or one large one at most, as it did for one object before.
    struct PendingCompletion
    {
        ActivationList::iterator entry;
        Object* object = nullptr;
        bool pending = false;
        int objects = 0;
        size_t bytes = 0;
        /// Receives, in the load's order, the IDs its hierarchy check looks
        /// at: the game objects and components it read, and the objects it
        /// left to other reads. The rest need no look.
        std::vector<int>* hierarchyIDs = nullptr;
        LoadedHierarchyCheck::ClassFilter hierarchyFilter;

        static constexpr int kRunObjects = 16;
        static constexpr size_t kRunBytes = 64 * 1024;
        bool RunGoesOn() const { return objects < kRunObjects && bytes < kRunBytes; }
    };
    /// Reads one object on the calling loading thread into the activation
    /// queue, unless the claim rule leaves it alone; true when it was read.
    /// The caller holds the main mutex. With a run's carry the entry is left
    /// to it, and the carry's earlier one completed; the caller completes the
    /// last with CompletePending before it releases the main mutex, so no
    /// main-thread load ever meets an entry left incomplete.
    bool LoadOneThreaded(int index, int pathID, int instanceID, bool persistent, ThreadedClaim claim,
                         PendingCompletion* carry = nullptr);
    /// Marks the carried entry completed; the caller holds the integration mutex.
    static void CompleteCarried(PendingCompletion& carry);
    void CompletePending(PendingCompletion& carry);

    /// Room for that many more queued objects, made at once.
    void ReserveActivationEntries(size_t count);
    /// Zeroes the IDs that are queued or in memory.
    void FilterLoadedIDs(int* instanceIDs, int count);
    /// Takes a completed entry out of the queue and integrates it; the caller
    /// holds the integration mutex, which is released before the object awakes.
    Object* IntegrateEntryAndUnlock(ActivationMap::iterator entry);

    // Hierarchy links of loaded objects (PersistentManagerHierarchyLoad.cpp).

    /// Main thread, main mutex held: the object of an identifier read from its
    /// file into the instance-ID table, not awakened; null when it can't be.
    Object* ReadObjectUnawakened(const SerializedObjectIdentifier& identifier, int instanceID);
    /// Main thread, main mutex held: reads every game object and component
    /// the just-read object's hierarchy links reach, checks the links of
    /// them all and awakes them; the object, or null when an awake destroyed it.
    Object* LoadHierarchyAndAwake(Object& object);
    /// Loading thread, main mutex held: checks the hierarchy links among the
    /// completed queued objects of these IDs (those of one threaded load).
    void CheckThreadedHierarchy(const std::vector<int>& instanceIDs);
    /// The object's file and path ID; takes the main mutex.
    bool LocateObject(int instanceID, std::string& path, int& pathID);

    /// The instance IDs of each scene a load numbered as one block: the file
    /// table forgets them, and reports about them still name their file.
    struct SceneBlock
    {
        int fileIndex;
        int firstInstanceID;
        int lastInstanceID;
    };
    std::vector<SceneBlock> m_SceneBlocks;

    TransferInstructionFlags m_Options;
    size_t m_CachedBlockCount;

    std::vector<StreamContainer> m_Streams;
    /// Per file: file ID -> global index (-1: refused reference).
    std::vector<std::vector<int>> m_LocalToGlobal;
    /// Per file: (global index, file ID), sorted by global index.
    std::vector<std::vector<std::pair<int, int>>> m_GlobalToLocal;
    Remapper* m_Remapper;
    /// (path name, actual path), ordered ignoring case.
    std::vector<std::pair<std::string, std::string>> m_PathRemap;
    std::vector<int> m_ActiveFileStack;
    /// The file being written and its writer, while WriteFile runs.
    SerializedFileWriter* m_ActiveWriter = nullptr;
    int m_ActiveWriterIndex = -1;

    Mutex m_MainMutex;
    std::atomic<std::thread::id> m_MainMutexOwner{};
    int m_MainMutexDepth = 0;

    Mutex m_IntegrationMutex;
    NodePool m_ActivationListPool;
    ActivationList m_ActivationQueue;
    ActivationMap m_ActivationMap;
    ThreadLoadingSet m_ThreadLoading;
    std::atomic<bool> m_AllowIntegration{false};
    /// Integrations of the main thread under way: an entry leaves the queue
    /// before its object awakes, and a waiting loading thread goes on only
    /// once the awake is over too (it may make objects and take instance IDs).
    std::atomic<int> m_MainThreadIntegrations{0};

    Mutex m_MemoryStreamNamesMutex;
    std::set<std::string> m_MemoryStreamNames;
};

/// Engine start, before anything is loaded: the path-name manager (options 0,
/// 2 cached blocks per file).
void InitPathNamePersistentManager();
/// Null before InitPathNamePersistentManager and after CleanupPersistentManager.
PersistentManager* GetPersistentManager();
/// Quit: destroys the manager.
void CleanupPersistentManager();
