#pragma once
// One running enumerator of a script behaviour. The record is linked into
// its behaviour's list and driven entirely through the delayed-call manager:
// every wait is a scheduled Continue with the record as user data and
// Release as the cleanup. It is reference counted: the starter, a pending
// delayed call, an awaited asynchronous operation or download, and a
// coroutine waiting for it each hold one reference; when the last goes the
// record is done, leaves its list and is deleted, unless a managed Coroutine
// object still points at it (that object's finalizer deletes it then).
//
// Main thread only; the managed finalizer only queues its release (see
// MainThreadReleaseQueue.h).

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/objects/model/BehaviourManager.h"

class AsyncOperation;
class MonoBehaviour;
class Object;
struct ScriptingMethod;

class Coroutine : public ListLinks
{
public:
    Coroutine() = default;
    ~Coroutine();

    // Records come from a free list of finished ones, filled for many at the
    // first (main thread): a coroutine started every few frames takes no new memory.
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    /// Starts the enumerator and runs its first step at once. The record when
    /// it is still running; null when it ended in that step or cannot start.
    static Coroutine* Create(MonoBehaviour& behaviour, MonoObject* enumerator, ScriptingMethod* method);

    /// The delayed-call callback: one step when object is the record's behaviour.
    static void Continue(Object* object, void* record);
    /// The delayed-call cleanup and the general release of one reference.
    static void Release(void* record);
    /// The managed Coroutine object went away (on the main thread).
    static void ReleaseFromManaged(Coroutine* record);
    /// The behaviour-side stop of one record: it leaves the list and drops
    /// the reference of the link or operation it waits on.
    static void Cleanup(Coroutine& record);

    /// The record as its list links see it.
    static Coroutine& FromLinks(ListLinks& links) { return static_cast<Coroutine&>(links); }

    MonoObject* GetEnumerator() const { return m_Handle.Get(); }
    ScriptingMethod* GetMethod() const { return m_Method; }
    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    int GetRefCount() const { return m_RefCount; }
    bool IsDone() const { return m_IsDone; }
    bool IsReferencedByManaged() const { return m_IsReferencedByManaged; }
    void SetReferencedByManaged() { m_IsReferencedByManaged = true; }
    Coroutine* GetWaitingFor() const { return m_WaitingFor; }
    Coroutine* GetContinueWhenFinished() const { return m_ContinueWhenFinished; }

private:
    void Run();
    void ProcessCurrent();
    void ProcessYield(MonoObject* yielded);
    /// One more reference, then Continue scheduled after delay with mode.
    void ScheduleContinue(float delay, int mode);
    void WaitForCoroutine(Coroutine& other);
    void WaitForAsyncOperation(AsyncOperation& operation);
    void WaitForDownload(MonoObject* download);
    /// Takes the record out of its behaviour's list (no-op when out).
    void Unlink() { RemoveFromList(); }

    ScriptingObjectHandle m_Handle;
    ScriptingMethod* m_Method = nullptr;
    ScriptingMethod* m_MoveNext = nullptr;
    ScriptingMethod* m_Current = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    int m_RefCount = 0;
    bool m_IsReferencedByManaged = false;
    bool m_IsDone = false;
    Coroutine* m_ContinueWhenFinished = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    AsyncOperation* m_AsyncOperation = nullptr;
};

// Starting and stopping, as the behaviour and its bindings call them.

/// Requires an active game object; the method of that name called with
/// argument, its returned enumerator started. The record or null.
Coroutine* StartCoroutineByName(MonoBehaviour& behaviour, const char* name, MonoObject* argument);
/// The script API's starts: a new managed Coroutine bound to the record, or
/// null (with the reason logged).
MonoObject* StartCoroutineManaged(MonoBehaviour& behaviour, const char* name, MonoObject* argument);
MonoObject* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator);
/// Stops what was started by name (or from a method's return value) with that name.
void StopCoroutine(MonoBehaviour& behaviour, const char* name);
/// Stops the coroutine stepping that very enumerator; nothing for null.
void StopCoroutine(MonoBehaviour& behaviour, MonoObject* enumerator);
void StopAllCoroutines(MonoBehaviour& behaviour);

/// The record behind a managed Coroutine object (its pointer field); null
/// when the object is null or is no Coroutine.
Coroutine* GetCoroutineOfScriptingObject(MonoObject* managedCoroutine);
