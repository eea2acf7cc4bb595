#pragma once
// The one engine-wide processing object of procedural materials. It owns the
// kit context, the worker thread "VeltoSubstanceThread" and the queues a
// material moves through: changed inputs (pending), waiting to be linked,
// waiting to be computed (processing), being computed (current), computed
// and waiting for the main thread's upload. It also sets the kit's memory
// budget per material, ticks animated materials and lets loading wait until
// the materials of a load are generated.
//
// Threads: the main thread queues and uploads (at most kBatchSize entries a
// frame); the worker links, applies queued inputs and starts the kit, up to
// kBatchSize entries per wake-up, with at most one wake-up signal
// outstanding; the kit's callbacks run inside the worker's kit calls.
// Locks taken together are taken in this order: m_AnimatedMutex,
// m_LinkMutex, m_LinkQueueMutex; m_AnimatedMutex before the queue mutexes;
// m_LinkMutex, m_PendingMutex, m_ProcessingMutex, m_CurrentMutex.
//
// Pending input values stay until a rebuild request of their material takes
// them into the processing queue, in whatever frame it comes.

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Semaphore.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/material/SubstanceInput.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
struct LoadProgress;

/// The kit's records of one computation, by texture.
using SubstanceOutputs = std::map<ProceduralTexture*, SubstanceOutputRecord>;

/// One material's way through the queues; global new.
struct SubstanceQueueEntry
{
    ProceduralMaterial* material = nullptr;
    /// Applied in name order before computing; a later value replaces an earlier one.
    std::map<std::string, SubstanceValue> inputs;
    /// The pixel buffers belong to the entry once retrieved.
    SubstanceOutputs outputs;
};

class SubstanceSystem
{
public:
    /// Entries computed per wake-up and uploaded per Update.
    static constexpr int kBatchSize = 40;

    /// Creates the kit context (when a kit is installed) and, with startWorker,
    /// the worker; without it the caller steps ProcessNextMaterial (tests).
    explicit SubstanceSystem(bool startWorker = true);
    /// Stops and joins the worker, releases the context, frees what is queued.
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // Per frame and loading (main thread unless said).

    /// Wakes the worker when there is work, ticks animated materials unless a
    /// wait runs or discardQueued, uploads up to kBatchSize computed entries;
    /// discardQueued then drops what waits for computation.
    void Update(bool discardQueued);
    /// Until no queued material carries the current load generation. Any
    /// thread; only the main thread steps Update meanwhile. progress may be null.
    void WaitForLoadedMaterials(LoadProgress* progress);
    bool AreLoadedMaterialsDone();
    /// Until the material is neither linked, queued, computed nor waiting for upload.
    void WaitForMaterial(ProceduralMaterial* material);
    bool IsProcessing(ProceduralMaterial* material);
    /// Nothing to link, compute or upload.
    bool IsIdle();
    /// The level-preload operation's step before it loads a level's objects.
    void IncrementLoadGeneration() { m_LoadGeneration.fetch_add(1); }
    uint32_t GetLoadGeneration() const { return m_LoadGeneration.load(); }

    // Requests (main thread).

    /// A value for the named input, applied at the material's next computation.
    void QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    /// A rebuild request: links the material first when it has no linked data.
    void QueueForProcessing(ProceduralMaterial* material);
    void QueueForLinking(ProceduralMaterial* material);
    /// A rebuild after which the kit trims its caches.
    void QueueForProcessingAndTrim(ProceduralMaterial* material);
    void RegisterAnimated(ProceduralMaterial* material);
    void ClearProcessingQueue();
    /// ClearProcessingQueue, then with wait WaitForLoadedMaterials.
    void StopRebuilds(bool wait);

    // Removal; each blocks while the worker computes one of the materials.

    void OnMaterialDestroyed(ProceduralMaterial* material);
    void OnTextureDestroyed(ProceduralTexture* texture);
    void OnPackageDestroyed(SubstanceArchive* archive);

    // Worker thread and the kit's callbacks.

    /// The outputs of the current entry become these (records read from the output cache).
    void SetCurrentOutputs(const SubstanceOutputs& outputs);
    /// Clears the output map; the computation fills it before the start.
    void ClearOutputTextures();
    /// The texture receiving the output of a current UID.
    void MapOutputTexture(uint32_t uid, ProceduralTexture* texture);
    void SetMemoryBudget(ProceduralMaterial* material, bool computing, bool raise);
    void SwitchBudgetToCurrent();
    SubstanceKitContext* GetKitContext() const { return m_Context; }
    /// The material of the entry being computed, or null.
    ProceduralMaterial* GetCurrentMaterial();

    /// Processor usage: 0 unsupported, 1 one core, 2 half, 3 all.
    void SetProcessorUsage(int usage);
    int GetProcessorUsage() const { return m_ProcessorUsage.load(); }
    /// The budget record SetMemoryBudget hands the kit: the cores of the
    /// processor usage, and the computing level's or the idle cache size's budget.
    SubstanceBudgetRecord MakeBudgetRecord(ProceduralMaterial* material, bool computing);

    /// Held for a whole linking pass; the linker's material is one global.
    Mutex& GetLinkMutex() { return m_LinkMutex; }

    /// One worker wake-up's work, on the calling thread (the worker loop and tests).
    void ProcessNextMaterial();

    // The kit's callbacks (static: the kit knows no user data).

    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* pointer);
    static void OnInputImageLock(SubstanceKitHandle* handle, unsigned inputIndex, SubstanceImageRequest* request);
    static void OnInputImageUnlock(SubstanceKitHandle* handle, unsigned inputIndex, SubstanceImageRequest* request);
    static void OnRaiseMemoryBudget(SubstanceKitHandle* handle);
    static void OnOutputCompleted(SubstanceKitHandle* handle, unsigned outputIndex);

private:
    static int32_t WorkerLoop(void* userData);
    void LinkPendingMaterials();
    void UploadComputed();
    /// Frees the entry's pixel buffers and the entry.
    static void DestroyEntry(SubstanceQueueEntry* entry);
    /// Blocks until the current entry belongs to no material for which
    /// `matches` holds; the worker signals the end of each computation.
    template <class Predicate>
    void WaitWhileCurrent(Predicate matches);
    /// Takes the materials `removed` holds for out of every list, waiting
    /// first while the current entry's material is `busy`.
    template <class Removed, class Busy>
    void RemoveEntries(Removed removed, Busy busy, bool leaveAnimated);
    SubstanceQueueEntry* FindEntry(std::list<SubstanceQueueEntry*>& queue, ProceduralMaterial* material);

    SubstanceKitContext* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputTextures;
    std::atomic<uint32_t> m_LoadGeneration{0};
    std::list<SubstanceQueueEntry*> m_PendingInputs;
    std::list<SubstanceQueueEntry*> m_ProcessingQueue;
    std::list<SubstanceQueueEntry*> m_ComputedQueue;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    Thread m_Thread;
    Mutex m_ProcessingMutex;
    Mutex m_ComputedMutex;
    Mutex m_CurrentMutex;
    Mutex m_LinkQueueMutex;
    Mutex m_PendingMutex;
    SubstanceQueueEntry* m_Current = nullptr;
    ProceduralMaterial* m_BudgetMaterial = nullptr;
    Mutex m_BudgetMutex;
    std::vector<ProceduralMaterial*> m_AnimatedMaterials;
    std::atomic<int> m_ProcessorUsage{1};
    Mutex m_LinkMutex;
    Mutex m_AnimatedMutex;
    std::atomic<bool> m_Waiting{false};
    std::atomic<bool> m_Stopping{false};
    Semaphore m_WakeSemaphore;
    std::atomic<uint32_t> m_WakePending{0};
    /// Main-thread waiters for the end of the current computation; under m_CurrentMutex.
    int m_CurrentWaiters = 0;
    Semaphore m_CurrentDone;
};

/// Null before the graphics start-up made it and after shutdown.
SubstanceSystem* GetSubstanceSystem();
/// The graphics-initialisation and cleanup callbacks of SubstanceArchive.
void CreateSubstanceSystem();
void DestroySubstanceSystem();
/// The system without its worker thread: the caller steps ProcessNextMaterial.
void CreateSubstanceSystemWithoutWorker();

/// The one mutex over every procedural material's inputs.
Mutex& GetSubstanceInputMutex();
