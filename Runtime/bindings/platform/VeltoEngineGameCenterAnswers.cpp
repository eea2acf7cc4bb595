/*
 * Carries Game Center answers from native records into managed calls. An answer attaches the
 * calling thread to the scripts' domain, builds its managed arguments and invokes a method of the
 * platform class or of the leaderboard object. Records are built in pinned memory and filled field
 * by field, by name. The domain is the one an earlier internal call recorded, or the root domain
 * if there was none. An answer is dropped without a message when the runtime is not up or a class
 * it needs is missing.
 */
#include "Runtime/bindings/platform/VeltoEngineGameCenterAnswers.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/invocation/ScriptingStaticCalls.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"

#include <atomic>
#include <cstring>
#include <optional>

namespace
{
// Written by RecordGameCenterScriptingDomain and read by whichever thread delivers an answer,
// hence atomic.
std::atomic<MonoDomain*> g_Domain{nullptr};

MonoDomain* ScriptDomain()
{
    MonoDomain* domain = g_Domain.load();
    return domain != nullptr ? domain : mono_get_root_domain();
}

// Null while there is no scripting manager. Callers either test it or run after CanCall, whose
// PlatformClass check has already shown it to be non-null.
const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoClass* PlatformClass()
{
    const CommonScriptingClasses* classes = CommonClasses();
    return classes != nullptr ? classes->gameCenterPlatform : nullptr;
}

/// Writes the fields of one managed record by name. data is the record's
/// value in managed memory (a pinned box or a pinned array's element).
class RecordWriter
{
public:
    // Keeps a raw address, so the container must stay pinned for as long as the writer is used.
    RecordWriter(MonoClass* klass, void* data) : m_Class(klass), m_Data(static_cast<char*>(data)) {}

    // An empty text is stored as a null reference, so the managed side sees null and not an empty
    // string.
    void Text(const char* field, const std::string& text)
    {
        // Made before the slot is looked at: the allocation may collect, and
        // only the pinned container stays where it is.
        MonoObject* value = text.empty() ? nullptr : reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(text));
        if (void* slot = Slot(field))
            StoreScriptingReference(slot, value);
    }
    // A reference stored into the managed heap has to go through the write barrier for the
    // collector's sake; the plain numbers of Value need no barrier.
    void Object(const char* field, MonoObject* value)
    {
        if (void* slot = Slot(field))
            StoreScriptingReference(slot, value);
    }
    // Copies sizeof(T) bytes without looking at the managed field's type, so T must have exactly
    // that field's size. That is why the callers spell out int32_t, int64_t or double.
    template <class T>
    void Value(const char* field, T value)
    {
        if (void* slot = Slot(field))
            std::memcpy(slot, &value, sizeof(value));
    }

private:
    // The address of a field inside the unboxed value. With a 16-byte object header, as on a
    // 64-bit runtime, the first field reports offset 16 and lands at m_Data + 0. A missing field
    // is logged and gives null; the writer then skips it and goes on with the others.
    void* Slot(const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(m_Class, name);
        if (field == nullptr)
        {
            ErrorString(FormatString("Game Center: the managed record %s has no field %s", mono_class_get_name(m_Class), name));
            return nullptr;
        }
        // Field offsets of a value type count the object header of its box.
        return m_Data + mono_field_get_offset(field) - sizeof(MonoObject);
    }

    MonoClass* m_Class;
    char* m_Data;
};

void WriteProfile(RecordWriter& writer, const GcUserProfileRecord& record)
{
    writer.Text("userName", record.userName);
    writer.Text("userID", record.userID);
    writer.Value<int32_t>("isFriend", record.isFriend);
    writer.Object("image", GameCenterImageToScripting(record.image));
}

// m_Image is written as null; a picture travels to the scripts through CallWithImage and its index
// instead.
void WriteDescription(RecordWriter& writer, const GcAchievementDescriptionRecord& record)
{
    writer.Text("m_Identifier", record.identifier);
    writer.Text("m_Title", record.title);
    writer.Object("m_Image", nullptr);
    writer.Text("m_AchievedDescription", record.achievedDescription);
    writer.Text("m_UnachievedDescription", record.unachievedDescription);
    writer.Value<int32_t>("m_Hidden", record.hidden);
    writer.Value<int32_t>("m_Points", record.points);
}

// The flags are written as four-byte integers, so the managed fields must be int: in a one-byte
// bool the write would run over the neighbouring field.
void WriteAchievement(RecordWriter& writer, const GcAchievementRecord& record)
{
    writer.Text("m_Identifier", record.identifier);
    writer.Value<double>("m_PercentCompleted", record.percentCompleted);
    writer.Value<int32_t>("m_Completed", record.completed);
    writer.Value<int32_t>("m_Hidden", record.hidden);
    writer.Value<int32_t>("m_LastReportedDate", record.lastReportedDate);
}

void WriteScore(RecordWriter& writer, const GcScoreRecord& record)
{
    writer.Text("m_Category", record.category);
    writer.Value<int64_t>("m_Value", record.value);
    writer.Value<int32_t>("m_Date", record.date);
    writer.Text("m_FormattedValue", record.formattedValue);
    writer.Text("m_PlayerID", record.playerID);
    writer.Value<int32_t>("m_Rank", record.rank);
}

/// A pinned box of a new record of the class, filled by write.
template <class Record>
ScriptingObjectHandle BoxRecord(MonoClass* klass, const Record& record,
                                void (*write)(RecordWriter&, const Record&))
{
    // Pinned because write gets a raw address into the box, and making the text fields may start a
    // collection. The box is created in the thread's current domain, so an AnswerScope must be
    // open.
    ScriptingObjectHandle box(mono_object_new(mono_domain_get(), klass), ScriptingObjectHandle::kPinned);
    if (MonoObject* object = box.Get())
    {
        RecordWriter writer(klass, mono_object_unbox(object));
        write(writer, record);
    }
    return box;
}

/// A pinned array of new records of the class.
template <class Record>
ScriptingObjectHandle RecordArray(MonoClass* klass, const std::vector<Record>& records,
                                  void (*write)(RecordWriter&, const Record&))
{
    // Value-type elements lie inline in the array, so pinning the array fixes all of them and no
    // record needs a box of its own.
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(klass, records.size())),
                                ScriptingObjectHandle::kPinned);
    // The size without an object header, which is the distance between elements: at 40 bytes,
    // element 2 starts 80 bytes after element 0.
    const int elementSize = mono_class_value_size(klass, nullptr);
    // If the array could not be made, the loop ends at once and the empty handle is returned. An
    // empty list gives an array of length zero.
    for (size_t i = 0; i < records.size() && array.Get() != nullptr; ++i)
    {
        RecordWriter writer(klass, GetScriptingArrayElementAddress(reinterpret_cast<MonoArray*>(array.Get()), i, elementSize));
        write(writer, records[i]);
    }
    return array;
}

/// The runtime is up and this thread may call into it for the scope.
class AnswerScope
{
public:
    // Declared first in each answer, so it is destroyed last: the handles made after it are
    // released while the thread is still attached. Before the runtime is up m_Attach stays empty
    // and CanCall is false.
    AnswerScope()
    {
        if (IsMonoRuntimeInitialized())
            m_Attach.emplace(ScriptDomain());
    }
    bool CanCall() const { return m_Attach.has_value() && PlatformClass() != nullptr; }

private:
    std::optional<ScopedScriptingThreadAttach> m_Attach;
};

/// Calls a method of the leaderboard object with one argument.
void InvokeOnLeaderboard(const ManagedLeaderboardTarget& target, const char* method, void* argument)
{
    // The target holds the object weakly, so null means the scripts let the leaderboard go.
    MonoObject* leaderboard = target.Get();
    if (leaderboard == nullptr)
        return;
    // The 1 is the parameter count; a method of this name with another count is not found.
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(leaderboard), method, 1);
    if (found == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class GcLeaderboard because it wasn't found.", method));
        return;
    }
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    // An exception thrown by the script is caught here and logged, so the setters that follow
    // still run.
    mono_runtime_invoke(found, leaderboard, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

// Has no fields of its own: each call opens its own AnswerScope, so one instance can serve calls
// from different threads.
class ManagedGameCenterAnswers final : public GameCenterScriptAnswers
{
public:
    void CallWithInt(const char* method, int value) override
    {
        AnswerScope scope;
        if (!scope.CanCall())
            return;
        // The sentinel selects a call without arguments, so this one value cannot be delivered as
        // a number.
        if (value == kGameCenterNoArgument)
        {
            CallMethodInClass(PlatformClass(), method, nullptr);
            return;
        }
        // The runtime expects a value type as a pointer to its data, but an object as the
        // reference itself.
        void* arguments[] = {&value};
        CallMethodInClass(PlatformClass(), method, arguments);
    }

    void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index) override
    {
        AnswerScope scope;
        // CanCall has to come first, since it proves that CommonClasses() is not null for the test
        // after it.
        if (!scope.CanCall() || CommonClasses()->gcUserProfileData == nullptr)
            return;
        ScriptingObjectHandle box = BoxRecord(CommonClasses()->gcUserProfileData, profile, &WriteProfile);
        CallWithRecord(method, box, index);
    }

    void CallWithImage(const char* method, const GameCenterImagePtr& image, int index) override
    {
        AnswerScope scope;
        if (!scope.CanCall())
            return;
        // Without a texture the method is still called, with null in its place, so the scripts get
        // an answer for this index.
        ScriptingObjectHandle texture(GameCenterImageToScripting(image));
        void* arguments[] = {texture.Get(), &index};
        CallMethodInClass(PlatformClass(), method, arguments);
    }

    void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& description, int index) override
    {
        AnswerScope scope;
        if (!scope.CanCall() || CommonClasses()->gcAchievementDescriptionData == nullptr)
            return;
        ScriptingObjectHandle box = BoxRecord(CommonClasses()->gcAchievementDescriptionData, description, &WriteDescription);
        CallWithRecord(method, box, index);
    }

    void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& achievements) override
    {
        AnswerScope scope;
        if (!scope.CanCall() || CommonClasses()->gcAchievementData == nullptr)
            return;
        ScriptingObjectHandle array = RecordArray(CommonClasses()->gcAchievementData, achievements, &WriteAchievement);
        void* arguments[] = {array.Get()};
        CallMethodInClass(PlatformClass(), method, arguments);
    }

    void CallWithScores(const char* method, const std::vector<GcScoreRecord>& scores) override
    {
        AnswerScope scope;
        if (!scope.CanCall() || CommonClasses()->gcScoreData == nullptr)
            return;
        ScriptingObjectHandle array = RecordArray(CommonClasses()->gcScoreData, scores, &WriteScore);
        void* arguments[] = {array.Get()};
        CallMethodInClass(PlatformClass(), method, arguments);
    }

    // Sends the answer as separate setter calls in a fixed order: scores, local score if there is
    // one, range, title. Each looks the leaderboard up again, so one collected midway simply
    // misses the rest.
    void DeliverLeaderboardScores(GameCenterLeaderboardTarget& target, const std::vector<GcScoreRecord>& scores,
                                  const GcScoreRecord* localScore, int64_t maxRange, const std::string& title) override
    {
        AnswerScope scope;
        MonoClass* scoreClass = CommonClasses() != nullptr ? CommonClasses()->gcScoreData : nullptr;
        if (!scope.CanCall() || scoreClass == nullptr)
            return;
        // The cast is unchecked, so the caller must pass a target that was created as a
        // ManagedLeaderboardTarget.
        const auto& leaderboard = static_cast<const ManagedLeaderboardTarget&>(target);
        {
            // The inner block releases the pinned array before the next managed objects are made.
            ScriptingObjectHandle array = RecordArray(scoreClass, scores, &WriteScore);
            InvokeOnLeaderboard(leaderboard, "SetScores", array.Get());
        }
        if (localScore != nullptr)
        {
            ScriptingObjectHandle box = BoxRecord(scoreClass, *localScore, &WriteScore);
            if (box.Get() != nullptr)
                InvokeOnLeaderboard(leaderboard, "SetLocalScore", mono_object_unbox(box.Get()));
        }
        // Clamped to the 32 bits the setter is given: -1 becomes 0, 250 stays 250 and 5000000000
        // becomes 4294967295. It needs a variable because the argument is passed by address.
        uint32_t range = maxRange < 0 ? 0u : maxRange > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(maxRange);
        InvokeOnLeaderboard(leaderboard, "SetMaxRange", &range);
        ScriptingObjectHandle text(reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(title)));
        InvokeOnLeaderboard(leaderboard, "SetTitle", text.Get());
    }

private:
    // Passes the address of the data inside the box, so the box must stay pinned until the call
    // returns. A box that could not be made drops the answer.
    static void CallWithRecord(const char* method, const ScriptingObjectHandle& box, int index)
    {
        if (box.Get() == nullptr)
            return;
        void* arguments[] = {mono_object_unbox(box.Get()), &index};
        CallMethodInClass(PlatformClass(), method, arguments);
    }
};
} // namespace

ManagedLeaderboardTarget::~ManagedLeaderboardTarget()
{
    // Here the member's own destructor is enough. On another thread the handle is moved to the
    // heap first, because the queued release runs after this object is gone.
    if (m_Leaderboard.IsEmpty() || CurrentThreadIsMainThread())
        return;
    auto* handle = new ScriptingObjectHandle(std::move(m_Leaderboard));
    QueueReleaseOnMainThread([](void* state) { delete static_cast<ScriptingObjectHandle*>(state); }, handle);
}

void RecordGameCenterScriptingDomain()
{
    // The first recorded domain is kept and later calls change nothing, so the first call must
    // come from a thread that runs in the scripts' domain.
    if (g_Domain.load() == nullptr)
        g_Domain = mono_domain_get();
}

MonoObject* GameCenterImageToScripting(const GameCenterImagePtr& image)
{
    // An instance ID of 0 means the image has no texture. Holding an ID and not a pointer lets a
    // texture destroyed in the meantime show up as a failed lookup.
    if (image == nullptr || image->textureInstanceID == 0)
        return nullptr;
    // Answers may come on a completion's thread: the locked lookup.
    Object* texture = Object::FindObjectByInstanceIDLocked(image->textureInstanceID);
    return texture != nullptr ? ObjectToScriptingObject(texture) : nullptr;
}

GameCenterScriptAnswers& GetManagedGameCenterAnswers()
{
    static ManagedGameCenterAnswers answers;
    return answers;
}

std::vector<std::string> ScriptingStringArrayToVector(MonoArray* array)
{
    std::vector<std::string> strings;
    // The texts are copied out, so the result does not depend on the managed array staying alive.
    const std::uintptr_t count = GetScriptingArraySize(array);
    strings.reserve(count);
    for (std::uintptr_t i = 0; i < count; ++i)
        strings.push_back(ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(array, i))));
    return strings;
}
