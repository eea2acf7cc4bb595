/*
 * Steps script enumerators on behalf of a MonoBehaviour. Create links a record into the
 * behaviour's list and makes the first step; Run calls MoveNext, ProcessCurrent reads the yielded
 * value, and ProcessYield turns it into a wait whose end leads back to Run. A record's life hangs
 * on m_RefCount: a wait takes a reference, Release gives it back, and the last one tears the
 * record down. A script call may stop the very coroutine that is running, so state is checked
 * again after it. The stop functions first cancel pending calls and then clean up what is still
 * linked.
 */
#include "Runtime/Mono/behaviours/Coroutine.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/ScriptingAsyncOperation.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/streaming/AsyncOperation.h"
#include "Runtime/objects/streaming/WWW.h"

#include "Runtime/core/memory/KeptBlocks.h"

#include <cstring>

namespace
{
// Modes of the continuations: the next frame after Update, the next fixed
// step, the end of this frame.
constexpr int kContinueNextFrame = kDelayedCallNextFrame | kDelayedCallUpdate;
constexpr int kContinueFixedStep = kDelayedCallFixedStep;
constexpr int kContinueEndOfFrame = kDelayedCallEndOfFrame;

bool IsOfClass(MonoClass* klass, MonoClass* base)
{
    return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

// The native pointer a managed yield object keeps in its field "m_Ptr".
void* ReadPointerField(MonoObject* object, const char* fieldName)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), fieldName);
    if (field == nullptr)
        return nullptr;
    void* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<char*>(object) + mono_field_get_offset(field), sizeof(pointer));
    return pointer;
}

void WritePointerField(MonoObject* object, const char* fieldName, void* pointer)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), fieldName);
    if (field != nullptr)
        std::memcpy(reinterpret_cast<char*>(object) + mono_field_get_offset(field), &pointer, sizeof(pointer));
}

// Finds the delay by type instead of by name: the first instance field that is a 32-bit float.
// Static fields are passed over because they do not lie within the object. With no such field the
// result is 0, which amounts to a plain wait for the next frame.
float ReadFirstFloatField(MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        MonoType* type = mono_field_get_type(field);
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0 && mono_type_get_type(type) == MONO_TYPE_R4)
        {
            float seconds = 0.0F;
            std::memcpy(&seconds, reinterpret_cast<char*>(object) + mono_field_get_offset(field), sizeof(seconds));
            return seconds;
        }
    }
    return 0.0F;
}

bool MethodHasName(const ScriptingMethod* method, const char* name)
{
    return method != nullptr && std::strcmp(GetScriptingMethodName(method->method), name) == 0;
}

struct ContinueFilter
{
    const char* name = nullptr;
    MonoObject* enumerator = nullptr;
};

// Has the signature of a cancel filter, where callUserData is the record that ScheduleContinue
// passed along. StopFirstMatching hands it records from the list, so both passes of a stop use the
// same test.
bool ContinueOfMethodNamed(void* callUserData, void* filterData)
{
    const Coroutine* record = static_cast<const Coroutine*>(callUserData);
    return MethodHasName(record->GetMethod(), static_cast<ContinueFilter*>(filterData)->name);
}

bool ContinueOfEnumerator(void* callUserData, void* filterData)
{
    const Coroutine* record = static_cast<const Coroutine*>(callUserData);
    return record->GetEnumerator() == static_cast<ContinueFilter*>(filterData)->enumerator;
}

void StopFirstMatching(MonoBehaviour& behaviour, bool (*matches)(void*, void*), ContinueFilter& filter)
{
    ListLinks& list = behaviour.GetActiveCoroutines();
    for (ListLinks* links = list.m_Next; links != &list; links = links->m_Next)
    {
        Coroutine& record = Coroutine::FromLinks(*links);
        if (matches(&record, &filter))
        {
            // Cleanup unlinks the record and may delete it, so its links cannot be followed any
            // further and the walk ends here.
            Coroutine::Cleanup(record);
            return;
        }
    }
}
} // namespace

Coroutine::~Coroutine()
{
    Unlink();
}

namespace
{
// A record lives until its managed handle is collected, so a ride's
// coroutines pile up between collections (78 over a whole race): the first
// coroutine takes blocks for this many at once.
constexpr size_t kKeptCoroutines = 256;

auto& KeptCoroutineBlocks()
{
    return KeptBlocksOf<Coroutine, kKeptCoroutines>();
}
} // namespace

void* Coroutine::operator new(size_t size)
{
    static bool reserved = false;
    if (!reserved)
    {
        reserved = true;
        KeptCoroutineBlocks().Reserve(kKeptCoroutines);
    }
    return KeptCoroutineBlocks().Allocate(size);
}

void Coroutine::operator delete(void* storage, size_t size)
{
    KeptCoroutineBlocks().Free(storage, size);
}

// The count starts at 1 for this function itself. If the first step yields null, Run raises it to
// 2 and drops it to 1, ScheduleContinue makes it 2, and the release at the end leaves 1 for the
// pending call. If the enumerator ends at once, the count is 1 after Run and the release finishes
// the record.
Coroutine* Coroutine::Create(MonoBehaviour& behaviour, MonoObject* enumerator, ScriptingMethod* method)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    MethodRegistry& registry = GetScriptingMethodRegistry();
    ScriptingMethod* moveNext = nullptr;
    ScriptingMethod* current = nullptr;
    if (common != nullptr && enumerator != nullptr)
    {
        if (common->iEnumeratorMoveNext != nullptr)
            moveNext = registry.GetVirtualMethodRecord(enumerator, common->iEnumeratorMoveNext);
        if (common->iEnumeratorGetCurrent != nullptr)
            current = registry.GetVirtualMethodRecord(enumerator, common->iEnumeratorGetCurrent);
    }
    if (moveNext == nullptr || current == nullptr)
    {
        const std::string text = method != nullptr
                                     ? FormatString("Coroutine '%s' couldn't be started!",
                                                    GetScriptingMethodName(method->method))
                                     : std::string("Coroutine couldn't be started!");
        VELTO_REPORT(text.c_str(), kLogModeLog, behaviour.GetInstanceID());
        return nullptr;
    }

    Coroutine* record = new Coroutine();
    record->m_Handle.Reset(enumerator);
    record->m_Method = method;
    record->m_MoveNext = moveNext;
    record->m_Current = current;
    record->m_Behaviour = &behaviour;
    record->m_RefCount = 1;

    // Appended at the tail of the circular list.
    ListLinks& list = behaviour.GetActiveCoroutines();
    record->m_Prev = list.m_Prev;
    record->m_Next = &list;
    // The old tail is reached through list.m_Prev, so it must be linked before that pointer moves
    // on. In an empty list the old tail is the list head itself.
    list.m_Prev->m_Next = record;
    list.m_Prev = record;

    // The record is already linked, so a stop called by the script during this first step can find
    // it.
    record->Run();
    // Read before the release, which may delete the record. Below 2 only this function's reference
    // was left, so nothing waits to continue the coroutine.
    const int references = record->m_RefCount;
    Release(record);
    return references < 2 ? nullptr : record;
}

// Makes one step. The extra reference keeps the record alive while the script runs, since the
// script may stop this coroutine and so drop the other references.
void Coroutine::Run()
{
    m_RefCount += 1;
    MonoBehaviour* behaviour = m_Behaviour;
    bool keepGoing = false;
    bool raised = false;
    {
        ScriptingInvocationNoArgs step(m_MoveNext);
        step.SetObject(m_Handle.Get());
        if (behaviour != nullptr)
        {
            step.classContext = behaviour->GetScriptClass();
            step.contextInstanceID = behaviour->GetInstanceID();
        }
        MonoObject* exception = nullptr;
        MonoObject* result = step.Invoke(&exception);
        raised = exception != nullptr;
        keepGoing = !raised && ScriptingObjectIsTrueBoolean(result);
    }

    // With a count of 1 the step's own reference was the last: Release has then torn the record
    // down and perhaps deleted it, so no member may be touched afterwards.
    const int references = m_RefCount;
    Release(this);
    if (references == 1)
        return;
    // An exception ends the coroutine: nothing is scheduled, and a waiting coroutine is not
    // stepped but let go when Release tears this record down.
    if (raised)
        return;
    if (keepGoing)
    {
        // Cleanup clears m_Behaviour, so a coroutine stopped during its own step does not go on to
        // wait again.
        if (m_Behaviour != nullptr)
            ProcessCurrent();
        return;
    }
    // The enumerator has run out. Its waiter is stepped in the same frame, and both ends of the
    // link are cleared first because that step may begin a new wait. The release then gives back
    // the reference taken in WaitForCoroutine.
    if (Coroutine* waiter = m_ContinueWhenFinished)
    {
        waiter->m_WaitingFor = nullptr;
        m_ContinueWhenFinished = nullptr;
        if (waiter->m_Behaviour != nullptr)
            waiter->Run();
        Release(waiter);
    }
}

void Coroutine::ProcessCurrent()
{
    MonoObject* exception = nullptr;
    MonoObject* yielded;
    {
        ScriptingInvocationNoArgs current(m_Current);
        current.SetObject(m_Handle.Get());
        current.classContext = m_Behaviour->GetScriptClass();
        current.contextInstanceID = m_Behaviour->GetInstanceID();
        yielded = current.Invoke(&exception);
    }
    if (exception != nullptr)
        return;
    if (yielded == nullptr)
    {
        ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    ProcessYield(yielded);
}

void Coroutine::ScheduleContinue(float delay, int mode)
{
    // Release, passed as the cleanup of the call, balances this increment. The behaviour goes
    // along as the target so that Continue can compare it with the record's owner.
    m_RefCount += 1;
    GetDelayedCallManager().ScheduleCall(&Continue, m_Behaviour, delay, this, 0.0F, &Release, mode);
}

// The first matching class decides. A value of another class, a boxed number for example, falls to
// the last line and waits for the next frame just as null does.
void Coroutine::ProcessYield(MonoObject* yielded)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    MonoClass* klass = mono_object_get_class(yielded);
    if (common == nullptr)
    {
        ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    if (IsOfClass(klass, common->waitForSeconds))
    {
        // A delay of 0.5 read from the object becomes a call due after 0.5 in the next-frame mode,
        // so the coroutine resumes in an update pass and not at the exact moment.
        ScheduleContinue(ReadFirstFloatField(yielded), kContinueNextFrame);
        return;
    }
    if (IsOfClass(klass, common->waitForFixedUpdate))
    {
        ScheduleContinue(0.0F, kContinueFixedStep);
        return;
    }
    if (IsOfClass(klass, common->waitForEndOfFrame))
    {
        ScheduleContinue(0.0F, kContinueEndOfFrame);
        return;
    }
    if (IsOfClass(klass, common->coroutine))
    {
        // A finished record can still be read here: while a managed object points at it, Release
        // does not delete it.
        if (Coroutine* other = static_cast<Coroutine*>(ReadPointerField(yielded, "m_Ptr")))
            WaitForCoroutine(*other);
        else
            ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    if (IsOfClass(klass, common->www))
    {
        WaitForDownload(yielded);
        return;
    }
    if (IsOfClass(klass, common->asyncOperation))
    {
        if (AsyncOperation* operation = GetScriptingAsyncOperation(yielded))
        {
            WaitForAsyncOperation(*operation);
            return;
        }
    }
    ScheduleContinue(0.0F, kContinueNextFrame);
}

void Coroutine::WaitForCoroutine(Coroutine& other)
{
    if (other.m_IsDone)
    {
        // Finished already: this step goes on in the same frame.
        m_RefCount += 1;
        Continue(m_Behaviour, this);
        Release(this);
        return;
    }
    // m_ContinueWhenFinished has room for one waiter. A second one is reported and gets no
    // continuation.
    if (other.m_ContinueWhenFinished != nullptr)
    {
        VELTO_REPORT("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                     "wait for another coroutine!",
                     kLogModeLog, m_Behaviour != nullptr ? m_Behaviour->GetInstanceID() : 0);
        return;
    }
    // The link is stored at both ends, so whichever record goes first can clear the other's
    // pointer. The reference belongs to the link and keeps the waiting record alive.
    m_RefCount += 1;
    other.m_ContinueWhenFinished = this;
    m_WaitingFor = &other;
}

void Coroutine::WaitForAsyncOperation(AsyncOperation& operation)
{
    // Unlike a finished coroutine, a completed operation still costs one frame.
    if (operation.IsDone())
    {
        ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    // A second waiter must not overwrite the continuation of the first, so it goes on in the next
    // frame without waiting for the operation.
    if (operation.HasContinuation())
    {
        ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                          "asynchronous operation can only be yielded once.",
                          m_Behaviour->GetInstanceID());
        ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    // Two references in opposite directions: the operation's continuation holds the record, and
    // the record holds the operation through m_AsyncOperation until Continue or Release gives it
    // back.
    m_RefCount += 1;
    operation.SetContinuation(&Continue, m_Behaviour, this, &Release);
    operation.Retain();
    m_AsyncOperation = &operation;
}

void Coroutine::WaitForDownload(MonoObject* download)
{
    WWW* www = static_cast<WWW*>(ReadPointerField(download, "m_Ptr"));
    if (www == nullptr)
    {
        // A disposed request has nothing left to wait for: the coroutine goes on.
        ScheduleContinue(0.0F, kContinueNextFrame);
        return;
    }
    m_RefCount += 1;
    WWW::WaitInCoroutine(www, &Continue, m_Behaviour, this, &Release);
}

void Coroutine::Continue(Object* object, void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    if (AsyncOperation* operation = record->m_AsyncOperation)
    {
        // The operation completed and cleared its continuation: only its
        // reference is left to give back, before the step may wait anew.
        record->m_AsyncOperation = nullptr;
        operation->Release();
    }
    // Cleanup leaves m_Behaviour null, so a late callback for a stopped coroutine is reported and
    // takes no step.
    if (record->m_Behaviour != nullptr && object == record->m_Behaviour)
        record->Run();
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Release(void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    record->m_RefCount -= 1;
    if (record->m_RefCount > 0)
        return;
    // A surplus release on a finished record drops the count below zero and stops here, so the
    // teardown is not repeated.
    if (record->m_IsDone && record->m_RefCount < 0)
        return;
    record->m_IsDone = true;
    // Run clears this link on a normal end; a waiter is still found here when, for example, an
    // exception ended the coroutine. It is not stepped and loses the link's reference.
    if (Coroutine* waiter = record->m_ContinueWhenFinished)
    {
        record->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    // The awaited record may outlive this one and would otherwise step a deleted waiter.
    if (Coroutine* awaited = record->m_WaitingFor)
    {
        awaited->m_ContinueWhenFinished = nullptr;
        record->m_WaitingFor = nullptr;
    }
    record->Unlink();
    if (AsyncOperation* operation = record->m_AsyncOperation)
    {
        record->m_AsyncOperation = nullptr;
        // Cleared without its cleanup: this release is that cleanup's work.
        operation->SetContinuation(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    record->m_Handle.Reset();
    if (!record->m_IsReferencedByManaged)
        delete record;
}

// The managed object is gone. A count above zero means the coroutine still runs, so only the flag
// is cleared and the final Release deletes the record; otherwise Release has already torn it down
// and left the memory to this call.
void Coroutine::ReleaseFromManaged(Coroutine* record)
{
    if (record == nullptr || !record->m_IsReferencedByManaged)
        return;
    if (record->m_RefCount > 0)
    {
        // Still running: it deletes itself when it ends.
        record->m_IsReferencedByManaged = false;
        return;
    }
    if (record->IsInList())
        ErrorString("coroutine->IsInList()");
    delete record;
}

// The record may be deleted on return. Clearing m_Behaviour keeps a step in progress from waiting
// anew. The reference of a link or an operation is dropped here; one held by a delayed call comes
// back through that call's own cleanup.
void Coroutine::Cleanup(Coroutine& record)
{
    record.Unlink();
    record.m_Behaviour = nullptr;
    if (Coroutine* awaited = record.m_WaitingFor)
    {
        awaited->m_ContinueWhenFinished = nullptr;
        record.m_WaitingFor = nullptr;
        Release(&record);
    }
    else if (record.m_AsyncOperation != nullptr)
    {
        Release(&record);
    }
}

Coroutine* StartCoroutineByName(MonoBehaviour& behaviour, const char* name, MonoObject* argument)
{
    if (!behaviour.IsActive())
        return nullptr;
    ScriptingMethod* method = behaviour.FindMethod(name);
    if (method == nullptr)
        return nullptr;
    return behaviour.InvokeMethodOrCoroutine(method, argument);
}

namespace
{
MonoObject* BindManagedCoroutine(Coroutine* record)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    if (record == nullptr || common == nullptr || common->coroutine == nullptr)
        return nullptr;
    MonoObject* managed = NewScriptingObject(common->coroutine);
    if (managed == nullptr)
        return nullptr;
    // Set only once the managed object exists: with the flag up Release leaves the record
    // undeleted, and without an object nothing would come back to delete it.
    record->SetReferencedByManaged();
    WritePointerField(managed, "m_Ptr", record);
    return managed;
}
} // namespace

MonoObject* StartCoroutineManaged(MonoBehaviour& behaviour, const char* name, MonoObject* argument)
{
    if (!behaviour.IsActive())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is "
                                       "inactive!",
                                       name, behaviour.GetName()),
                          behaviour.GetInstanceID());
        return nullptr;
    }
    ScriptingMethod* method = behaviour.FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name), behaviour.GetInstanceID());
        return nullptr;
    }
    return BindManagedCoroutine(behaviour.InvokeMethodOrCoroutine(method, argument));
}

MonoObject* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator)
{
    if (!behaviour.IsActive())
    {
        ErrorStringObject(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                                       behaviour.GetName()),
                          behaviour.GetInstanceID());
        return nullptr;
    }
    // No method is recorded, so StopCoroutine by name does not find this coroutine; stopping it
    // takes the enumerator or StopAllCoroutines.
    return BindManagedCoroutine(Coroutine::Create(behaviour, enumerator, nullptr));
}

void StopCoroutine(MonoBehaviour& behaviour, const char* name)
{
    ContinueFilter filter;
    filter.name = name;
    // Cancelling comes first, because the cleanup of a cancelled call can end and unlink its
    // record. The second pass then deals with a record held by something else, such as another
    // coroutine, an operation or the step now running.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(&behaviour, &Coroutine::Continue, &ContinueOfMethodNamed, &filter);
    StopFirstMatching(behaviour, &ContinueOfMethodNamed, filter);
}

void StopCoroutine(MonoBehaviour& behaviour, MonoObject* enumerator)
{
    if (enumerator == nullptr)
        return;
    ContinueFilter filter;
    filter.enumerator = enumerator;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(&behaviour, &Coroutine::Continue, &ContinueOfEnumerator, &filter);
    StopFirstMatching(behaviour, &ContinueOfEnumerator, filter);
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    if (!behaviour.HasActiveCoroutines())
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(&behaviour, &Coroutine::Continue);
    ListLinks& list = behaviour.GetActiveCoroutines();
    // Cleanup unlinks the record it is given, so the head's next link is read anew each time and
    // the loop ends when the list is empty.
    while (list.m_Next != &list)
        Coroutine::Cleanup(Coroutine::FromLinks(*list.m_Next));
}

// The class is tested before the field is read, since a WWW object, for instance, keeps a
// different native type under the same field name. The pointer comes without a reference of its
// own.
Coroutine* GetCoroutineOfScriptingObject(MonoObject* managedCoroutine)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    if (managedCoroutine == nullptr || common == nullptr ||
        !IsOfClass(mono_object_get_class(managedCoroutine), common->coroutine))
        return nullptr;
    return static_cast<Coroutine*>(ReadPointerField(managedCoroutine, "m_Ptr"));
}
