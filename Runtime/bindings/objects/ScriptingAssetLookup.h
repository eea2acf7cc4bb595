#pragma once
// What the Resources and AssetBundle internal calls share: the test of a
// loaded object against a requested managed type, the array of matches
// handed back to scripts, and the request objects (ResourceRequest,
// AssetBundleRequest) that carry an engine operation with the arguments of
// the call.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"

#include <initializer_list>
#include <vector>

class AsyncOperation;
class Object;

/// The managed class a System.Type stands for; null for null or a type the
/// class cache does not know.
MonoClass* GetClassOfScriptingType(MonoReflectionType* type);

/// The object when its wrapper is of the class (or derives from or
/// implements it); null otherwise, also for an object without wrapper.
Object* MatchObjectOfClass(Object& object, MonoClass* klass);
/// For a game object, its first component of the type; null otherwise.
Object* MatchFirstComponentOfType(Object& object, MonoReflectionType* type, ScriptingRaise& raise);

/// A managed array of VeltoEngine.Object holding the wrappers of the
/// objects of the instance IDs, in order; an object that went away meanwhile
/// (a load woke a script that destroyed it) leaves its element null. The
/// wrappers are made first and are pinned, so the array is filled without
/// anything moving.
MonoArray* CreateScriptingObjectArray(const std::vector<int>& instanceIDs);

/// A reference field of a request object and the value the engine puts there.
struct ScriptingRequestField
{
    const char* name;
    MonoObject* value;
};

/// A new managed request of the class holding the operation (its reference
/// passes to the managed object, or is released when the object cannot be
/// made), with the fields set. The values must stay put while it is made:
/// arguments of the running internal call, or pinned wrappers.
MonoObject* CreateScriptingRequest(AsyncOperation* operation, MonoClass* klass,
                                   std::initializer_list<ScriptingRequestField> fields);
