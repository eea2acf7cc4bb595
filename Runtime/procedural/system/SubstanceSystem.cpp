// The queues and the worker. Three choices differ from a plain reading of
// the processing scheme this system follows, each for a fault it had:
// - Changed inputs wait for their material's next rebuild request however
//   many frames later it comes; dropping them at the next frame lost values
//   a script set one frame before asking for the rebuild. They count neither
//   as work for the worker nor as load work: only a rebuild moves them.
// - The kit's callbacks read the current entry under its mutex, and several
//   outputs completing on kit threads at once insert into its output map one
//   at a time.
// - A main thread that must wait for the current computation (a material,
//   texture or package being destroyed) sleeps on a semaphore the worker
//   signals when the computation ends, instead of polling every millisecond.

#include "Runtime/procedural/system/SubstanceSystem.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/linking/SubstanceLinkedData.h"
#include "Runtime/procedural/linking/SubstanceLinker.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

namespace
{
// Null until a system is fully constructed and again from the start of its destruction. Callers
// have to test for it.
std::atomic<SubstanceSystem*> g_System{nullptr};
constexpr double kWaitSleepSeconds = 0.001;

/// The computing budget table by level: 64, 128, 256 MiB, no limit; 1 byte beyond.
uint32_t BudgetOfLevel(int level)
{
    switch (level)
    {
    case 0: return 0x4000000;
    case 1: return 0x8000000;
    case 2: return 0x10000000;
    case 3: return 0;
    // Reached only by cache sizes outside 0 to 3, since MakeBudgetRecord checks computing levels
    // before it calls.
    default: return 1;
    }
}

// The caller holds the mutex of the queue. An entry is destroyed before its node is erased, and
// erase supplies the next position, so the loop goes on past removed nodes.
template <class Predicate>
void DestroyEntriesWhere(std::list<SubstanceQueueEntry*>& queue, Predicate matches,
                         void (*destroy)(SubstanceQueueEntry*))
{
    for (auto it = queue.begin(); it != queue.end();)
    {
        if (matches((*it)->material))
        {
            destroy(*it);
            it = queue.erase(it);
        }
        else
            ++it;
    }
}

// Reads the material of each entry, so the caller must hold the mutex of the queue.
template <class Predicate>
bool AnyEntry(const std::list<SubstanceQueueEntry*>& queue, Predicate matches)
{
    return std::any_of(queue.begin(), queue.end(), [&](SubstanceQueueEntry* entry) { return matches(entry->material); });
}
} // namespace

SubstanceSystem* GetSubstanceSystem()
{
    // Acquire pairs with the release store in CreateSystem: a thread that sees the pointer also
    // sees the finished object behind it.
    return g_System.load(std::memory_order_acquire);
}

namespace
{
// A second call does nothing while a system exists. The pointer is published only after the
// constructor has returned.
void CreateSystem(bool startWorker)
{
    if (GetSubstanceSystem() != nullptr)
        return;
    SubstanceSystem* system = VELTO_NEW(SubstanceSystem, kMemSubstance)(startWorker);
    g_System.store(system, std::memory_order_release);
}
} // namespace

void CreateSubstanceSystem()
{
    CreateSystem(true);
}

// Nothing here then drains the link and processing queues by itself. A wait for queued work would
// not end unless something else calls ProcessNextMaterial.
void CreateSubstanceSystemWithoutWorker()
{
    CreateSystem(false);
}

void DestroySubstanceSystem()
{
    // The pointer is cleared before the destructor joins the worker. Kit callbacks that arrive
    // from a last computation find no system and return without touching it.
    SubstanceSystem* system = g_System.exchange(nullptr);
    VELTO_DELETE(system, kMemSubstance);
}

// One mutex guards the inputs of all materials. As a function-local static it is constructed at
// the first call, which the language makes thread-safe.
Mutex& GetSubstanceInputMutex()
{
    static Mutex mutex;
    return mutex;
}

// Without a kit, or when its context can't be made, m_Context stays null and the rest of the
// system is still set up. The callbacks are registered before the thread starts, so the worker
// doesn't compute without them.
SubstanceSystem::SubstanceSystem(bool startWorker)
{
    using namespace SubstanceKitConstants;
    if (const SubstanceKit* kit = GetSubstanceKit())
    {
        const int result = kit->contextInit(&m_Context, kContextVersion);
        if (result != 0 || m_Context == nullptr)
        {
            ErrorString(FormatString("Failed to initialize the procedural texture kit (%d): procedural materials "
                                     "will not be generated",
                                     result));
            m_Context = nullptr;
        }
        else
        {
            kit->contextSetCallback(m_Context, kCallbackMalloc, reinterpret_cast<SubstanceAnyCallback>(&OnMalloc));
            kit->contextSetCallback(m_Context, kCallbackFree, reinterpret_cast<SubstanceAnyCallback>(&OnFree));
            kit->contextSetCallback(m_Context, kCallbackInputImageLock,
                                    reinterpret_cast<SubstanceAnyCallback>(&OnInputImageLock));
            kit->contextSetCallback(m_Context, kCallbackInputImageUnlock,
                                    reinterpret_cast<SubstanceAnyCallback>(&OnInputImageUnlock));
            kit->contextSetCallback(m_Context, kCallbackRaiseMemoryBudget,
                                    reinterpret_cast<SubstanceAnyCallback>(&OnRaiseMemoryBudget));
            kit->contextSetCallback(m_Context, kCallbackOutputCompleted,
                                    reinterpret_cast<SubstanceAnyCallback>(&OnOutputCompleted));
        }
    }
    // Usage 1 leaves core 0 alone for computing, as MakeBudgetRecord reads it, and matches the low
    // priority the thread gets below.
    m_ProcessorUsage.store(1);
    if (!startWorker)
        return;
    m_Thread.SetName("VeltoSubstanceThread");
    m_Thread.Start(&WorkerLoop, this);
    m_Thread.SetPriority(kLowPriority);
}

// The flag is set before the signal, so the worker wakes to find it and leaves its loop. Join then
// lets a computation in progress finish. Only after that can the queues be emptied without their
// mutexes. m_LinkQueue needs no such step, because it holds plain material pointers and owns no
// entries.
SubstanceSystem::~SubstanceSystem()
{
    m_Stopping.store(true);
    m_WakeSemaphore.Signal();
    m_Thread.Join(true);
    for (std::list<SubstanceQueueEntry*>* queue : {&m_PendingInputs, &m_ProcessingQueue, &m_ComputedQueue})
    {
        for (SubstanceQueueEntry* entry : *queue)
            DestroyEntry(entry);
        queue->clear();
    }
    if (m_Context != nullptr)
        GetSubstanceKit()->contextRelease(m_Context);
    m_Context = nullptr;
}

// Sleeps until Update signals, then handles up to kBatchSize materials. Clearing m_WakePending
// afterwards lets Update signal again, so frames that pass during a long batch don't pile up
// signals. Work left beyond the batch is found by the next Update, which signals because the
// system isn't idle.
int32_t SubstanceSystem::WorkerLoop(void* userData)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(userData);
    while (!system.m_Stopping.load() && !system.m_Thread.IsQuitSignaled())
    {
        system.m_WakeSemaphore.WaitForSignal();
        // The destructor uses the same semaphore, so waking up doesn't by itself mean there is
        // work.
        if (system.m_Stopping.load())
            break;
        for (int i = 0; i < kBatchSize; ++i)
            system.ProcessNextMaterial();
        uint32_t pending = system.m_WakePending.load();
        // A failed exchange reloads pending and may also happen spuriously in the weak form, hence
        // the loop. It ends with the flag at 0.
        while (!system.m_WakePending.compare_exchange_weak(pending, 0))
        {
        }
    }
    return 0;
}

// An entry owns the pixel buffers in its outputs, so they are freed with it. A slot without a
// buffer is fine, since OnFree ignores null.
void SubstanceSystem::DestroyEntry(SubstanceQueueEntry* entry)
{
    if (entry == nullptr)
        return;
    for (auto& output : entry->outputs)
        OnFree(output.second.buffer);
    delete entry;
}

// Returns the first entry of the material, or null. The pointer is good only while the caller
// holds the mutex of the queue.
SubstanceQueueEntry* SubstanceSystem::FindEntry(std::list<SubstanceQueueEntry*>& queue, ProceduralMaterial* material)
{
    for (SubstanceQueueEntry* entry : queue)
        if (entry->material == material)
            return entry;
    return nullptr;
}

// Per frame and loading.

void SubstanceSystem::Update(bool discardQueued)
{
    uint32_t idle = 0;
    // Only the change from 0 to 1 signals, which keeps at most one wake-up outstanding until the
    // worker resets the flag.
    if (!IsIdle() && m_WakePending.compare_exchange_strong(idle, 1))
        m_WakeSemaphore.Signal();

    // The wait loops call Update on each poll; without the m_Waiting test they would advance the
    // animations every time.
    if (!m_Waiting.load() && !discardQueued)
    {
        Mutex::AutoLock animated(m_AnimatedMutex);
        const float time = static_cast<float>(GetGameClock().GetCurTime());
        // The loop runs over a copy, so a change to m_AnimatedMaterials during an update can't
        // invalidate its iterator.
        const std::vector<ProceduralMaterial*> materials = m_AnimatedMaterials;
        for (ProceduralMaterial* material : materials)
            material->UpdateAnimation(time);
    }

    UploadComputed();

    // Comes after the upload, so finished results still reach their textures. Only
    // m_ProcessingQueue is emptied; pending inputs and materials waiting for linking stay.
    if (discardQueued)
        ClearProcessingQueue();
}

// Uploads at most kBatchSize entries per call, which bounds the work of one frame. The mutex is
// held just long enough to take an entry off the queue, so the worker can add results during an
// upload. From then on the entry belongs to this function, which destroys it.
void SubstanceSystem::UploadComputed()
{
    for (int i = 0; i < kBatchSize; ++i)
    {
        SubstanceQueueEntry* entry = nullptr;
        {
            Mutex::AutoLock computed(m_ComputedMutex);
            if (m_ComputedQueue.empty())
                return;
            entry = m_ComputedQueue.front();
            m_ComputedQueue.pop_front();
        }
        for (auto& output : entry->outputs)
        {
            // A slot whose retrieval failed holds no pixels: the texture keeps what it shows.
            if (output.second.buffer != nullptr)
                output.first->UploadSubstanceTexture(output.second);
        }
        DestroyEntry(entry);
    }
}

// The stages are tested in the order a material passes through them: linking, processing, current,
// computed. The worker enters a material in the next stage before it removes it from the last one,
// so a material that moves during the test is still met further on. Testing in another order could
// miss it.
bool SubstanceSystem::IsIdle()
{
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        if (!m_LinkQueue.empty())
            return false;
    }
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        if (!m_ProcessingQueue.empty())
            return false;
    }
    {
        Mutex::AutoLock current(m_CurrentMutex);
        if (m_Current != nullptr)
            return false;
    }
    Mutex::AutoLock computed(m_ComputedMutex);
    return m_ComputedQueue.empty();
}

// Tests the stages in the same order as IsIdle, but counts only materials whose load generation is
// the current one. Work left from an earlier load doesn't hold up a wait.
bool SubstanceSystem::AreLoadedMaterialsDone()
{
    const uint32_t generation = m_LoadGeneration.load();
    auto ofThisLoad = [generation](ProceduralMaterial* material) {
        return material != nullptr && material->GetLoadGeneration() == generation;
    };
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        if (std::any_of(m_LinkQueue.begin(), m_LinkQueue.end(), ofThisLoad))
            return false;
    }
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        if (AnyEntry(m_ProcessingQueue, ofThisLoad))
            return false;
    }
    {
        Mutex::AutoLock current(m_CurrentMutex);
        if (m_Current != nullptr && ofThisLoad(m_Current->material))
            return false;
    }
    Mutex::AutoLock computed(m_ComputedMutex);
    return !AnyEntry(m_ComputedQueue, ofThisLoad);
}

// The question of IsIdle for a single material. It stays true until UploadComputed takes the
// result off the queue, not just until the computation ends.
bool SubstanceSystem::IsProcessing(ProceduralMaterial* material)
{
    auto same = [material](ProceduralMaterial* other) { return other == material; };
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end())
            return true;
    }
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        if (AnyEntry(m_ProcessingQueue, same))
            return true;
    }
    {
        Mutex::AutoLock current(m_CurrentMutex);
        if (m_Current != nullptr && m_Current->material == material)
            return true;
    }
    Mutex::AutoLock computed(m_ComputedMutex);
    return AnyEntry(m_ComputedQueue, same);
}

// Polls until no material of the current load is left in a stage. On the main thread it has to
// call Update itself, which wakes the worker and empties m_ComputedQueue; otherwise the wait would
// never end. On another thread it relies on the main thread to go on updating.
void SubstanceSystem::WaitForLoadedMaterials(LoadProgress* progress)
{
    m_Waiting.store(true);
    size_t lastLinkCount = 0;
    if (progress != nullptr)
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        lastLinkCount = m_LinkQueue.size();
        progress->totalSteps += static_cast<int>(lastLinkCount);
    }
    while (!AreLoadedMaterialsDone())
    {
        if (CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            size_t linkCount;
            {
                Mutex::AutoLock link(m_LinkQueueMutex);
                linkCount = m_LinkQueue.size();
            }
            // Reports one step for each material that has left the link queue. With 5 at the start
            // and 3 at the next poll, two steps are made.
            for (size_t step = linkCount; step < lastLinkCount; ++step)
                progress->Step();
            // The minimum keeps a queue that grows again from being counted twice: after 3, a rise
            // to 4 leaves the mark at 3, and the steps stay within the number announced.
            lastLinkCount = std::min(lastLinkCount, linkCount);
        }
        Thread::Sleep(kWaitSleepSeconds);
    }
    m_Waiting.store(false);
}

void SubstanceSystem::WaitForMaterial(ProceduralMaterial* material)
{
    m_Waiting.store(true);
    // As in WaitForLoadedMaterials, the main thread must keep updating here, or the finished
    // result would stay in m_ComputedQueue and the loop would go on.
    while (IsProcessing(material))
    {
        if (CurrentThreadIsMainThread())
            Update(false);
        Thread::Sleep(kWaitSleepSeconds);
    }
    m_Waiting.store(false);
}

// Requests.

void SubstanceSystem::QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    // An unusable material takes no more values; the request is dropped without a message.
    if (material->HasFlag(kProceduralUnusable))
        return;
    // A material that isn't linked gets the value directly and needs no entry.
    if (material->GetLinkedData() == nullptr)
    {
        material->SetInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        if (SubstanceQueueEntry* entry = FindEntry(m_ProcessingQueue, material))
        {
            // A value joins the entry already waiting for computation, so no further rebuild
            // request is needed for it. Setting the same name to 1 and then to 2 leaves only 2.
            entry->inputs[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock pending(m_PendingMutex);
        if (SubstanceQueueEntry* entry = FindEntry(m_PendingInputs, material))
        {
            entry->inputs[name] = value;
            return;
        }
    }
    bool waitsForLinking;
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        waitsForLinking = std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end();
    }
    // Outside the queue locks: a fixed input links the material again, under the link mutex.
    if (waitsForLinking)
    {
        material->SetInputValue(name, value);
        return;
    }
    // The new entry belongs to m_PendingInputs until QueueForProcessing moves it on or
    // QueueForLinking applies its values.
    SubstanceQueueEntry* entry = new SubstanceQueueEntry();
    entry->material = material;
    entry->inputs[name] = value;
    Mutex::AutoLock pending(m_PendingMutex);
    m_PendingInputs.push_back(entry);
}

// Moves a material's pending inputs and its rebuild request on to the worker. A material without
// linked data goes to the link queue first, and LinkPendingMaterials calls this again once it has
// been linked. Several requests made before the worker gets to the material result in one
// computation.
void SubstanceSystem::QueueForProcessing(ProceduralMaterial* material)
{
    if (material->HasFlag(kProceduralUnusable))
        return;
    if (material->GetLinkedData() == nullptr)
    {
        const int behavior = material->GetLoadingBehavior();
        // With these two loading behaviors linking alone doesn't lead to a computation. The flag
        // remembers that one was asked for, and LinkPendingMaterials tests it.
        if (IsGameRunning() && (behavior == kProceduralLoadingNothing || behavior == kProceduralLoadingDoNothingAndCache))
            material->SetFlag(kProceduralGenerateWhenLinked, true);
        QueueForLinking(material);
        return;
    }
    // Both mutexes are held while the entry changes queue. Code that needs the two together must
    // take them in this order, pending before processing.
    Mutex::AutoLock pending(m_PendingMutex);
    Mutex::AutoLock processing(m_ProcessingMutex);
    if (FindEntry(m_ProcessingQueue, material) != nullptr)
        return;
    SubstanceQueueEntry* entry = FindEntry(m_PendingInputs, material);
    if (entry != nullptr)
        m_PendingInputs.remove(entry);
    else
    {
        // A rebuild may be asked for with no changed input; the entry then carries none, and the
        // material is computed with the values it has.
        entry = new SubstanceQueueEntry();
        entry->material = material;
    }
    m_ProcessingQueue.push_back(entry);
}

// Linking uses the values stored in the material, so inputs still pending are written to it first.
// The entry is taken out under its mutex but applied after the release, because SetInputValue may
// need the link mutex. A material already waiting isn't added again.
void SubstanceSystem::QueueForLinking(ProceduralMaterial* material)
{
    if (material->HasFlag(kProceduralUnusable) || material->GetLinkedData() != nullptr)
        return;
    SubstanceQueueEntry* entry = nullptr;
    {
        Mutex::AutoLock pending(m_PendingMutex);
        entry = FindEntry(m_PendingInputs, material);
        if (entry != nullptr)
            m_PendingInputs.remove(entry);
    }
    if (entry != nullptr)
    {
        for (const auto& input : entry->inputs)
            material->SetInputValue(input.first, input.second);
        DestroyEntry(entry);
    }
    Mutex::AutoLock link(m_LinkQueueMutex);
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) == m_LinkQueue.end())
        m_LinkQueue.push_back(material);
}

void SubstanceSystem::QueueForProcessingAndTrim(ProceduralMaterial* material)
{
    // Set before the material is queued, so the worker finds the flag whenever it takes the entry.
    // ProcessNextMaterial does the trimming and clears it.
    material->SetFlag(kProceduralTrimCaches, true);
    QueueForProcessing(material);
}

// A material without the animated flag is ignored, and one already in the list isn't added twice,
// so Update calls it once per frame.
void SubstanceSystem::RegisterAnimated(ProceduralMaterial* material)
{
    if (!material->HasFlag(kProceduralAnimated))
        return;
    Mutex::AutoLock animated(m_AnimatedMutex);
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material);
}

// Input values held by the entries are discarded with them. The material being computed has
// already left this queue and isn't affected.
void SubstanceSystem::ClearProcessingQueue()
{
    Mutex::AutoLock processing(m_ProcessingMutex);
    for (SubstanceQueueEntry* entry : m_ProcessingQueue)
        DestroyEntry(entry);
    m_ProcessingQueue.clear();
}

// Clearing the queue doesn't stop linking or the computation in progress. The optional wait covers
// those, for materials of the current load.
void SubstanceSystem::StopRebuilds(bool wait)
{
    ClearProcessingQueue();
    if (wait)
        WaitForLoadedMaterials(nullptr);
}

// Removal.

template <class Predicate>
void SubstanceSystem::WaitWhileCurrent(Predicate matches)
{
    // The waiter is counted under the mutex under which ProcessNextMaterial clears m_Current, so
    // the worker either sees the count or has already finished. A signal sent before the sleep
    // begins isn't lost, since the semaphore keeps it. The test is repeated after waking because
    // the next material may match too. The worker itself must not wait here for its own
    // computation, as nobody else would end it.
    for (;;)
    {
        m_CurrentMutex.Lock();
        if (m_Current == nullptr || !matches(m_Current->material))
        {
            m_CurrentMutex.Unlock();
            return;
        }
        ++m_CurrentWaiters;
        m_CurrentMutex.Unlock();
        m_CurrentDone.WaitForSignal();
    }
}

template <class Removed, class Busy>
void SubstanceSystem::RemoveEntries(Removed removed, Busy busy, bool leaveAnimated)
{
    // Takes a material out of the system stage by stage, in the order work flows through it, so
    // that nothing cleared early can be filled again from a stage before it. The first predicate
    // chooses what to remove and the second which computation to wait for; the second may match
    // more materials.
    if (!leaveAnimated)
    {
        Mutex::AutoLock animated(m_AnimatedMutex);
        m_AnimatedMaterials.erase(std::remove_if(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), removed),
                                  m_AnimatedMaterials.end());
    }
    {
        // Not during a linking pass, which holds the materials it links.
        Mutex::AutoLock animated(m_AnimatedMutex);
        // LinkPendingMaterials holds this mutex for its whole pass, so the removal waits until a
        // batch in progress is linked. The order taken here is animated, link, link queue.
        Mutex::AutoLock linking(m_LinkMutex);
        Mutex::AutoLock link(m_LinkQueueMutex);
        m_LinkQueue.erase(std::remove_if(m_LinkQueue.begin(), m_LinkQueue.end(), removed), m_LinkQueue.end());
    }
    {
        Mutex::AutoLock pending(m_PendingMutex);
        DestroyEntriesWhere(m_PendingInputs, removed, &DestroyEntry);
    }
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        DestroyEntriesWhere(m_ProcessingQueue, removed, &DestroyEntry);
    }
    // Comes after the processing queue is cleared, so the worker can't take up a removed entry
    // once the wait is over.
    WaitWhileCurrent(busy);
    {
        // Must follow the wait, because a computation that was still running puts its result in
        // this queue as it ends.
        Mutex::AutoLock computed(m_ComputedMutex);
        DestroyEntriesWhere(m_ComputedQueue, removed, &DestroyEntry);
    }
    Mutex::AutoLock budget(m_BudgetMutex);
    // SwitchBudgetToCurrent would otherwise use the pointer of a destroyed material to restore its
    // budget.
    if (m_BudgetMaterial != nullptr && removed(m_BudgetMaterial))
        m_BudgetMaterial = nullptr;
}

// The flag set at the end turns a second call into nothing. Several materials may share one kit
// handle, so the wait also covers a different material that is computing on this handle. The
// animated list is searched only for a material with the animated flag, since RegisterAnimated
// admits no others.
void SubstanceSystem::OnMaterialDestroyed(ProceduralMaterial* material)
{
    if (material->HasFlag(kProceduralRemovedFromSystem))
        return;
    SubstanceKitHandle* handle = material->GetKitHandle();
    RemoveEntries([material](ProceduralMaterial* other) { return other == material; },
                  [material, handle](ProceduralMaterial* current) {
                      return current == material || (handle != nullptr && current->GetKitHandle() == handle);
                  },
                  !material->HasFlag(kProceduralAnimated));
    material->SetFlag(kProceduralRemovedFromSystem, true);
}

// All queued work of the texture's material is removed, not just the part for this texture. The
// material itself lives on, so it keeps its place among the animated ones and isn't marked as
// removed.
void SubstanceSystem::OnTextureDestroyed(ProceduralTexture* texture)
{
    ProceduralMaterial* material = texture->GetCachedSubstanceMaterial();
    if (material == nullptr || material->HasFlag(kProceduralRemovedFromSystem))
        return;
    // The material's queued work names the texture; it goes, and the
    // material forgets the texture before anything can queue it again.
    SubstanceKitHandle* handle = material->GetKitHandle();
    RemoveEntries([material](ProceduralMaterial* other) { return other == material; },
                  [material, handle](ProceduralMaterial* current) {
                      return current == material || (handle != nullptr && current->GetKitHandle() == handle);
                  },
                  true);
    material->ForgetTexture(texture);
}

void SubstanceSystem::OnPackageDestroyed(SubstanceArchive* archive)
{
    // The package alone decides both what is removed and what is waited for, so one predicate
    // serves for both.
    auto ofPackage = [archive](ProceduralMaterial* material) { return material->GetPackage() == archive; };
    RemoveEntries(ofPackage, ofPackage, false);
}

// Worker.

ProceduralMaterial* SubstanceSystem::GetCurrentMaterial()
{
    Mutex::AutoLock current(m_CurrentMutex);
    return m_Current != nullptr ? m_Current->material : nullptr;
}

// Does one round of the worker: link what waits, take the oldest entry, apply its inputs, compute
// it and hand on the result. Linking comes first so that a material linked now can be computed in
// the same call.
void SubstanceSystem::ProcessNextMaterial()
{
    LinkPendingMaterials();
    SubstanceQueueEntry* entry = nullptr;
    {
        Mutex::AutoLock processing(m_ProcessingMutex);
        if (m_ProcessingQueue.empty())
            return;
        // m_Current is set before the entry leaves the queue and with both mutexes held, so a test
        // that goes through the stages in order finds it in one or the other.
        Mutex::AutoLock current(m_CurrentMutex);
        entry = m_ProcessingQueue.front();
        m_Current = entry;
        m_ProcessingQueue.pop_front();
    }
    ProceduralMaterial* material = entry->material;
    // Queued values reach the material here, on the worker, and must be in place before
    // StartComputation.
    for (const auto& input : entry->inputs)
        material->SetInputValue(input.first, input.second);
    // The mapping from output to texture belongs to one computation; entries of the previous
    // material would send outputs to its textures.
    ClearOutputTextures();
    const bool hasWork = material->StartComputation(entry->outputs);
    if (material->HasFlag(kProceduralTrimCaches))
    {
        // Done after the computation, which needed the larger working budget: the handle goes back
        // to the budget for the material's cache size, and the input pixels are released.
        SetMemoryBudget(material, false, false);
        material->FreeTextureInputs();
        material->SetFlag(kProceduralTrimCaches, false);
    }
    if (hasWork)
    {
        Mutex::AutoLock computed(m_ComputedMutex);
        m_ComputedQueue.push_back(entry);
    }
    {
        Mutex::AutoLock current(m_CurrentMutex);
        m_Current = nullptr;
        // One signal for each waiter counted in WaitWhileCurrent. The count is brought back to
        // zero under the same mutex.
        for (; m_CurrentWaiters > 0; --m_CurrentWaiters)
            m_CurrentDone.Signal();
    }
    // An entry without work was not handed to m_ComputedQueue, so it is still owned here.
    if (!hasWork)
        DestroyEntry(entry);
}

// Links all waiting materials in one batch. The queue is copied and not emptied, so materials
// being linked still count as busy in IsProcessing and the other tests. Each leaves the queue only
// after it has been passed on for processing.
void SubstanceSystem::LinkPendingMaterials()
{
    {
        Mutex::AutoLock link(m_LinkQueueMutex);
        if (m_LinkQueue.empty())
            return;
    }
    Mutex::AutoLock linking(m_LinkMutex);
    std::vector<ProceduralMaterial*> batch;
    {
        // The queue is read again because a removal may have emptied it while this thread waited
        // for m_LinkMutex.
        Mutex::AutoLock link(m_LinkQueueMutex);
        batch = m_LinkQueue;
    }
    if (batch.empty())
        return;
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        const int behavior = material->GetLoadingBehavior();
        // Computed after linking are materials for which a rebuild was asked, all materials when
        // the game isn't running, and otherwise those whose loading behavior isn't one of the two
        // that do nothing.
        if (!material->HasFlag(kProceduralUnusable) &&
            (material->HasFlag(kProceduralGenerateWhenLinked) || !IsGameRunning() ||
             (behavior != kProceduralLoadingNothing && behavior != kProceduralLoadingDoNothingAndCache)))
            QueueForProcessing(material);
        Mutex::AutoLock link(m_LinkQueueMutex);
        m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
    }
    // Only the last material of the batch carries the trim flag, so linking many materials doesn't
    // trim after each computation.
    batch.back()->SetFlag(kProceduralTrimCaches, true);
}

// Replaces the outputs of the current entry and frees the buffers that the new set no longer
// holds. If the old set has A with b1 and B with b2, and the new one has only A with b1, then b2
// is freed and b1 kept. Without a current entry nothing is taken over, and the buffers stay with
// the caller.
void SubstanceSystem::SetCurrentOutputs(const SubstanceOutputs& outputs)
{
    Mutex::AutoLock current(m_CurrentMutex);
    if (m_Current == nullptr)
        return;
    // The entry's own map may be passed in, as StartComputation receives it by reference; there is
    // then nothing to replace.
    if (&m_Current->outputs == &outputs)
        return;
    for (auto& output : m_Current->outputs)
        if (outputs.count(output.first) == 0 || outputs.at(output.first).buffer != output.second.buffer)
            OnFree(output.second.buffer);
    m_Current->outputs = outputs;
}

void SubstanceSystem::ClearOutputTextures()
{
    m_OutputTextures.clear();
}

// OnOutputCompleted finds the texture of a finished output through this map and ignores an output
// without an entry. A second call with the same uid replaces the first texture.
void SubstanceSystem::MapOutputTexture(uint32_t uid, ProceduralTexture* texture)
{
    m_OutputTextures[uid] = texture;
}

// Budgets and processor usage.

SubstanceBudgetRecord SubstanceSystem::MakeBudgetRecord(ProceduralMaterial* material, bool computing)
{
    SubstanceBudgetRecord record;
    // The maximum keeps one core for computing on a machine with a single processor, where the
    // half would be 0.
    const int half = std::max(1, GetProcessorCount() / 2);
    const int usage = m_ProcessorUsage.load();
    for (int core = 0; core < 32; ++core)
    {
        // With 8 processors, usage 2 lets cores 0 to 3 work and marks 4 to 31 idle. Usage 1 lets
        // only core 0 work, and other usages mark none idle.
        const bool idle = (usage == 2 && core >= half) || (usage == 1 && core > 0);
        record.bytes[4 + core] = idle ? 1 : 9;
    }
    uint32_t budget;
    if (computing)
    {
        const int level = material->GetComputingBudgetLevel();
        // A computing level outside 0 to 3 falls back to 64 MiB. A cache size goes to the table
        // unchecked and gets 1 byte when it is out of range.
        budget = level >= 0 && level <= 3 ? BudgetOfLevel(level) : 0x4000000;
    }
    else
        budget = BudgetOfLevel(material->GetCacheSizeValue());
    std::memcpy(record.bytes + 68, &budget, 4);
    return record;
}

// Gives the material's handle either its computing budget or its cache budget. A material without
// a handle, or a missing kit, makes it a no-op. With raise the level goes up by one first, for
// example from 64 to 128 MiB.
void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool computing, bool raise)
{
    SubstanceKitHandle* handle = material->GetKitHandle();
    const SubstanceKit* kit = GetSubstanceKit();
    if (handle == nullptr || kit == nullptr)
        return;
    if (raise)
        material->SetComputingBudgetLevel(material->GetComputingBudgetLevel() + 1);
    const SubstanceBudgetRecord record = MakeBudgetRecord(material, computing);
    if (kit->handleSetMemoryBudget(handle, &record) != 0)
        ErrorStringObject("Failed to set substance memory budget", material->GetInstanceID());
    // Starting the handle makes the kit act on the new budget. A raise leaves this out, because it
    // comes from a callback while the kit is already computing.
    if (!raise && kit->handleStart(handle, 0) != 0)
        ErrorStringObject("Failed to update substance memory budget", material->GetInstanceID());
}

// Called for the material being computed. The material that last had the computing budget goes
// back to its cache budget, unless both use the same handle, whose budget is set anew just below.
// The mutex keeps RemoveEntries from clearing m_BudgetMaterial in between.
void SubstanceSystem::SwitchBudgetToCurrent()
{
    ProceduralMaterial* current = GetCurrentMaterial();
    if (current == nullptr)
        return;
    Mutex::AutoLock budget(m_BudgetMutex);
    if (m_BudgetMaterial != nullptr && m_BudgetMaterial->GetKitHandle() != current->GetKitHandle())
        SetMemoryBudget(m_BudgetMaterial, false, false);
    m_BudgetMaterial = current;
    SetMemoryBudget(current, true, false);
}

void SubstanceSystem::SetProcessorUsage(int usage)
{
    // Budget records read the value when they are made, so the new usage applies from the next
    // SetMemoryBudget on, while the thread's priority changes at once.
    m_ProcessorUsage.store(usage);
    m_Thread.SetPriority(usage == 2 || usage == 3 ? kNormalPriority : kLowPriority);
}

// The kit's callbacks.

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    // The option makes a failed allocation return null, which is logged and passed on to the kit.
    void* memory =
        AllocateLabelled(size, alignment, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return memory;
}

// Null is allowed, and DestroyEntry and OnOutputCompleted rely on it for slots that have no
// buffer.
void SubstanceSystem::OnFree(void* pointer)
{
    if (pointer != nullptr)
        VELTO_FREE(kMemSubstance, pointer);
}

void SubstanceSystem::OnInputImageLock(SubstanceKitHandle*, unsigned inputIndex, SubstanceImageRequest* request)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || request == nullptr)
        return;
    // The image comes from the current material, not from the handle passed in. With no
    // computation running the request is left as it was.
    if (ProceduralMaterial* material = system->GetCurrentMaterial())
        material->ApplyTextureInput(inputIndex, *request);
}

void SubstanceSystem::OnInputImageUnlock(SubstanceKitHandle*, unsigned, SubstanceImageRequest*)
{
}

void SubstanceSystem::OnRaiseMemoryBudget(SubstanceKitHandle*)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    ProceduralMaterial* material = system->GetCurrentMaterial();
    // Level 3 already stands for no limit, so there is nothing to raise.
    if (material != nullptr && material->GetComputingBudgetLevel() != 3)
        system->SetMemoryBudget(material, true, true);
}

// Takes a finished output from the kit into the current entry, from which UploadComputed later
// fills the texture. m_CurrentMutex is held to the end, so the entry stays the current one until
// its record is complete.
void SubstanceSystem::OnOutputCompleted(SubstanceKitHandle* handle, unsigned outputIndex)
{
    SubstanceSystem* system = GetSubstanceSystem();
    const SubstanceKit* kit = GetSubstanceKit();
    if (system == nullptr || kit == nullptr)
        return;
    Mutex::AutoLock current(system->m_CurrentMutex);
    SubstanceQueueEntry* entry = system->m_Current;
    if (entry == nullptr)
        return;
    SubstanceOutputDescription description;
    if (kit->handleGetOutputDescription(handle, outputIndex, &description) != 0)
        return;
    auto found = system->m_OutputTextures.find(description.uid);
    if (found == system->m_OutputTextures.end())
        return;
    ProceduralTexture* texture = found->second;
    // The texture may have been given another uid since it was mapped; its pixels would then be
    // wrong, so the output is dropped with a warning.
    if (texture->GetSubstanceTextureUID() != description.uid)
    {
        WarningString(FormatString("Received Substance output %08x with no associated texture", description.uid));
        return;
    }
    SubstanceOutputRecord& record = entry->outputs[texture];
    // An output can complete more than once in a computation. The buffer of the earlier result is
    // freed before the record is reset; for a new record it is null.
    OnFree(record.buffer);
    record = SubstanceOutputRecord();
    if (kit->handleRetrieveOutput(handle, description.uid, &record) != 0)
    {
        // Whatever a failed retrieval left in the record is wiped, so that UploadComputed finds no
        // buffer and skips the texture.
        record = SubstanceOutputRecord();
        ErrorStringObject("Failed to retrieve substance texture data", entry->material->GetInstanceID());
    }
}
