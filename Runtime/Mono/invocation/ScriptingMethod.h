#pragma once
// The record through which the engine names one managed method: found once,
// kept by the method registry until the next assembly reload, and called
// through an invocation (ScriptingInvocation.h). Records are made only by a
// method factory; callers that hold them never free them.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// Bits of the method filter of the factory and the registry; 0 accepts every method.
enum ScriptingMethodFilter
{
    kScriptingMethodAny = 0,
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    /// Registry only: the class's own methods, not its base classes'.
    kScriptingMethodDontSearchBaseClasses = 8,
};

/// One declared parameter, as the signature gives it.
struct ScriptingParameter
{
    MonoType* type = nullptr;
    MonoClass* klass = nullptr;
    /// The MONO_TYPE_ code.
    int typeCode = 0;
    bool isValueType = false;
};

struct ScriptingMethod
{
    MonoMethod* method = nullptr;
    /// The unmanaged thunk of a method of a thunk shape (thunkShape), made on
    /// its first call: making one compiles a wrapper, and most methods a class
    /// has are never called. Null before, and always for other shapes. Read
    /// and written through GetScriptingMethodThunk.
    mutable void* directThunk = nullptr;
    /// The signature has a `this`.
    bool isInstance = false;
    /// From the signature, read once when the record is made.
    int parameterCount = 0;
    /// The thunk's parameter and result kinds (ScriptingThunkValue).
    unsigned char thunkParameter = 0;
    unsigned char thunkResult = 0;
    /// The signature has one of the shapes of ScriptingMethodThunk.h: the
    /// method is called through its thunk instead of the runtime's invoke.
    bool thunkShape = false;
    /// The first parameter's class and MONO_TYPE_ code, read once when the
    /// record is made: a message matches its argument against them for every
    /// receiver. Null and 0 without parameters.
    MonoClass* firstParameterClass = nullptr;
    int firstParameterType = 0;
    bool firstParameterIsValueType = false;
    /// Every parameter (parameterCount of them), read from the signature on
    /// the first GetScriptingMethodParameters: a script call sent over the
    /// network checks each argument against them, and asking the runtime a
    /// call cost a third of its packing. Null before; freed with the record.
    mutable ScriptingParameter* parameters = nullptr;
};

/// The method's parameter count; 0 for a null record.
int GetScriptingMethodRecordParameterCount(const ScriptingMethod* method);
/// A parameter's class, code and value-type bit, asked of the runtime.
ScriptingParameter ReadScriptingParameter(MonoType* type);
/// The method's parameters, read once; null without parameters.
const ScriptingParameter* GetScriptingMethodParameters(const ScriptingMethod& method);
/// Frees what the record made for itself (its parameters).
void ReleaseScriptingMethodParameters(ScriptingMethod& method);
/// True when the record passes the instance, static and no-parameter bits of
/// filter (bit 8 concerns the search, not the record).
bool ScriptingMethodPassesFilter(const ScriptingMethod& method, int filter);
