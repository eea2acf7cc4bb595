#include "Runtime/Mono/invocation/ScriptingMethodThunk.h"

#include <mono/metadata/blob.h>
#include <mono/metadata/row-indexes.h>

#include <atomic>
#include <cstdint>

namespace
{
/// The kind of a parameter or result; none for void and for every type
/// without a thunk shape.
ScriptingThunkValue ThunkValueOf(MonoType* type)
{
    if (type == nullptr || mono_type_is_byref(type))
        return kThunkValueNone;
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_I4:
        return kThunkValueInt;
    case MONO_TYPE_R4:
        return kThunkValueFloat;
    case MONO_TYPE_BOOLEAN:
        return kThunkValueBoolean;
    case MONO_TYPE_CLASS:
    case MONO_TYPE_STRING:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
        return kThunkValueReference;
    default:
        return kThunkValueNone;
    }
}

/// True when the metadata gives the owner (a coded TypeOrMethodDef index)
/// generic parameters; the table is sorted by owner.
bool OwnsGenericParameters(MonoImage* image, std::uint32_t owner)
{
    const MonoTableInfo* table = image != nullptr ? mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM) : nullptr;
    int low = 0;
    int high = table != nullptr ? mono_table_info_get_rows(table) : 0;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        const std::uint32_t found = mono_metadata_decode_row_col(table, middle, MONO_GENERICPARAM_OWNER);
        if (found == owner)
            return true;
        if (found < owner)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

/// A generic method, or a method of a generic class (open or closed): the
/// runtime makes no thunk for an open one and refuses it by stopping the
/// process, so none of them gets one.
bool IsGenericMethodOrClass(MonoMethod* method, MonoClass* klass)
{
    constexpr std::uint32_t kRowMask = 0x00ffffff;
    MonoImage* image = mono_class_get_image(klass);
    const std::uint32_t methodRow = mono_method_get_token(method) & kRowMask;
    const std::uint32_t classRow = mono_class_get_type_token(klass) & kRowMask;
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    return OwnsGenericParameters(image, (methodRow << MONO_TYPEORMETHOD_BITS) | MONO_TYPEORMETHOD_METHOD) ||
           OwnsGenericParameters(image, (classRow << MONO_TYPEORMETHOD_BITS) | MONO_TYPEORMETHOD_TYPE);
}

/// Nothing or a reference: a primitive result would have to be boxed here,
/// which from native code costs more than the whole invoke, whose wrapper
/// boxes in managed code.
bool ResultTypeFits(MonoType* type)
{
    return type != nullptr &&
           (mono_type_get_type(type) == MONO_TYPE_VOID || ThunkValueOf(type) == kThunkValueReference);
}

template <class Result, class... Parameters>
Result Call(void* thunk, MonoObject* object, MonoObject** exceptionOut, Parameters... parameters)
{
    using Thunk = Result (*)(MonoObject*, Parameters..., MonoException**);
    return reinterpret_cast<Thunk>(thunk)(object, parameters..., reinterpret_cast<MonoException**>(exceptionOut));
}

template <class... Parameters>
MonoObject* CallWithResult(const ScriptingMethod& record, MonoObject* object, MonoObject** exceptionOut,
                           Parameters... parameters)
{
    void* thunk = GetScriptingMethodThunk(record);
    if (record.thunkResult == kThunkValueReference)
    {
        MonoObject* result = Call<MonoObject*>(thunk, object, exceptionOut, parameters...);
        return *exceptionOut != nullptr ? nullptr : result;
    }
    Call<void>(thunk, object, exceptionOut, parameters...);
    return nullptr;
}
} // namespace

void ResolveScriptingMethodThunk(ScriptingMethod& record, MonoMethodSignature* signature)
{
    record.thunkShape = false;
    record.directThunk = nullptr;
    record.thunkParameter = kThunkValueNone;
    record.thunkResult = kThunkValueNone;
    if (record.method == nullptr || signature == nullptr || !record.isInstance || record.parameterCount > 1)
        return;
    MonoClass* klass = mono_method_get_class(record.method);
    std::uint32_t implementationFlags = 0;
    const std::uint32_t flags = mono_method_get_flags(record.method, &implementationFlags);
    // A value type's `this` is a pointer into the box; an abstract method has
    // no code; native methods go through the invoke.
    if (klass == nullptr || mono_class_is_valuetype(klass) || (flags & MONO_METHOD_ATTR_ABSTRACT) != 0 ||
        (flags & MONO_METHOD_ATTR_PINVOKE_IMPL) != 0 ||
        (implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
        return;
    MonoType* result = mono_signature_get_return_type(signature);
    if (!ResultTypeFits(result))
        return;
    ScriptingThunkValue parameter = kThunkValueNone;
    if (record.parameterCount == 1)
    {
        void* iterator = nullptr;
        parameter = ThunkValueOf(mono_signature_get_params(signature, &iterator));
        if (parameter == kThunkValueNone)
            return;
    }
    if (IsGenericMethodOrClass(record.method, klass))
        return;
    record.thunkShape = true;
    record.thunkParameter = parameter;
    record.thunkResult = ThunkValueOf(result);
}

void* GetScriptingMethodThunk(const ScriptingMethod& record)
{
    if (!record.thunkShape)
        return nullptr;
    // The runtime caches a method's thunk: two threads asking at once each get a working one.
    std::atomic_ref<void*> made(record.directThunk);
    if (void* thunk = made.load(std::memory_order_acquire))
        return thunk;
    void* thunk = mono_method_get_unmanaged_thunk(record.method);
    made.store(thunk, std::memory_order_release);
    return thunk;
}

MonoObject* CallScriptingMethodThunk(const ScriptingMethod& record, MonoObject* object, void** arguments,
                                     MonoObject** exceptionOut)
{
    switch (record.thunkParameter)
    {
    case kThunkValueInt:
        return CallWithResult(record, object, exceptionOut, *static_cast<std::int32_t*>(arguments[0]));
    case kThunkValueFloat:
        return CallWithResult(record, object, exceptionOut, *static_cast<float*>(arguments[0]));
    case kThunkValueBoolean:
        return CallWithResult(record, object, exceptionOut, *static_cast<MonoBoolean*>(arguments[0]));
    case kThunkValueReference:
        return CallWithResult(record, object, exceptionOut, static_cast<MonoObject*>(arguments[0]));
    default:
        return CallWithResult(record, object, exceptionOut);
    }
}
