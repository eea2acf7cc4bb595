/*
 * Ties the managed WWW object to a native request whose pointer sits in the object's m_Ptr field.
 * InitWWW and the cached constructor create a request and store it through StoreRequest; the
 * instance calls fetch it with GetWWWOrThrow, which raises the disposed message once the field is
 * null. DestroyWWW empties the field and leaves the final release to the main thread. Calls that
 * hand out the downloaded content also ask RefuseCachedData, because a cached download may be read
 * only as an asset bundle. GetURL stands apart: it makes and releases a request of its own.
 */
#include "Runtime/bindings/objects/VeltoEngineWWW.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/WWW.h"
#include "Runtime/objects/streaming/WWWCached.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <atomic>

namespace
{
constexpr const char* kDisposedMessage = "WWW class has already been disposed.";
constexpr const char* kCachedDataMessage = "WWWCached data can only be accessed using the assetBundle property!";

/// The managed object's m_Ptr. The finalizer clears it on the collector's
/// thread, so every access is atomic.
std::atomic<WWW*>* RequestField(MonoObject* managed)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(managed), "m_Ptr");
    if (field == nullptr)
        return nullptr;
    static_assert(sizeof(std::atomic<WWW*>) == sizeof(void*), "m_Ptr is one pointer");
    // Mono counts a field's offset from the start of the object, header included, so it is added
    // to the object's address as it is.
    return reinterpret_cast<std::atomic<WWW*>*>(reinterpret_cast<char*>(managed) + mono_field_get_offset(field));
}

void StoreRequest(MonoObject* self, WWW* www)
{
    std::atomic<WWW*>* field = self != nullptr ? RequestField(self) : nullptr;
    if (field == nullptr)
    {
        // With no field to hold it, nothing could release the request later.
        if (www != nullptr)
            www->Release();
        return;
    }
    // A constructor runs once; a request already there would be lost otherwise.
    if (WWW* previous = field->exchange(www))
        previous->Release();
}

// A null result means the exception is already recorded, so callers return a neutral value and
// must not raise again.
WWW* GetWWWOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    WWW* www = GetScriptingWWW(self);
    if (www == nullptr)
        RaiseNullException(raise, "%s", kDisposedMessage);
    return www;
}

/// True (reported) when only the asset bundle of the download may be read.
bool RefuseCachedData(WWW& www)
{
    // The refusal is logged with ErrorString and not raised, so a script reading a cached download
    // gets null and no exception.
    if (www.GetKind() != WWW::kCachedDownload)
        return false;
    ErrorString(kCachedDataMessage);
    return true;
}

// Gives an empty array, not null, while the download is unfinished or when it ended without data.
// Taking the size only with a non-null pointer keeps the two arguments consistent.
MonoArray* DownloadedBytes(WWW& www)
{
    if (!www.IsDownloadDone())
        return CreateScriptingByteArray(nullptr, 0);
    const UInt8* data = www.GetData();
    return CreateScriptingByteArray(data, data != nullptr ? www.GetSize() : 0);
}

void WWW_DestroyWWW(ScriptingRaise&, MonoObject* self, MonoBoolean cancel)
{
    // The exchange hands the pointer to one caller only. If an explicit dispose and the finalizer
    // both get here, the second finds null and returns, so the request is released once.
    std::atomic<WWW*>* field = self != nullptr ? RequestField(self) : nullptr;
    WWW* www = field != nullptr ? field->exchange(nullptr) : nullptr;
    if (www == nullptr)
        return;
    // Cancelling must come before the queueing: once queued, the main thread may release the
    // request at any moment and www can no longer be used here.
    if (cancel)
        www->Cancel();
    // The finalizer runs on the runtime's own thread; the download and its
    // connection belong to the main thread.
    QueueReleaseOnMainThread([](void* state) { static_cast<WWW*>(state)->Release(); }, www);
}

void WWW_InitWWW(ScriptingRaise&, MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    const std::string urlText = ScriptingStringArgToStdString(url);
    WWW::RequestHeaders map;
    // For the three elements "A", "1", "B" the loop stores A=1 at i = 0 and stops at i = 2, as 3 <
    // 3 is false. The test adds to i instead of subtracting from count because count is unsigned
    // and 0 - 1 would wrap to a huge value. A repeated key keeps its last value.
    const std::uintptr_t count = GetScriptingArraySize(headers);
    // Pairs only: a trailing key without its value is left out.
    for (std::uintptr_t i = 0; i + 1 < count; i += 2)
    {
        const std::string key = ScriptingStringToStdString(
            reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(headers, i)));
        map[key] = ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(headers, i + 1)));
    }
    const UInt8* bytes = nullptr;
    // The length tells two cases apart that both have null bytes: -1 when the script passed no
    // post data, 0 when it passed an empty array. An empty array has no element 0 whose address
    // could be taken.
    int length = -1;
    if (postData != nullptr)
    {
        length = static_cast<int>(GetScriptingArraySizeUnchecked(postData));
        bytes = length > 0 ? &GetScriptingArrayElement<UInt8>(postData, 0) : nullptr;
    }
    StoreRequest(self, WWW::Create(urlText.c_str(), bytes, length, map));
}

void WWW_CachedConstructor(ScriptingRaise&, MonoObject* self, MonoString* url, int version, UInt32 crc)
{
    const std::string urlText = ScriptingStringArgToStdString(url);
    // The new request goes straight to StoreRequest, which owns it from here on.
    StoreRequest(self, new WWWCached(urlText.c_str(), version, crc));
}

MonoBoolean WWW_enforceWebSecurityRestrictions(ScriptingRaise&)
{
    return false;
}

MonoString* WWW_get_responseHeadersString(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? CreateScriptingStringFromStdString(www->GetResponseHeaders()) : nullptr;
}

MonoArray* WWW_get_bytes(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    if (www == nullptr || RefuseCachedData(*www))
        return nullptr;
    return DownloadedBytes(*www);
}

int WWW_get_size(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    // Stays 0 until the download is done, whereas get_bytesDownloaded reports the size reached so
    // far.
    return www != nullptr && www->IsDownloadDone() ? static_cast<int>(www->GetSize()) : 0;
}

MonoString* WWW_get_error(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    const char* error = www != nullptr ? www->GetError() : nullptr;
    // Managed null stands for "no error", so scripts can test the property against null.
    return error != nullptr ? CreateScriptingString(error) : nullptr;
}

MonoObject* WWW_GetAudioClip(ScriptingRaise& raise, MonoObject* self, MonoBoolean threeD, MonoBoolean stream, int audioType)
{
    // The audio module is looked for before the receiver is resolved, so without it even a
    // disposed object gives null and no exception.
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    WWW* www = GetWWWOrThrow(self, raise);
    if (www == nullptr || RefuseCachedData(*www))
        return nullptr;
    // An unfinished download is accepted here, while get_oggVorbis returns null until it is done.
    return ObjectToScriptingObject(audio->CreateAudioClipFromDownload(*www, threeD != 0, stream != 0, audioType));
}

MonoBoolean WWW_get_isDone(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr && www->IsDone();
}

MonoString* WWW_GetURL(ScriptingRaise&, MonoString* url)
{
    const std::string urlText = ScriptingStringArgToStdString(url);
    WWW* www = WWW::Create(urlText.c_str(), nullptr, -1, WWW::RequestHeaders());
    if (www == nullptr)
        return CreateScriptingString("");
    MonoString* text = nullptr;
    if (www->IsDownloadDone() && www->GetData() != nullptr)
        text = CreateScriptingStringWithLength(reinterpret_cast<const char*>(www->GetData()), www->GetSize());
    // The text is copied out before this release, because the data buffer belongs to the request.
    www->Release();
    return text != nullptr ? text : CreateScriptingString("");
}

float WWW_get_progress(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? www->GetProgress() : 0.0F;
}

float WWW_get_uploadProgress(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? www->GetUploadProgress() : 0.0F;
}

int WWW_get_bytesDownloaded(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? static_cast<int>(www->GetSize()) : 0;
}

void WWW_LoadVeltoWeb(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    if (www == nullptr || !www->IsDownloadDone())
        return;
    // Only a log entry is written; nothing is loaded, and before the download is done not even
    // that happens.
    LogString(FormatString("Requested loading velto web file %s. This will only be loaded in the web player.",
                           www->GetUrl().c_str()));
}

MonoObject* WWW_get_oggVorbis(ScriptingRaise& raise, MonoObject* self)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    WWW* www = GetWWWOrThrow(self, raise);
    if (www == nullptr || RefuseCachedData(*www) || !www->IsDownloadDone())
        return nullptr;
    return ObjectToScriptingObject(audio->CreateAudioClipFromMemory(*www));
}

MonoString* WWW_get_url(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? CreateScriptingStringFromStdString(www->GetUrl()) : nullptr;
}

MonoObject* WWW_get_assetBundle(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    // RefuseCachedData is left out here because the bundle is the one content a cached download
    // may give.
    return www != nullptr ? ObjectToScriptingObject(GetAssetBundleFromWWW(www)) : nullptr;
}

int WWW_get_threadPriority(ScriptingRaise& raise, MonoObject* self)
{
    WWW* www = GetWWWOrThrow(self, raise);
    return www != nullptr ? static_cast<int>(www->GetThreadPriority()) : 0;
}

void WWW_set_threadPriority(ScriptingRaise& raise, MonoObject* self, int priority)
{
    if (WWW* www = GetWWWOrThrow(self, raise))
        www->SetThreadPriority(static_cast<ThreadPriority>(priority));
}
} // namespace

// For callers that need the downloaded data. Null has two causes: a disposed object, with the
// exception recorded, or a cached download, with only an error logged.
WWW* GetScriptingWWWData(MonoObject* managed, ScriptingRaise& raise)
{
    WWW* www = GetWWWOrThrow(managed, raise);
    return www != nullptr && !RefuseCachedData(*www) ? www : nullptr;
}

// The lookup without an exception: a null object, a missing field and a disposed request all give
// null. No reference is added, so the pointer is good only while the managed object still holds
// the request.
WWW* GetScriptingWWW(MonoObject* managed)
{
    std::atomic<WWW*>* field = managed != nullptr ? RequestField(managed) : nullptr;
    return field != nullptr ? field->load() : nullptr;
}

void RegisterWWWInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.WWW::DestroyWWW", InternalCall<&WWW_DestroyWWW>());
    registrar("VeltoEngine.WWW::InitWWW", InternalCall<&WWW_InitWWW>());
    registrar("VeltoEngine.WWW::enforceWebSecurityRestrictions", InternalCall<&WWW_enforceWebSecurityRestrictions>());
    registrar("VeltoEngine.WWW::get_responseHeadersString", InternalCall<&WWW_get_responseHeadersString>());
    registrar("VeltoEngine.WWW::get_bytes", InternalCall<&WWW_get_bytes>());
    registrar("VeltoEngine.WWW::get_size", InternalCall<&WWW_get_size>());
    registrar("VeltoEngine.WWW::get_error", InternalCall<&WWW_get_error>());
    registrar("VeltoEngine.WWW::GetAudioClip", InternalCall<&WWW_GetAudioClip>());
    registrar("VeltoEngine.WWW::get_isDone", InternalCall<&WWW_get_isDone>());
    registrar("VeltoEngine.WWW::GetURL", InternalCall<&WWW_GetURL>());
    registrar("VeltoEngine.WWW::get_progress", InternalCall<&WWW_get_progress>());
    registrar("VeltoEngine.WWW::get_uploadProgress", InternalCall<&WWW_get_uploadProgress>());
    registrar("VeltoEngine.WWW::get_bytesDownloaded", InternalCall<&WWW_get_bytesDownloaded>());
    registrar("VeltoEngine.WWW::LoadVeltoWeb", InternalCall<&WWW_LoadVeltoWeb>());
    registrar("VeltoEngine.WWW::get_oggVorbis", InternalCall<&WWW_get_oggVorbis>());
    registrar("VeltoEngine.WWW::get_url", InternalCall<&WWW_get_url>());
    registrar("VeltoEngine.WWW::get_assetBundle", InternalCall<&WWW_get_assetBundle>());
    registrar("VeltoEngine.WWW::get_threadPriority", InternalCall<&WWW_get_threadPriority>());
    registrar("VeltoEngine.WWW::set_threadPriority", InternalCall<&WWW_set_threadPriority>());
    // The managed constructor bound directly is the one for cached downloads; ordinary requests
    // arrive through InitWWW.
    registrar("VeltoEngine.WWW::.ctor", InternalCall<&WWW_CachedConstructor>());
}
