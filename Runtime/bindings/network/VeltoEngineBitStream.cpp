// The internal calls of VeltoEngine.BitStream: each value goes through the
// serializer the engine attached for one script call (the wrapper's first
// field), written or read by its direction. Without one every call raises
// a NullReferenceException "CHECK_PTR".

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/bitstream/DeltaBitStream.h"

#include <cstdint>

namespace
{
// Fetches the serializer for the calls below. With none attached it raises and still returns null,
// so each caller has to test the result and leave the script's value alone.
DeltaBitStream* Serializer(MonoObject* self, ScriptingRaise& raise)
{
    DeltaBitStream* serializer = GetWrappedNative<DeltaBitStream>(self);
    if (serializer == nullptr)
        RaiseNullException(raise, "CHECK_PTR");
    return serializer;
}

void BitStream_Serializeb(ScriptingRaise& raise, MonoObject* self, int32_t* value)
{
    if (DeltaBitStream* serializer = Serializer(self, raise))
    {
        // The script's bool arrives as 32 bits, while the stream wants a real bool to read or
        // write. The value stored back is always 0 or 1, so a 5 that is written comes back as 1.
        bool flag = *value != 0;
        serializer->Serialize(flag);
        *value = flag ? 1 : 0;
    }
}

void BitStream_Serializec(ScriptingRaise& raise, MonoObject* self, uint16_t* value)
{
    // One byte: the low 8 bits of the UTF-16 unit.
    if (DeltaBitStream* serializer = Serializer(self, raise))
    {
        // For 0x0141 the byte sent is 0x41. When reading, only the low half is replaced: an
        // incoming 0xE9 turns 0x0141 into 0x01E9. The cast to uint8_t below matters where char is
        // signed, since 0xE9 would otherwise widen to 0xFFE9 and overwrite the high half.
        char byte = static_cast<char>(*value & 0xFF);
        serializer->Serialize(byte);
        *value = static_cast<uint16_t>((*value & 0xFF00) | static_cast<uint8_t>(byte));
    }
}

// Serves the types sent without a delta. T picks the Serialize overload, and the stream works
// directly on the script's variable, so it is input when writing and output when reading.
template <typename T>
void SerializeNumber(ScriptingRaise& raise, MonoObject* self, T* value)
{
    if (DeltaBitStream* serializer = Serializer(self, raise))
        serializer->Serialize(*value);
}

// As SerializeNumber, but hands on the script's maxDelta too, for the float, quaternion and vector
// forms.
template <typename T>
void SerializeWithDelta(ScriptingRaise& raise, MonoObject* self, T* value, float maxDelta)
{
    if (DeltaBitStream* serializer = Serializer(self, raise))
        serializer->Serialize(*value, maxDelta);
}

// Without a serializer this and BitStream_get_isWriting both raise and return false, so a false
// from one does not imply a true from the other.
MonoBoolean BitStream_get_isReading(ScriptingRaise& raise, MonoObject* self)
{
    const DeltaBitStream* serializer = Serializer(self, raise);
    return serializer != nullptr && serializer->IsReading();
}

MonoBoolean BitStream_get_isWriting(ScriptingRaise& raise, MonoObject* self)
{
    const DeltaBitStream* serializer = Serializer(self, raise);
    return serializer != nullptr && serializer->IsWriting();
}

void BitStream_Serialize(ScriptingRaise& raise, MonoObject* self, MonoString** value)
{
    DeltaBitStream* serializer = Serializer(self, raise);
    if (serializer == nullptr)
        return;
    // The script's string is converted only when writing. When reading, the stream gets an empty
    // string to fill, and whatever the variable held before is ignored.
    std::string text = serializer->IsWriting() ? ScriptingStringArgToStdString(*value) : std::string();
    serializer->Serialize(text);
    // Only reading replaces the script's reference; after a write it still points at the same
    // string object.
    if (serializer->IsReading())
        *value = CreateScriptingStringFromStdString(text);
}
} // namespace

void RegisterBitStreamInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_BITSTREAM_ICALL(member, ...) registrar("VeltoEngine.BitStream::" member, __VA_ARGS__)
    VELTO_BITSTREAM_ICALL("Serializeb", InternalCall<&BitStream_Serializeb>());
    VELTO_BITSTREAM_ICALL("Serializec", InternalCall<&BitStream_Serializec>());
    // The template argument fixes how many bytes are accessed behind the script's pointer, so it
    // must match the managed parameter: 16 bits here, 32 on the next line.
    VELTO_BITSTREAM_ICALL("Serializes", InternalCall<&SerializeNumber<int16_t>>());
    VELTO_BITSTREAM_ICALL("Serializei", InternalCall<&SerializeNumber<int32_t>>());
    VELTO_BITSTREAM_ICALL("Serializef", InternalCall<&SerializeWithDelta<float>>());
    VELTO_BITSTREAM_ICALL("INTERNAL_CALL_Serializeq", InternalCall<&SerializeWithDelta<Quaternionf>>());
    VELTO_BITSTREAM_ICALL("INTERNAL_CALL_Serializev", InternalCall<&SerializeWithDelta<Vector3f>>());
    VELTO_BITSTREAM_ICALL("INTERNAL_CALL_Serializen", InternalCall<&SerializeNumber<NetworkViewID>>());
    VELTO_BITSTREAM_ICALL("get_isReading", InternalCall<&BitStream_get_isReading>());
    VELTO_BITSTREAM_ICALL("get_isWriting", InternalCall<&BitStream_get_isWriting>());
    VELTO_BITSTREAM_ICALL("Serialize", InternalCall<&BitStream_Serialize>());
#undef VELTO_BITSTREAM_ICALL
}
