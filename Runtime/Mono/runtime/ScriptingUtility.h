#pragma once
// Queries of managed classes, objects, methods and fields, and object
// creation, as the bridge and the internal calls use them. Methods are the
// runtime's (a method record's `method`).

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>

/// The null managed reference.
inline MonoObject* ScriptingNullObject()
{
    return nullptr;
}

MonoClass* GetScriptingObjectClass(MonoObject* object);
const char* GetScriptingClassName(MonoClass* klass);
const char* GetScriptingClassNamespace(MonoClass* klass);
/// The name of the image (assembly) the class comes from.
const char* GetScriptingClassImageName(MonoClass* klass);
/// "Namespace.Name", or the name alone in the empty namespace.
std::string GetScriptingClassFullName(MonoClass* klass);
/// klass is base, derives from it or implements it. False when either is null.
bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* base);
/// Null for a class without base.
MonoClass* GetScriptingClassParent(MonoClass* klass);
bool IsEnumScriptingClass(MonoClass* klass);
/// The managed System.Type of a class; null for null.
MonoReflectionType* GetScriptingTypeObject(MonoClass* klass);
/// The class a System.Type names; null for null.
MonoClass* GetClassOfRuntimeType(MonoReflectionType* type);
MonoClass* GetFieldClass(MonoClassField* field);
/// The offset of the named field inside a value of the class: in a value
/// type's raw data (the runtime counts the object header in), else in the
/// object; -1 when the class has no such field.
int GetValueFieldOffset(MonoClass* klass, const char* name);

/// The core library's generic List`1 (or an instance of it).
bool IsGenericListClass(MonoClass* klass);
/// The second field of a generic list in the runtime's order (its items);
/// null for any other class.
MonoClassField* GetGenericListItemsField(MonoClass* klass);
/// The low four bits of a field's flags say public.
bool IsPublicFieldFlags(unsigned int flags);

/// The runtime's custom attributes of the class, field or method contain one
/// of attributeClass. False when there are none.
bool ClassHasAttribute(MonoClass* klass, MonoClass* attributeClass);
bool FieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass);
bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass);

/// A boxed value's bytes, which follow the object header: what
/// mono_object_unbox returns, without the runtime's call and its change of
/// the thread's collector state (a script call's arguments unbox several).
inline void* GetScriptingUnboxedValue(MonoObject* boxed)
{
    return reinterpret_cast<char*>(boxed) + sizeof(MonoObject);
}
/// A boxed System.Boolean whose value is true; false for null.
bool ScriptingObjectIsTrueBoolean(MonoObject* object);
/// A new object of the class in the current domain; no constructor runs.
/// Null for a null class.
MonoObject* NewScriptingObject(MonoClass* klass);

const char* GetScriptingMethodName(MonoMethod* method);
/// The parameter count; -1 when the signature cannot be loaded.
int GetScriptingMethodParameterCount(MonoMethod* method);
bool IsInstanceMethod(MonoMethod* method);
/// The class of the declared return type; null for void or no signature.
MonoClass* GetScriptingMethodReturnClass(MonoMethod* method);
/// The class of the first parameter, through the scripting manager's class
/// cache when it exists; null without parameters.
MonoClass* GetScriptingMethodFirstParameterClass(MonoMethod* method);

/// Runs the parameterless constructor that the object's own class declares
/// (base classes are not searched); nothing when it declares none. The
/// exception it throws goes to exceptionOut (cleared first).
void InvokeDefaultConstructor(MonoObject* object, MonoObject** exceptionOut);

/// The same for a non-null object; an exception is logged (no context, no prefix).
void InvokeDefaultConstructorLogged(MonoObject* object);

/// Where a field's value lives: in a managed object, or in raw value-type
/// data (a value without its object header) that lies in managed memory.
struct ScriptingFieldContext
{
    bool isManagedObject = false;
    void* data = nullptr;
};
/// The object a reference-typed field holds; when it holds none, a new
/// object of the field's class with its parameterless constructor run,
/// stored into the field when store is set. Null for a context without data.
MonoObject* GetOrCreateFieldObject(MonoClassField* field, const ScriptingFieldContext& context, bool store);

/// "Unsupported enum type '%s' used for field '%s' in class '%s'".
std::string FormatUnsupportedEnumMessage(MonoClassField* field);

/// A full managed collection that then waits for the finalizers it queued,
/// so native records that only a finalizer frees are back when it returns;
/// youngOnly collects the young generation alone (what was made since the
/// last collection), in a fraction of the time. Does nothing without a
/// runtime domain. Main thread.
void CollectManagedGarbageAndFinalize(bool youngOnly = false);
