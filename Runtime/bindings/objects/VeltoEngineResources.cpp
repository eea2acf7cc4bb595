/*
 * Finds, loads and unloads assets for the managed Resources class. Load and LoadAll lower the case
 * of the path, collect the instance IDs of fitting table entries, and only then let
 * MatchResourceEntry load them and pick an object of the wanted type. Built-in resources come from
 * a table of their own, looked up by class ID and name. LoadAsync and UnloadUnusedAssets start an
 * operation and return a managed object that stands for it. A pending exception ends a load before
 * its result is used.
 */
#include "Runtime/bindings/objects/VeltoEngineResources.h"

#include "Runtime/Mono/wrappers/FindObjectsOfType.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingDestroy.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/bindings/objects/ScriptingAssetLookup.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/LoadResourceAsync.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/UnloadUnusedAssetsOperation.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/player/resources/ResourceManager.h"

#include <vector>

namespace
{
/// The resource of one entry that matches the class, or its game object's
/// first component of the type; the entry's dependencies are loaded first.
Object* MatchResourceEntry(ResourceManager& resources, int instanceID, MonoClass* klass, MonoReflectionType* type,
                           ScriptingRaise& raise)
{
    // An ID that leads to no object gives null, and the callers go on to the next entry.
    Object* object = PPtr<Object>::Deref(instanceID);
    if (object == nullptr)
        return nullptr;
    resources.PreloadDependencies(instanceID);
    // The object itself wins over its components. Asking for GameObject returns a stored game
    // object directly, while asking for Transform fails this test and finds the Transform among
    // its components.
    if (Object* match = MatchObjectOfClass(*object, klass))
        return match;
    // This search can raise, so callers have to check the raise before they look at the returned
    // object.
    return MatchFirstComponentOfType(*object, type, raise);
}

/// An entry's path lies at or below the folder path (both lower case): the
/// prefix ends where a folder does.
bool IsPathAtOrBelow(const std::string& entryPath, const std::string& path)
{
    // An empty path stands for the root, so every entry is accepted.
    if (path.empty())
        return true;
    // Only the entry's prefix is lowered here; the path must already be lower case or nothing will
    // match. The length test first rules out entries too short to hold the path.
    if (entryPath.size() < path.size() || ToLower(entryPath.substr(0, path.size())) != path)
        return false;
    // For the path ui/icon, the entry ui/icon passes by equal length and ui/icon/a by the slash
    // that follows, while ui/icons is refused. For ui/ the path's own last slash marks the folder
    // end, so ui/a passes. The length comparison comes first, so the index is in range when it is
    // read.
    return entryPath.size() == path.size() || entryPath[path.size()] == '/' || path.back() == '/';
}

MonoArray* Resources_FindObjectsOfTypeAll(ScriptingRaise&, MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindAllObjects);
}

// A null type raises, but an unknown class, a missing resource manager or a path without a match
// just returns null.
MonoObject* Resources_Load(ScriptingRaise& raise, MonoString* path, MonoReflectionType* type)
{
    if (!CheckNonNullScriptingArgument(type, raise))
        return nullptr;
    MonoClass* klass = GetClassOfScriptingType(type);
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass == nullptr || resources == nullptr)
        return nullptr;
    const std::string lowerPath = ToLower(ScriptingStringToStdString(path));
    // Copied first: loading an entry may load more of the table's objects.
    std::vector<int> entries;
    // One path can have several entries, and the first that fits the type wins. With a texture and
    // a text both stored at ui/icon, asking for the text passes over the texture.
    const ResourceManager::Range range = resources->FindPathEntries(lowerPath);
    for (ResourceManager::Container::const_iterator entry = range.first; entry != range.second; ++entry)
        entries.push_back(entry->second.GetInstanceID());
    for (int instanceID : entries)
    {
        Object* match = MatchResourceEntry(*resources, instanceID, klass, type, raise);
        // Checked before the match, so an exception from the component search ends the loop and no
        // further entries are loaded.
        if (raise.IsSet())
            return nullptr;
        if (match != nullptr)
            return ObjectToScriptingObject(match);
    }
    return nullptr;
}

// Unlike Load, an unknown class or a missing resource manager gives an empty array here; null is
// returned only together with an exception.
MonoArray* Resources_LoadAll(ScriptingRaise& raise, MonoString* path, MonoReflectionType* type)
{
    if (!CheckNonNullScriptingArgument(type, raise))
        return nullptr;
    MonoClass* klass = GetClassOfScriptingType(type);
    ResourceManager* resources = GetResourceManagerPtr();
    std::vector<int> matches;
    if (klass != nullptr && resources != nullptr)
    {
        const std::string lowerPath = ToLower(ScriptingStringToStdString(path));
        // The IDs are gathered before anything is loaded, for the same reason as in Load: loading
        // may add to the table being walked.
        std::vector<int> entries;
        // The whole table is walked because the path names a folder as well as a single entry, so
        // a lookup of one key would miss what lies below it.
        const ResourceManager::Range all = resources->AllEntries();
        for (ResourceManager::Container::const_iterator entry = all.first; entry != all.second; ++entry)
        {
            if (IsPathAtOrBelow(entry->first, lowerPath))
                entries.push_back(entry->second.GetInstanceID());
        }
        for (int instanceID : entries)
        {
            Object* match = MatchResourceEntry(*resources, instanceID, klass, type, raise);
            if (raise.IsSet())
                return nullptr;
            // Each entry adds at most one object: a game object with three fitting components
            // contributes just the first. IDs are stored because the array is built from them.
            if (match != nullptr)
                matches.push_back(match->GetInstanceID());
        }
    }
    return CreateScriptingObjectArray(matches);
}

// The type is not given to the load operation; it is stored in the request next to the path. The
// path is passed with its case unchanged, while Load lowers it first.
MonoObject* Resources_LoadAsync(ScriptingRaise&, MonoString* path, MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* requestClass = manager != nullptr ? manager->GetCommonClasses().resourceRequest : nullptr;
    PreloadLevelOperation* operation = LoadResourceAsync(ScriptingStringToStdString(path));
    // The field names must match those of the managed request class, since the values are stored
    // by name.
    return CreateScriptingRequest(operation, requestClass,
                                  {{"m_Path", reinterpret_cast<MonoObject*>(path)},
                                   {"m_Type", reinterpret_cast<MonoObject*>(type)}});
}

/// Whether the built-in table lists a resource of that class and name at all.
bool IsListedBuiltinResource(int classID, const std::string& name)
{
    for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
    {
        // Class ID and name must both be equal. A resource listed under another class does not
        // count, even when the name is the same.
        if (resource.classID == classID && name == resource.name)
            return true;
    }
    return false;
}

// The type is checked before the path, so when both are bad the exception is about the type. An
// empty path raises too, while an unknown class only returns null.
MonoObject* Resources_GetBuiltinResource(ScriptingRaise& raise, MonoReflectionType* type, MonoString* path)
{
    if (!CheckNonNullScriptingArgument(type, raise))
        return nullptr;
    const std::string name = ScriptingStringToStdString(path);
    if (name.empty())
    {
        RaiseArgumentException(raise, "Invalid path");
        return nullptr;
    }
    MonoClass* klass = GetClassOfScriptingType(type);
    if (klass == nullptr)
        return nullptr;
    const int classID = GetClassIDForScriptingClass(klass);
    Object* resource = GetBuiltinResourceManager().FindResource(classID, name.c_str());
    // Either way the script gets null; the test below decides only whether a message is logged
    // here.
    if (resource == nullptr)
    {
        // An entry that fails to load is reported by the table itself.
        if (!IsListedBuiltinResource(classID, name))
            ErrorString("The resource " + name + " could not be loaded from the resource file!");
        return nullptr;
    }
    // The table is searched by native class ID, so the managed class of the wrapper is checked
    // against the requested one as well. A mismatch returns null without a message.
    MonoObject* wrapper = ObjectToScriptingObject(resource);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass) ? wrapper
                                                                                                     : nullptr;
}

// Returns null whatever the arguments, without logging or raising.
MonoObject* Resources_LoadAssetAtPath(ScriptingRaise&, MonoString*, MonoReflectionType*)
{
    return nullptr;
}

/// Game objects, the components on them, asset bundles and managers are
/// referenced by the engine itself: freeing one would leave those
/// references dangling. A script object (a behaviour without game object)
/// is an asset like any other.
bool CanUnloadAsAsset(Object& object)
{
    if (object.IsDerivedFromClassID(ClassID(GameObject)) || object.IsDerivedFromClassID(ClassID(AssetBundle)) ||
        object.IsDerivedFromClassID(ClassID(GameManager)))
        return false;
    // The class test makes the cast to Component valid, so it has to come before the game object
    // is read.
    if (object.IsDerivedFromClassID(ClassID(Component)))
        return static_cast<Component&>(object).GetGameObjectPtr() == nullptr;
    return true;
}

void Resources_UnloadAsset(ScriptingRaise&, MonoObject* assetToUnload)
{
    // Asking for the base class Object accepts every kind of engine object; a null or destroyed
    // wrapper gives null and the call ends quietly.
    Object* object = ScriptingObjectToObjectOfClass(assetToUnload, ClassID(Object));
    if (object == nullptr)
        return;
    // Refused objects are reported with their own ID as context and left untouched.
    if (!CanUnloadAsAsset(*object))
    {
        ErrorStringObject("UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                          "Components or AssetBundles",
                          object->GetInstanceID());
        return;
    }
    // The pointer must not be used after this call, as the object may be gone.
    UnloadAssetObject(object);
}

// Returns as soon as the operation is created; the script follows its progress through the
// returned object.
MonoObject* Resources_UnloadUnusedAssets(ScriptingRaise&)
{
    return CreateScriptingAsyncOperation(UnloadUnusedAssetsOperation::Create());
}
} // namespace

// Every handler here takes a ScriptingRaise first, even those that ignore it, so all of them go
// through InternalCall.
void RegisterResourcesInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Resources::FindObjectsOfTypeAll", InternalCall<&Resources_FindObjectsOfTypeAll>());
    registrar("VeltoEngine.Resources::Load", InternalCall<&Resources_Load>());
    registrar("VeltoEngine.Resources::LoadAsync", InternalCall<&Resources_LoadAsync>());
    registrar("VeltoEngine.Resources::LoadAll", InternalCall<&Resources_LoadAll>());
    registrar("VeltoEngine.Resources::GetBuiltinResource", InternalCall<&Resources_GetBuiltinResource>());
    registrar("VeltoEngine.Resources::LoadAssetAtPath", InternalCall<&Resources_LoadAssetAtPath>());
    registrar("VeltoEngine.Resources::UnloadAsset", InternalCall<&Resources_UnloadAsset>());
    registrar("VeltoEngine.Resources::UnloadUnusedAssets", InternalCall<&Resources_UnloadUnusedAssets>());
}
