/*
 * Backs a script leaderboard object with an engine handle kept in the object's own
 * m_InternalLeaderboard field. Both load calls create a handle around a target built from the
 * script object, store it in place of the earlier one and start loading through it. Loading and
 * Dispose then work from whatever the field holds. This code keeps no state of its own, so the
 * field is what ties a later call to an earlier load.
 */
#include "Runtime/bindings/platform/VeltoEngineGameCenterPlatform.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/VeltoEngineGameCenterAnswers.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/platform/ios/gamecenter/GameCenterLeaderboards.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The GcLeaderboard's first field holds its engine handle. Scripts can put
// anything there (reflection, a stale copy), so a value is used only when
// it is a handle that is alive.

MonoClassField* LeaderboardHandleField(MonoObject* self)
{
    return mono_class_get_field_from_name(mono_object_get_class(self), "m_InternalLeaderboard");
}

// A class without the field reads as null. The value is raw and has to pass through
// ResolveGcLeaderboardHandle before it is followed.
void* ReadHandleField(MonoObject* self)
{
    MonoClassField* field = LeaderboardHandleField(self);
    void* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(self, field, &value);
    return value;
}

void WriteHandleField(MonoObject* self, void* value)
{
    if (MonoClassField* field = LeaderboardHandleField(self))
        mono_field_set_value(self, field, &value);
}

GcLeaderboardHandle* LiveHandle(MonoObject* self)
{
    return self != nullptr ? ResolveGcLeaderboardHandle(ReadHandleField(self)) : nullptr;
}

/// A new handle in the object's field; an earlier one of the object is released.
GcLeaderboardHandle* ReplaceHandle(MonoObject* self, void* handle)
{
    // The old handle is released before the field is overwritten, because its value is read from
    // there and would be lost after the write.
    ReleaseGcLeaderboardHandle(ReadHandleField(self));
    WriteHandleField(self, handle);
    // Resolving the stored value lets the callers skip the load when creation gave no live handle.
    return ResolveGcLeaderboardHandle(handle);
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int playerScope,
                                       int timeScope)
{
    if (self == nullptr)
        return;
    RecordGameCenterScriptingDomain();
    GetGameCenterContext();
    GcLeaderboardHandle* handle =
        ReplaceHandle(self, CreateGcLeaderboardHandle(std::make_shared<ManagedLeaderboardTarget>(self)));
    if (handle != nullptr)
        GcLeaderboardHandleLoadScores(*handle, ScriptingStringToStdString(category), from, count, playerScope, timeScope);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope, MonoArray* userIDs)
{
    if (self == nullptr)
        return;
    RecordGameCenterScriptingDomain();
    GetGameCenterContext();
    // The player list travels inside the handle, so the load below takes just the category and
    // time scope from the script.
    GcLeaderboardHandle* handle = ReplaceHandle(
        self, CreateGcLeaderboardHandleForPlayers(std::make_shared<ManagedLeaderboardTarget>(self),
                                                  ScriptingStringArrayToVector(userIDs)));
    // At most ten scores from the top, whatever the script asked for.
    if (handle != nullptr)
        GcLeaderboardHandleLoadScores(*handle, ScriptingStringToStdString(category), 1, 10, 0, timeScope);
}

MonoBoolean GcLeaderboard_Loading(MonoObject* self)
{
    GcLeaderboardHandle* handle = LiveHandle(self);
    // An object without a live handle answers false rather than raising.
    return handle != nullptr && GcLeaderboardHandleIsLoading(*handle);
}

void GcLeaderboard_Dispose(MonoObject* self)
{
    if (self == nullptr)
        return;
    ReleaseGcLeaderboardHandle(ReadHandleField(self));
    // With the field null, a later call no longer presents the released value.
    WriteHandleField(self, nullptr);
}
} // namespace

void RegisterGcLeaderboardInternalCalls(InternalCallRegistrar registrar)
{
// The member gives both names: Dispose becomes the script name ending in GcLeaderboard::Dispose
// and the function GcLeaderboard_Dispose.
#define VELTO_GCLEADERBOARD_CALL(member) \
    registrar("VeltoEngine.SocialPlatforms.GameCenter.GcLeaderboard::" #member, ToInternalCallFunction(&GcLeaderboard_##member))
    VELTO_GCLEADERBOARD_CALL(Internal_LoadScores);
    VELTO_GCLEADERBOARD_CALL(Internal_LoadScoresWithUsers);
    VELTO_GCLEADERBOARD_CALL(Loading);
    VELTO_GCLEADERBOARD_CALL(Dispose);
#undef VELTO_GCLEADERBOARD_CALL
}
