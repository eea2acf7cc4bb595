/*
 * Gives scripts their preference calls by converting Mono strings to std::string and passing them
 * to the native PlayerPrefs store. Each function is a thin static adapter that keeps no state of
 * its own, so whatever persists lives in the store. The setters hand back the store's success flag
 * rather than raising anything here, and the getters pass the script's default through to the
 * store. RegisterPlayerPrefsInternalCalls has to run before managed code makes one of these calls,
 * because Mono finds them by name.
 */
#include "Runtime/bindings/player/VeltoEnginePlayerPrefs.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"

namespace
{
// The store refuses only text that is not UTF-8; the managed setters then throw.
MonoBoolean PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    // The result is the sole sign of a refused key; no error is reported on this side.
    return PlayerPrefs::SetInt(ScriptingStringToStdString(key), value);
}

MonoBoolean PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    return PlayerPrefs::SetFloat(ScriptingStringToStdString(key), value);
}

// The doubled Set is part of the name Mono looks up, so this function, its registration and the
// managed declaration have to change together.
MonoBoolean PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    return PlayerPrefs::SetString(ScriptingStringToStdString(key), ScriptingStringToStdString(value));
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefs::GetInt(ScriptingStringToStdString(key), defaultValue);
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(ScriptingStringToStdString(key), defaultValue);
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    // The default goes to native text and back, so a script that gets its default receives a
    // converted string, not the object it passed in.
    const std::string value =
        PlayerPrefs::GetString(ScriptingStringToStdString(key), ScriptingStringToStdString(defaultValue));
    return CreateScriptingStringFromStdString(value);
}

MonoBoolean PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(ScriptingStringToStdString(key));
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    PlayerPrefs::DeleteKey(ScriptingStringToStdString(key));
}

void PlayerPrefs_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

void PlayerPrefs_Save()
{
    // Save on the managed side is Sync on the store; the setters above do not call it themselves.
    PlayerPrefs::Sync();
}
} // namespace

void RegisterPlayerPrefsInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.PlayerPrefs::TrySetInt", ToInternalCallFunction(&PlayerPrefs_TrySetInt));
    registrar("VeltoEngine.PlayerPrefs::TrySetFloat", ToInternalCallFunction(&PlayerPrefs_TrySetFloat));
    registrar("VeltoEngine.PlayerPrefs::TrySetSetString", ToInternalCallFunction(&PlayerPrefs_TrySetSetString));
    registrar("VeltoEngine.PlayerPrefs::GetInt", ToInternalCallFunction(&PlayerPrefs_GetInt));
    registrar("VeltoEngine.PlayerPrefs::GetFloat", ToInternalCallFunction(&PlayerPrefs_GetFloat));
    registrar("VeltoEngine.PlayerPrefs::GetString", ToInternalCallFunction(&PlayerPrefs_GetString));
    registrar("VeltoEngine.PlayerPrefs::HasKey", ToInternalCallFunction(&PlayerPrefs_HasKey));
    registrar("VeltoEngine.PlayerPrefs::DeleteKey", ToInternalCallFunction(&PlayerPrefs_DeleteKey));
    registrar("VeltoEngine.PlayerPrefs::DeleteAll", ToInternalCallFunction(&PlayerPrefs_DeleteAll));
    registrar("VeltoEngine.PlayerPrefs::Save", ToInternalCallFunction(&PlayerPrefs_Save));
}
