/*
 * Serves scripts that open asset bundles and pull assets out of them. Calls on an existing bundle
 * first turn the managed wrapper into the native bundle, raising an exception and returning an
 * empty result when that fails; native results are wrapped again on the way out. Load and LoadAll
 * share one search that walks container entries and collects instance IDs, because loading can run
 * scripts that destroy assets or the bundle itself. The asynchronous calls instead return a
 * managed request that carries the native operation.
 */
#include "Runtime/bindings/objects/VeltoEngineAssetBundle.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/objects/ScriptingAssetLookup.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/AssetBundleAssetLoading.h"
#include "Runtime/objects/streaming/AssetBundleCreateRequest.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"

#include <vector>

namespace
{
/// The bundle, or the empty NullReferenceException of a dead wrapper.
AssetBundle* GetBundleOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    // The exception is only recorded in raise and control comes back here, so callers must still
    // test the result for null.
    return ScriptingObjectToObjectOrThrow<AssetBundle>(self, raise);
}

/// The matches of the container entries [first, last): an asset of the
/// class, then (also after that) a game object's first component of the
/// type, each after the entry's preload list was loaded. firstOnly stops at
/// the first match.
void FindBundleAssets(AssetBundle& bundle, AssetBundle::AssetMap::iterator first,
                      AssetBundle::AssetMap::iterator last, MonoClass* klass, MonoReflectionType* type,
                      bool firstOnly, std::vector<int>& matches, ScriptingRaise& raise)
{
    // The entries are copied: loading preload lists may load more objects,
    // and a script woken by a load must not change what is walked.
    std::vector<AssetInfo> entries;
    // Copies the half-open range, so an empty range gives no entries and leaves matches as it was.
    for (AssetBundle::AssetMap::iterator entry = first; entry != last; ++entry)
        entries.push_back(entry->second);
    // Read while the bundle is known to be alive; afterwards the ID can be looked up without
    // touching a bundle that may be gone.
    const int bundleID = bundle.GetInstanceID();
    for (const AssetInfo& entry : entries)
    {
        // Resolving can load the asset and so wake scripts. That is why the bundle is checked
        // next, before the asset, and before anything is called on the bundle.
        Object* asset = entry.asset.Resolve();
        // The same script may have unloaded the bundle itself.
        if (Object::FindObjectByInstanceID(bundleID) == nullptr)
            return;
        // An entry that resolves to nothing is passed over; it neither ends the search nor counts
        // as a match.
        if (asset == nullptr)
            continue;
        if (Object* match = MatchObjectOfClass(*asset, klass))
        {
            bundle.PreloadAsset(entry);
            matches.push_back(match->GetInstanceID());
            // With firstOnly the component search below is not reached for this entry, so an asset
            // that is itself of the class wins over its component.
            if (firstOnly)
                return;
        }
        // Looked up again: the preload may have woken a script that destroyed it.
        asset = Object::FindObjectByInstanceID(entry.asset.GetInstanceID());
        // Must come before the second PreloadAsset below, which is called on the bundle reference.
        if (Object::FindObjectByInstanceID(bundleID) == nullptr)
            return;
        if (asset == nullptr)
            continue;
        // Asked even when the asset itself has matched, so with firstOnly false one entry can add
        // two IDs: the asset's, then its component's.
        Object* component = MatchFirstComponentOfType(*asset, type, raise);
        // Matches found so far stay in the vector; both callers drop them when raise is set.
        if (raise.IsSet())
            return;
        if (component != nullptr)
        {
            bundle.PreloadAsset(entry);
            matches.push_back(component->GetInstanceID());
            if (firstOnly)
                return;
        }
    }
}

// Wraps an operation that opens a bundle. The managed request gets no extra fields, because the
// bundle is later asked of the operation itself.
MonoObject* CreateBundleRequest(AsyncOperation* operation)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* requestClass = manager != nullptr ? manager->GetCommonClasses().assetBundleCreateRequest : nullptr;
    return CreateScriptingRequest(operation, requestClass, {});
}

MonoObject* AssetBundle_CreateFromMemory(ScriptingRaise&, MonoArray* binary)
{
    // A null array gives a null request without an error or an exception, unlike an empty array,
    // which still gets a request.
    if (binary == nullptr)
        return nullptr;
    // The request copies the bytes before it returns.
    // No bytes at all count as an incomplete header, like too few.
    const size_t length = GetScriptingArraySizeUnchecked(binary);
    // An empty array has no element 0 whose address could be taken, so null is passed together
    // with length 0.
    const UInt8* bytes = length != 0 ? &GetScriptingArrayElement<UInt8>(binary, 0) : nullptr;
    return CreateBundleRequest(new AssetBundleCreateRequest(bytes, length));
}

// Opens the bundle before returning, so the script gets the bundle's wrapper itself and not a
// request to wait on.
MonoObject* AssetBundle_CreateFromMemoryImmediate(ScriptingRaise&, MonoArray* binary)
{
    if (binary == nullptr)
        return nullptr;
    const size_t length = GetScriptingArraySizeUnchecked(binary);
    // Handled here because the call below takes the address of element 0, which an empty array
    // lacks. The script sees an error in the log and a null bundle.
    if (length == 0)
    {
        ErrorString("Asset bundle is incomplete");
        return nullptr;
    }
    AssetBundle* bundle = AssetBundle::CreateFromMemoryImmediate(&GetScriptingArrayElement<UInt8>(binary, 0), length,
                                                                 true);
    return ObjectToScriptingObject(bundle);
}

/// A script opens bundle files where a file URL could read them: in the
/// application's bundle or its sandbox.
MonoObject* AssetBundle_CreateFromFile(ScriptingRaise&, MonoString* path)
{
    const std::string file = ScriptingStringToStdString(path);
    // Tested before the file is opened, on the same string that is then passed to the opening. A
    // refused path is logged and returns null; no exception is raised.
    if (!IsApplicationReadablePath(file))
    {
        ErrorString("AssetBundle.CreateFromFile: '" + file +
                    "' lies outside the application's bundle and sandbox; it is not opened");
        return nullptr;
    }
    return ObjectToScriptingObject(CreateAssetBundleFromFile(file));
}

MonoObject* AssetBundle_get_mainAsset(ScriptingRaise& raise, MonoObject* self)
{
    AssetBundle* bundle = GetBundleOrThrow(self, raise);
    return bundle != nullptr ? ObjectToScriptingObject(bundle->GetMainAsset()) : nullptr;
}

MonoBoolean AssetBundle_Contains(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    AssetBundle* bundle = GetBundleOrThrow(self, raise);
    return bundle != nullptr && bundle->Contains(ScriptingStringToStdString(name));
}

// Returns the first match for a name. A null type is checked by the argument test before the
// bundle is looked at, while a type unknown to the class cache quietly gives null.
MonoObject* AssetBundle_Load(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    if (!CheckNonNullScriptingArgument(type, raise))
        return nullptr;
    AssetBundle* bundle = GetBundleOrThrow(self, raise);
    MonoClass* klass = GetClassOfScriptingType(type);
    if (bundle == nullptr || klass == nullptr)
        return nullptr;
    // Lowercased before the lookup, so "Hero" and "hero" ask for the same range. The range can
    // cover several entries, which are tried in container order until one matches.
    const AssetBundle::Range range = bundle->FindRange(ToLower(ScriptingStringToStdString(name)));
    std::vector<int> matches;
    FindBundleAssets(*bundle, range.first, range.second, klass, type, true, matches, raise);
    // The match is kept as an ID and resolved only now, after the search has finished running
    // loads.
    return matches.empty() || raise.IsSet() ? nullptr
                                            : ObjectToScriptingObject(Object::FindObjectByInstanceID(matches.front()));
}

// Runs the shared search over the whole container without stopping at the first match.
MonoArray* AssetBundle_LoadAll(ScriptingRaise& raise, MonoObject* self, MonoReflectionType* type)
{
    if (!CheckNonNullScriptingArgument(type, raise))
        return nullptr;
    AssetBundle* bundle = GetBundleOrThrow(self, raise);
    if (bundle == nullptr)
        return nullptr;
    std::vector<int> matches;
    // A type the class cache does not know skips the search, so the script gets an empty array
    // here, where Load returns null.
    if (MonoClass* klass = GetClassOfScriptingType(type))
        FindBundleAssets(*bundle, bundle->m_Container.begin(), bundle->m_Container.end(), klass, type, false, matches,
                         raise);
    return raise.IsSet() ? nullptr : CreateScriptingObjectArray(matches);
}

// Starts loading one named asset in the background. The native operation is given only the bundle
// and the name; the requested type is kept in the managed request's m_Type field.
MonoObject* AssetBundle_LoadAsync(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    AssetBundle* bundle = GetBundleOrThrow(self, raise);
    if (bundle == nullptr)
        return nullptr;
    // The bundle's wrapper is pinned once made: made before the request.
    MonoObject* bundleWrapper = ObjectToScriptingObject(bundle);
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* requestClass = manager != nullptr ? manager->GetCommonClasses().assetBundleRequest : nullptr;
    // Created after the bundle check has passed, as its reference is handed on directly to
    // CreateScriptingRequest and no return lies between.
    PreloadLevelOperation* operation = LoadAssetBundleAssetAsync(*bundle, ScriptingStringToStdString(name));
    // The casts only change the static type: strings and reflection types are managed objects and
    // begin with the same object header.
    return CreateScriptingRequest(operation, requestClass,
                                  {{"m_AssetBundle", bundleWrapper},
                                   {"m_Path", reinterpret_cast<MonoObject*>(name)},
                                   {"m_Type", reinterpret_cast<MonoObject*>(type)}});
}

void AssetBundle_Unload(ScriptingRaise& raise, MonoObject* self, MonoBoolean unloadAllLoadedObjects)
{
    // Unloading goes through the player loop, and the bundle pointer is not used again afterwards.
    if (AssetBundle* bundle = GetBundleOrThrow(self, raise))
        GetPlayerLoop().UnloadAssetBundle(*bundle, unloadAllLoadedObjects != 0);
}
} // namespace

// Ties managed method names to the functions above. Each key is the full class name, two colons
// and the method name, so renaming a managed method means changing its string here too.
void RegisterAssetBundleInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AssetBundle::CreateFromMemory", InternalCall<&AssetBundle_CreateFromMemory>());
    registrar("VeltoEngine.AssetBundle::CreateFromMemoryImmediate",
              InternalCall<&AssetBundle_CreateFromMemoryImmediate>());
    registrar("VeltoEngine.AssetBundle::CreateFromFile", InternalCall<&AssetBundle_CreateFromFile>());
    registrar("VeltoEngine.AssetBundle::get_mainAsset", InternalCall<&AssetBundle_get_mainAsset>());
    registrar("VeltoEngine.AssetBundle::Contains", InternalCall<&AssetBundle_Contains>());
    registrar("VeltoEngine.AssetBundle::Load", InternalCall<&AssetBundle_Load>());
    registrar("VeltoEngine.AssetBundle::LoadAsync", InternalCall<&AssetBundle_LoadAsync>());
    registrar("VeltoEngine.AssetBundle::LoadAll", InternalCall<&AssetBundle_LoadAll>());
    registrar("VeltoEngine.AssetBundle::Unload", InternalCall<&AssetBundle_Unload>());
}
