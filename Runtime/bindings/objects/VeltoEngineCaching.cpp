/*
 * Exposes the download cache to scripts. Nearly all calls convert their arguments and forward to
 * the one caching manager, which holds the settings and answers queries about a URL and version.
 * The exception parameter is left unused throughout, so trouble shows up as a return value or a
 * log entry. The cache index is the involved case: it is built as a managed array of value-type
 * records, written field by field at offsets asked from the runtime.
 */
#include "Runtime/bindings/objects/VeltoEngineCaching.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/CacheIndex.h"
#include "Runtime/objects/streaming/CachingManager.h"

#include <cstring>

namespace
{
MonoBoolean Caching_CleanCache(ScriptingRaise&)
{
    return GetCachingManager().CleanCache();
}

MonoBoolean Caching_CleanNamedCache(ScriptingRaise&, MonoString* name)
{
    // Works on a cache folder by name and does not go through the caching manager, unlike
    // CleanCache.
    return RemoveCacheFolder(ScriptingStringArgToStdString(name));
}

MonoBoolean Caching_DeleteFromCache(ScriptingRaise&, MonoString*)
{
    return false;
}

int Caching_GetVersionFromCache(ScriptingRaise&, MonoString*)
{
    return -1;
}

// A download is identified by its URL and version together, so the same URL with another version
// is a separate query. MarkAsUsed and the backup flag calls take the same pair.
MonoBoolean Caching_IsVersionCached(ScriptingRaise&, MonoString* url, int version)
{
    return GetCachingManager().IsVersionCached(ScriptingStringArgToStdString(url), version);
}

MonoBoolean Caching_MarkAsUsed(ScriptingRaise&, MonoString* url, int version)
{
    return GetCachingManager().MarkAsUsed(ScriptingStringArgToStdString(url), version);
}

/// Where a field of the value type sits in one element of its array.
int ElementFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    // Field offsets of a value type count the object header of its box.
    return field != nullptr ? mono_field_get_offset(field) - static_cast<int>(sizeof(MonoObject)) : -1;
}

// Builds one record per cache, in the order of the cache index. The class and its field offsets
// are settled first, then the array is made and each element is filled in place.
MonoArray* Caching_get_index(ScriptingRaise&)
{
    const CacheIndexList& caches = GetCacheIndex();
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().cacheIndex : nullptr;
    // The offsets are the same for all elements, so they are looked up once before the loop. A
    // missing class leaves all three at -1 and ends in the same error as a missing field.
    const int nameOffset = klass != nullptr ? ElementFieldOffset(klass, "name") : -1;
    const int bytesOffset = klass != nullptr ? ElementFieldOffset(klass, "bytesUsed") : -1;
    const int expiresOffset = klass != nullptr ? ElementFieldOffset(klass, "expires") : -1;
    // Only negative values mean failure, since the first field of a record properly sits at offset
    // 0. Failure returns null, whereas an index without caches returns an array of length 0.
    if (nameOffset < 0 || bytesOffset < 0 || expiresOffset < 0)
    {
        ErrorString("Caching: the managed CacheIndex record is missing or lacks a field; no index is given");
        return nullptr;
    }
    // Pinned: every name made below may move unpinned objects.
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(klass, caches.size())),
                                ScriptingObjectHandle::kPinned);
    // Records lie inline, one after another, so the step between elements is the size of the value
    // itself and not that of a reference.
    const int elementSize = mono_class_value_size(klass, nullptr);
    for (size_t i = 0; i < caches.size(); ++i)
    {
        DownloadCache& cache = *caches[i];
        // Only the array is pinned, not this string, so the string is stored into its element
        // straight after it is made and before the next name is created.
        MonoString* name = CreateScriptingStringFromStdString(cache.GetName());
        char* element = static_cast<char*>(
            GetScriptingArrayElementAddress(reinterpret_cast<MonoArray*>(array.Get()), i, elementSize));
        // A reference is written through the runtime's helper so that the garbage collector learns
        // of it; the two plain numbers below need no such care and are copied as bytes.
        StoreScriptingReference(element + nameOffset, reinterpret_cast<MonoObject*>(name));
        // Only the low 32 bits are kept. A total of 1048576 is stored unchanged, while 3221225472
        // becomes -1073741824.
        const int32_t bytesUsed = static_cast<int32_t>(static_cast<uint32_t>(cache.GetBytesUsed()));
        const int32_t expires = cache.GetExpirationTime();
        // Copied bytewise because the target is a raw address computed from an offset, not a typed
        // C++ object. Each copy writes exactly four bytes, which is the width the managed field
        // must have.
        std::memcpy(element + bytesOffset, &bytesUsed, sizeof(bytesUsed));
        std::memcpy(element + expiresOffset, &expires, sizeof(expires));
    }
    return reinterpret_cast<MonoArray*>(array.Get());
}

SInt64 Caching_get_spaceFree(ScriptingRaise&)
{
    return GetCachingManager().GetSpaceFree();
}

SInt64 Caching_get_maximumAvailableDiskSpace(ScriptingRaise&)
{
    return GetCachingManager().GetMaximumAvailableDiskSpace();
}

void Caching_set_maximumAvailableDiskSpace(ScriptingRaise&, SInt64 bytes)
{
    GetCachingManager().SetMaximumAvailableDiskSpace(bytes);
}

SInt64 Caching_get_spaceOccupied(ScriptingRaise&)
{
    // Cast to the signed 64-bit type that the managed property returns.
    return static_cast<SInt64>(GetCachingManager().GetSpaceUsed());
}

int Caching_get_expirationDelay(ScriptingRaise&)
{
    return GetCachingManager().GetExpirationDelay();
}

void Caching_set_expirationDelay(ScriptingRaise&, int seconds)
{
    GetCachingManager().SetExpirationDelay(seconds);
}

MonoBoolean Caching_get_enabled(ScriptingRaise&)
{
    return GetCachingManager().GetEnabled();
}

void Caching_set_enabled(ScriptingRaise&, MonoBoolean enabled)
{
    // Compared with zero so that any nonzero managed boolean turns the cache on.
    GetCachingManager().SetEnabled(enabled != 0);
}

MonoBoolean Caching_get_ready(ScriptingRaise&)
{
    return GetCachingManager().IsReady();
}

void Caching_SetNoBackupFlag(ScriptingRaise&, MonoString* url, int version)
{
    GetCachingManager().SetNoBackupFlag(ScriptingStringArgToStdString(url), version);
}

void Caching_ResetNoBackupFlag(ScriptingRaise&, MonoString* url, int version)
{
    GetCachingManager().ResetNoBackupFlag(ScriptingStringArgToStdString(url), version);
}
} // namespace

// Registers the calls under their managed names. Several names may share one function, so a change
// to a shared function shows under each of them.
void RegisterCachingInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Caching::CleanCache", InternalCall<&Caching_CleanCache>());
    registrar("VeltoEngine.Caching::CleanNamedCache", InternalCall<&Caching_CleanNamedCache>());
    registrar("VeltoEngine.Caching::DeleteFromCache", InternalCall<&Caching_DeleteFromCache>());
    registrar("VeltoEngine.Caching::GetVersionFromCache", InternalCall<&Caching_GetVersionFromCache>());
    registrar("VeltoEngine.Caching::IsVersionCached", InternalCall<&Caching_IsVersionCached>());
    registrar("VeltoEngine.Caching::MarkAsUsed", InternalCall<&Caching_MarkAsUsed>());
    registrar("VeltoEngine.Caching::get_index", InternalCall<&Caching_get_index>());
    registrar("VeltoEngine.Caching::get_spaceFree", InternalCall<&Caching_get_spaceFree>());
    registrar("VeltoEngine.Caching::get_maximumAvailableDiskSpace", InternalCall<&Caching_get_maximumAvailableDiskSpace>());
    registrar("VeltoEngine.Caching::set_maximumAvailableDiskSpace", InternalCall<&Caching_set_maximumAvailableDiskSpace>());
    registrar("VeltoEngine.Caching::get_spaceOccupied", InternalCall<&Caching_get_spaceOccupied>());
    // Same function as get_spaceFree, so both properties report the same figure.
    registrar("VeltoEngine.Caching::get_spaceAvailable", InternalCall<&Caching_get_spaceFree>());
    // Same function as get_spaceOccupied, so the two cannot differ in how they are computed.
    registrar("VeltoEngine.Caching::get_spaceUsed", InternalCall<&Caching_get_spaceOccupied>());
    registrar("VeltoEngine.Caching::get_expirationDelay", InternalCall<&Caching_get_expirationDelay>());
    registrar("VeltoEngine.Caching::set_expirationDelay", InternalCall<&Caching_set_expirationDelay>());
    registrar("VeltoEngine.Caching::get_enabled", InternalCall<&Caching_get_enabled>());
    registrar("VeltoEngine.Caching::set_enabled", InternalCall<&Caching_set_enabled>());
    registrar("VeltoEngine.Caching::get_ready", InternalCall<&Caching_get_ready>());
    registrar("VeltoEngine.Caching::SetNoBackupFlag", InternalCall<&Caching_SetNoBackupFlag>());
    registrar("VeltoEngine.Caching::ResetNoBackupFlag", InternalCall<&Caching_ResetNoBackupFlag>());
}
