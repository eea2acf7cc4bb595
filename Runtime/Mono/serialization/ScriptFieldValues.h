#pragma once
// Values of script fields that need more than a copy of their memory: the
// layer mask as the engine's bit field, and object references resolved from
// the instance IDs read or remapped.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

/// A LayerMask field's memory (one int) in the engine's "BitField" form.
struct ScriptLayerMaskValue
{
    UInt32 m_Bits = 0;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", 0x400001);
    }
};
static_assert(sizeof(ScriptLayerMaskValue) == 4, "a LayerMask holds one 32-bit mask");

/// The managed wrapper of the object an instance ID names, for a field whose
/// declared class is referencedClass. 0, an object that cannot be found or
/// loaded, and a wrapper of another class give null. On a loading thread the
/// lookup takes the instance-ID table's lock and loads through the locked path.
MonoObject* ResolveScriptFieldReference(int instanceID, MonoClass* referencedClass, TransferInstructionFlags flags);
