/*
 * Wraps the Mono embedding API for questions about classes, fields, methods and attributes, and
 * for creating and constructing managed objects. Most functions keep no state and pass one query
 * to the runtime, turning a missing signature or class into null, false or -1. Object creation is
 * split in two: NewScriptingObject only allocates, and InvokeDefaultConstructor runs the
 * constructor afterwards. GetOrCreateFieldObject joins both steps to fill an empty reference
 * field.
 */
#include "Runtime/Mono/runtime/ScriptingUtility.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

MonoClass* GetScriptingObjectClass(MonoObject* object)
{
    return object != nullptr ? mono_object_get_class(object) : nullptr;
}

const char* GetScriptingClassName(MonoClass* klass)
{
    return mono_class_get_name(klass);
}

const char* GetScriptingClassNamespace(MonoClass* klass)
{
    return mono_class_get_namespace(klass);
}

const char* GetScriptingClassImageName(MonoClass* klass)
{
    return mono_image_get_name(mono_class_get_image(klass));
}

std::string GetScriptingClassFullName(MonoClass* klass)
{
    const char* nameSpace = mono_class_get_namespace(klass);
    std::string name = mono_class_get_name(klass);
    // The global namespace gets no leading dot: "Game" and "Player" give "Game.Player", while an
    // empty namespace gives just "Player".
    if (nameSpace == nullptr || *nameSpace == 0)
        return name;
    return std::string(nameSpace) + "." + name;
}

bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* base)
{
    if (klass == nullptr || base == nullptr)
        return false;
    // The last argument makes the runtime check interfaces too, so base may be an interface that
    // klass implements.
    return klass == base || mono_class_is_subclass_of(klass, base, true);
}

MonoClass* GetScriptingClassParent(MonoClass* klass)
{
    return mono_class_get_parent(klass);
}

bool IsEnumScriptingClass(MonoClass* klass)
{
    return mono_class_is_enum(klass);
}

MonoReflectionType* GetScriptingTypeObject(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    // Type objects belong to a domain, so the result is the one of the domain current on the
    // calling thread.
    return mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
}

MonoClass* GetClassOfRuntimeType(MonoReflectionType* type)
{
    if (type == nullptr)
        return nullptr;
    return mono_class_from_mono_type(mono_reflection_type_get_type(type));
}

MonoClass* GetFieldClass(MonoClassField* field)
{
    return mono_class_from_mono_type(mono_field_get_type(field));
}

int GetValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (field == nullptr)
        return -1;
    const int offset = static_cast<int>(mono_field_get_offset(field));
    // The runtime counts offsets from the start of a boxed object. With a 16-byte header, a value
    // type's field at runtime offset 20 lies at byte 4 of the raw value; for a reference type 20
    // is returned unchanged.
    return mono_class_is_valuetype(klass) ? offset - static_cast<int>(sizeof(MonoObject)) : offset;
}

bool IsGenericListClass(MonoClass* klass)
{
    // The image comparison excludes a class of the same name declared in another assembly.
    return klass != nullptr && std::strcmp(mono_class_get_name(klass), "List`1") == 0 &&
           mono_class_get_image(klass) == mono_get_corlib();
}

MonoClassField* GetGenericListItemsField(MonoClass* klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    void* iterator = nullptr;
    // Each call advances the iterator by one field. This one steps over the first, and the call
    // below returns the second, so the result depends on the field order of the core library's
    // list.
    if (mono_class_get_fields(klass, &iterator) == nullptr)
        return nullptr;
    return mono_class_get_fields(klass, &iterator);
}

bool IsPublicFieldFlags(unsigned int flags)
{
    // Access is a number in the low bits, not a single flag, so it is compared for equality. A
    // public static field has 0x16: masked with 0xF that leaves 6, the public value.
    return (flags & 0xF) == MONO_FIELD_ATTR_PUBLIC;
}

namespace
{
// Takes ownership of the attribute info: callers hand over what the runtime returned and must not
// use it afterwards.
bool AttributesContain(MonoCustomAttrInfo* attributes, MonoClass* attributeClass)
{
    if (attributes == nullptr)
        return false;
    // A null attributeClass is tested here and not by an early return, so that the info below is
    // still freed.
    const bool found = attributeClass != nullptr && mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return found;
}
} // namespace

bool ClassHasAttribute(MonoClass* klass, MonoClass* attributeClass)
{
    return AttributesContain(mono_custom_attrs_from_class(klass), attributeClass);
}

bool FieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attributeClass)
{
    return AttributesContain(mono_custom_attrs_from_field(klass, field), attributeClass);
}

bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass)
{
    return AttributesContain(mono_custom_attrs_from_method(method), attributeClass);
}

bool ScriptingObjectIsTrueBoolean(MonoObject* object)
{
    // The class must match exactly before the object is unboxed, because unboxing is only
    // meaningful for a boxed value; any other object counts as false.
    if (object == nullptr || mono_object_get_class(object) != mono_get_boolean_class())
        return false;
    return *static_cast<mono_bool*>(mono_object_unbox(object)) != 0;
}

MonoObject* NewScriptingObject(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    return mono_object_new(mono_domain_get(), klass);
}

const char* GetScriptingMethodName(MonoMethod* method)
{
    return mono_method_get_name(method);
}

int GetScriptingMethodParameterCount(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr ? static_cast<int>(mono_signature_get_param_count(signature)) : -1;
}

bool IsInstanceMethod(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr && mono_signature_is_instance(signature);
}

MonoClass* GetScriptingMethodReturnClass(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return nullptr;
    MonoType* type = mono_signature_get_return_type(signature);
    // Void has a type of its own in the runtime, so it is singled out here; otherwise callers
    // would receive System.Void as a class.
    if (type == nullptr || mono_type_get_type(type) == MONO_TYPE_VOID)
        return nullptr;
    return mono_class_from_mono_type(type);
}

MonoClass* GetScriptingMethodFirstParameterClass(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr || mono_signature_get_param_count(signature) == 0)
        return nullptr;
    void* iterator = nullptr;
    // With a fresh iterator the first call yields the first parameter, and the count test above
    // guarantees that there is one.
    MonoClass* klass = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
    if (MonoManager* manager = GetMonoManagerPtr())
        return manager->GetClassCache().GetScriptingClassFromRuntimeClass(klass);
    return klass;
}

void InvokeDefaultConstructor(MonoObject* object, MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    MonoMethod* constructor = nullptr;
    void* iterator = nullptr;
    // The iterator covers the methods this class declares itself, so a constructor found here is
    // not one of a base class.
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            // A method whose signature fails to load is logged and skipped, so it does not stop a
            // usable constructor further on from being found.
            ErrorString(FormatString("Error looking up signature for method %s.%s", mono_class_get_name(klass),
                                     mono_method_get_name(method)));
            continue;
        }
        // The name alone is not enough, since all instance constructors are called ".ctor"; the
        // parameter count picks out the default one.
        if (std::strcmp(mono_method_get_name(method), ".ctor") == 0 &&
            mono_signature_get_param_count(signature) == 0)
        {
            constructor = method;
            break;
        }
    }
    if (constructor == nullptr)
        return;
    // Checked only once there is something to run, so a class without a default constructor causes
    // no thread error.
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return;
    }
    MonoObject* exception = nullptr;
    mono_runtime_invoke(constructor, object, nullptr, exceptionOut != nullptr ? exceptionOut : &exception);
    // Without a slot the runtime would end the process on the exception.
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void InvokeDefaultConstructorLogged(MonoObject* object)
{
    MonoObject* exception = nullptr;
    InvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

MonoObject* GetOrCreateFieldObject(MonoClassField* field, const ScriptingFieldContext& context, bool store)
{
    // Must precede the slot arithmetic, which would otherwise build an address from null.
    if (context.data == nullptr)
        return nullptr;
    // Raw value-type data starts where an object's fields would, after the header.
    const int offset = static_cast<int>(mono_field_get_offset(field)) -
                       (context.isManagedObject ? 0 : static_cast<int>(sizeof(MonoObject)));
    // For a field at runtime offset 24 and a 16-byte header, the slot is data + 24 in a managed
    // object and data + 8 in raw value data.
    MonoObject** slot = reinterpret_cast<MonoObject**>(static_cast<char*>(context.data) + offset);
    if (*slot != nullptr)
        return *slot;
    MonoObject* created = NewScriptingObject(GetFieldClass(field));
    if (created == nullptr)
        return nullptr;
    // Runs before the store, so the field does not refer to the object while its constructor is
    // running. An exception is only logged, and the object is still stored and returned.
    InvokeDefaultConstructorLogged(created);
    // Without store the field stays empty, so another call on it creates another object.
    if (store)
    {
        // The collector has to learn of references written into managed memory, so neither case
        // assigns through the slot directly. The object case passes the owner and field; raw data
        // has no object header and passes the slot address.
        if (context.isManagedObject)
            StoreScriptingReferenceInField(static_cast<MonoObject*>(context.data), field, created);
        else
            StoreScriptingReference(slot, created);
    }
    return created;
}

std::string FormatUnsupportedEnumMessage(MonoClassField* field)
{
    char* typeName = mono_type_get_name(mono_field_get_type(field));
    std::string message = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                                       typeName != nullptr ? typeName : "", mono_field_get_name(field),
                                       mono_class_get_name(mono_field_get_parent(field)));
    // The type name is allocated by the runtime for the caller, so it is released here, after the
    // message has copied it.
    mono_free(typeName);
    return message;
}

void CollectManagedGarbageAndFinalize(bool youngOnly)
{
    if (mono_domain_get() == nullptr)
        return;
    MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
    MonoMethod* wait = gc != nullptr ? mono_class_get_method_from_name(gc, "WaitForPendingFinalizers", 0) : nullptr;
    // Generation 0 is the youngest, and the highest generation covers the whole heap. The
    // collection must come before the wait, because it is what queues the finalizers.
    mono_gc_collect(youngOnly ? 0 : mono_gc_max_generation());
    // If the wait method cannot be found, the collection has still happened, but finalizers may be
    // running after the return.
    if (wait == nullptr)
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(wait, nullptr, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, nullptr);
}
