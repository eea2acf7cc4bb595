/*
 * Turns a script call's managed arguments into bits and back, driven on both sides by the declared
 * parameter list and not by type tags in the stream. ClassifyRPCParameter maps each declared
 * parameter to a kind, and both the packing and the unpacking loop switch on that kind. The bits
 * carry no description of themselves, so the cases of WriteArgument and UnpackRPCArguments must
 * agree in order and encoding. Packing checks an argument completely before writing it, and
 * unpacking leaves pointers in a form ready for a method invocation.
 */
#include "Runtime/network/rpc/RPCArguments.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/views/NetworkView.h"

#include "Host/TransportKit/include/TransportKit/StringCompressor.h"

#include <cstring>

namespace
{

// Classes are compared by pointer with the cached common ones, so a struct or enum outside these
// five ends as unsupported even if its layout is the same.
RPCArgumentKind ValueTypeKind(MonoClass* klass, const CommonScriptingClasses& common)
{
    if (klass == common.networkPlayer)
        return kRPCArgumentPlayer;
    if (klass == common.networkViewID)
        return kRPCArgumentViewID;
    if (klass == common.vector3)
        return kRPCArgumentVector3;
    if (klass == common.quaternion)
        return kRPCArgumentQuaternion;
    if (klass == common.networkMessageInfo)
        return kRPCArgumentMessageInfo;
    return kRPCArgumentUnsupported;
}

// The element size of an array kind, 0 for an element that cannot travel as
// its memory (strings among them).
int ArrayElementSize(MonoClass* element, const CommonScriptingClasses& common)
{
    // An enum element also reports MONO_TYPE_VALUETYPE, finds no match in ValueTypeKind and gets
    // 0. The sizes must equal the managed element sizes, since they serve both to address the
    // array and to count the bytes copied.
    switch (mono_type_get_type(mono_class_get_type(element)))
    {
    // In an array a bool takes a whole byte, because the elements are copied as memory; only a
    // lone bool is reduced to a flag.
    case MONO_TYPE_BOOLEAN:
    case MONO_TYPE_U1:
        return 1;
    case MONO_TYPE_I4:
    case MONO_TYPE_R4:
        return 4;
    case MONO_TYPE_VALUETYPE:
        switch (ValueTypeKind(element, common))
        {
        case kRPCArgumentPlayer:
            return 4;
        case kRPCArgumentViewID:
        case kRPCArgumentVector3:
            return 12;
        case kRPCArgumentQuaternion:
            return 16;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

std::string ClassName(MonoClass* klass)
{
    return RPCTypeName(mono_class_get_type(klass));
}

/// An argument of another class than the declared one passes with the same
/// type code, unless the parameter is a value type or an array, whose
/// argument must be of the declared class itself: an array's elements
/// travel as their memory. (The declared class itself always passes: the
/// caller checks that first, without these runtime calls.)
bool ArgumentClassMatches(MonoClass* argumentClass, const ScriptingParameter& parameter, const RPCArgumentType& type)
{
    // A boxed int for a float parameter stops here, since MONO_TYPE_I4 is not MONO_TYPE_R4; no
    // numeric conversion is tried. An instance of a subclass can pass for a class parameter, but
    // PackRPCArguments then refuses the kind as unsupported.
    if (mono_type_get_type(mono_class_get_type(argumentClass)) != parameter.typeCode)
        return false;
    // The class is null when the common classes were not available during classification. The
    // match is then left open, and the unsupported kind stops the call afterwards.
    const bool classMatters =
        type.klass != nullptr && (parameter.isValueType || parameter.typeCode == MONO_TYPE_SZARRAY);
    return !classMatters || argumentClass == type.klass;
}

void WriteRPCString(MonoString* value, DeltaBitStream& writer, NetworkView& view)
{
    // The limit counts the terminator, so 4095 bytes pass quietly and 4096 bring the report. The
    // size is in UTF-8 bytes and not characters: 2048 two-byte characters already reach it. The
    // report does not end the call, and the text is still serialized.
    std::string text = ScriptingStringToStdString(value);
    if (text.size() >= size_t(kMaximumRPCStringLength))
        NetworkError(&view, "Strings sent via RPC calls may not be larger than 4096 UTF8 characters");
    // The compressor cuts a longer one at a character boundary.
    writer.Serialize(text);
}

// Expects an argument that PackRPCArguments has already accepted: not null, of a matching class
// and of a supported kind. The casts below rely on that and check nothing again.
void WriteArgument(const RPCArgumentType& type, MonoObject* argument, DeltaBitStream& writer, NetworkView& view)
{
    // Strings and arrays are reference objects and are used through the object pointer itself; the
    // other kinds arrive boxed, and their value lies inside the box.
    void* value =
        type.kind == kRPCArgumentString || type.kind == kRPCArgumentArray ? nullptr : GetScriptingUnboxedValue(argument);
    switch (type.kind)
    {
    case kRPCArgumentBool:
    {
        bool flag = *static_cast<MonoBoolean*>(value) != 0;
        writer.Serialize(flag);
        break;
    }
    case kRPCArgumentInt:
    // A player is handled through its first four bytes as one integer, the same size
    // ArrayElementSize gives it.
    case kRPCArgumentPlayer:
        writer.Serialize(*static_cast<int32_t*>(value));
        break;
    case kRPCArgumentFloat:
        // The reading side passes the same 0.0f for floats, vectors and rotations; the two calls
        // have to change together.
        writer.Serialize(*static_cast<float*>(value), 0.0f);
        break;
    case kRPCArgumentString:
        WriteRPCString(reinterpret_cast<MonoString*>(argument), writer, view);
        break;
    case kRPCArgumentViewID:
        writer.Serialize(*static_cast<NetworkViewID*>(value));
        break;
    case kRPCArgumentVector3:
        writer.Serialize(*static_cast<Vector3f*>(value), 0.0f);
        break;
    case kRPCArgumentQuaternion:
        writer.Serialize(*static_cast<Quaternionf*>(value), 0.0f);
        break;
    case kRPCArgumentArray:
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(argument);
        int32_t count = static_cast<int32_t>(GetScriptingArraySize(array));
        // The count goes out even for an empty array, so the receiver makes an array of length 0
        // and not a null. With a count of 0 there is no first element whose address could be
        // taken, hence the test before the copy.
        writer.Serialize(count);
        if (count > 0)
            writer.Serialize(static_cast<char*>(GetScriptingArrayElementAddress(array, 0, type.elementSize)),
                             count * type.elementSize);
        break;
    }
    default:
        break;
    }
}

} // namespace

// A kind that stays unsupported is the only sign of failure, and nothing is reported here. The
// callers decide what to do with it, so a new kind needs a case here as well as in both switches
// that move values.
RPCArgumentType ClassifyRPCParameter(const ScriptingParameter& parameter)
{
    RPCArgumentType result;
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    // Without the common classes no parameter is classified at all, not even a bool or an int.
    if (common == nullptr)
        return result;
    result.klass = parameter.klass;
    switch (parameter.typeCode)
    {
    case MONO_TYPE_BOOLEAN:
        result.kind = kRPCArgumentBool;
        break;
    case MONO_TYPE_I4:
        result.kind = kRPCArgumentInt;
        break;
    case MONO_TYPE_R4:
        result.kind = kRPCArgumentFloat;
        break;
    case MONO_TYPE_STRING:
        result.kind = kRPCArgumentString;
        break;
    case MONO_TYPE_VALUETYPE:
        result.kind = ValueTypeKind(result.klass, *common);
        break;
    // An element size of 0 leaves the kind unsupported, so code that sees kRPCArgumentArray can
    // count on a size of at least 1.
    case MONO_TYPE_SZARRAY:
        result.element = mono_class_get_element_class(result.klass);
        result.elementSize = ArrayElementSize(result.element, *common);
        if (result.elementSize > 0)
            result.kind = kRPCArgumentArray;
        break;
    default:
        break;
    }
    return result;
}

std::string RPCTypeName(MonoType* type)
{
    char* name = mono_type_get_name(type);
    std::string text = name != nullptr ? name : "";
    // Mono allocates the name for the caller, so it is copied into the string before being freed.
    mono_free(name);
    return text;
}

// With write set, the arguments ahead of a refused one are already in the stream when this returns
// false, so the stream must then not be sent. Without write the same checks run and the stream
// gets no arguments.
bool PackRPCArguments(const ScriptingMethod& method, const char* name, TransportKit::BitStream& stream,
                      MonoArray* arguments, NetworkView& view, bool write)
{
    const int declared = method.parameterCount;
    const ScriptingParameter* parameters = GetScriptingMethodParameters(method);
    if (declared > 0 && parameters == nullptr)
        return false;
    // A null argument array counts as no arguments, which suits a method without parameters or
    // with only a NetworkMessageInfo.
    const int supplied = arguments != nullptr ? static_cast<int>(GetScriptingArraySize(arguments)) : 0;
    // One argument too few is let through for now, as the missing one may be the message info.
    // With 3 declared and 2 supplied, indices 0 and 1 are packed and index 2 equals supplied,
    // where the loop settles it. With 3 and 1 the call fails here.
    if (supplied != declared && supplied + 1 != declared)
    {
        NetworkError(&view,
                     "Sending RPC '%s' failed because the number of supplied parameters doesn't match the rpc "
                     "declaration. Expected %d but got %d parameters.",
                     name, declared, supplied);
        return false;
    }
    DeltaBitStream writer(stream, false);
    for (int index = 0; index < declared; ++index)
    {
        const ScriptingParameter& parameter = parameters[index];
        const RPCArgumentType type = ClassifyRPCParameter(parameter);
        if (index == supplied)
        {
            // The one parameter without an argument is the receiver's info.
            if (type.kind == kRPCArgumentMessageInfo)
                return true;
            NetworkError(&view,
                         "Sending RPC '%s' failed because the number of supplied parameters doesn't match the RPC "
                         "declaration. Expected %d but got %d parameters.",
                         name, declared, supplied);
            return false;
        }
        MonoObject* argument = GetScriptingArrayObjectElement(arguments, static_cast<uintptr_t>(index));
        // Null is refused for strings and arrays too: the argument's class is read from the object
        // next, and the format has no mark for a null.
        if (argument == nullptr)
        {
            NetworkError(&view, "Sending RPC failed because '%s' parameter %d was null", name, index);
            return false;
        }
        MonoClass* argumentClass = mono_object_get_class(argument);
        if (argumentClass != parameter.klass && !ArgumentClassMatches(argumentClass, parameter, type))
        {
            NetworkError(&view,
                         "Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. Expected "
                         "'%s' but got '%s'",
                         name, index, RPCTypeName(parameter.type).c_str(), ClassName(argumentClass).c_str());
            return false;
        }
        // A message info is refused when the sender supplies it, since it has no encoding here; it
        // is accepted only as the last parameter left without an argument.
        if (type.kind == kRPCArgumentUnsupported || type.kind == kRPCArgumentMessageInfo)
        {
            NetworkError(&view, "Sending RPC failed because '%s' parameter %d (%s) is not supported.", name, index,
                         RPCTypeName(parameter.type).c_str());
            return false;
        }
        // This is tested in the checking pass as well, so an ID that cannot be encoded is refused
        // whether or not this call writes.
        if (type.kind == kRPCArgumentViewID &&
            !static_cast<NetworkViewID*>(GetScriptingUnboxedValue(argument))->IsEncodable())
        {
            NetworkError(&view, "View ID %s cannot be sent",
                         static_cast<NetworkViewID*>(GetScriptingUnboxedValue(argument))->ToString().c_str());
            return false;
        }
        if (write)
            WriteArgument(type, argument, writer, view);
    }
    return true;
}

// Both slots and argumentList need an entry for each declared parameter. A value type's entry
// points into its slot, while a string's or array's entry is replaced by the object itself, which
// is how Mono expects invocation arguments. After false the list may be partly filled and must not
// be used.
bool UnpackRPCArguments(const ScriptingMethod& method, TransportKit::BitStream& stream, const NetworkMessageInfo& info,
                        RPCArgumentSlot* slots, void** argumentList)
{
    const int declared = method.parameterCount;
    // The caller's arrays have this fixed length, so a longer declaration is turned away before
    // anything is written to them.
    if (declared > kMaximumRPCParameters)
        return false;
    // The record's parameters, read once, as a sent call checks against them.
    const ScriptingParameter* parameters = GetScriptingMethodParameters(method);
    if (declared > 0 && parameters == nullptr)
        return false;
    DeltaBitStream reader(stream, true);
    bool matched = true;
    for (int index = 0; index < declared; ++index)
    {
        const RPCArgumentType type = ClassifyRPCParameter(parameters[index]);
        void* slot = slots[index].bytes;
        // A value may be smaller than its slot, so the whole slot is cleared first and no old
        // stack bytes remain around it.
        std::memset(slot, 0, sizeof(RPCArgumentSlot));
        argumentList[index] = slot;
        switch (type.kind)
        {
        case kRPCArgumentBool:
        {
            bool flag = false;
            reader.Serialize(flag);
            *static_cast<MonoBoolean*>(slot) = flag;
            break;
        }
        case kRPCArgumentInt:
        case kRPCArgumentPlayer:
            reader.Serialize(*static_cast<int32_t*>(slot));
            break;
        case kRPCArgumentFloat:
            reader.Serialize(*static_cast<float*>(slot), 0.0f);
            break;
        case kRPCArgumentViewID:
            reader.Serialize(*static_cast<NetworkViewID*>(slot));
            break;
        case kRPCArgumentVector3:
            reader.Serialize(*static_cast<Vector3f*>(slot), 0.0f);
            break;
        case kRPCArgumentQuaternion:
            reader.Serialize(*static_cast<Quaternionf*>(slot), 0.0f);
            break;
        // This takes no bits from the stream, matching the sender, which stops packing when it
        // reaches this parameter.
        case kRPCArgumentMessageInfo:
            std::memcpy(slot, &info, sizeof(info));
            break;
        case kRPCArgumentString:
        {
            // A string the bits do not hold arrives as null.
            std::string text;
            // The decoder reads from the stream underneath the reader, so it starts where the
            // previous parameter ended. A failed decode gives null but leaves matched as it is.
            const bool read = TransportKit::StringCompressor::Instance()->DecodeString(&text, kMaximumRPCStringLength,
                                                                                       &stream);
            argumentList[index] = read ? CreateScriptingStringFromStdString(text) : nullptr;
            break;
        }
        case kRPCArgumentArray:
        {
            // The count is checked against the bits left before anything is made.
            int32_t count = -1;
            reader.Serialize(count);
            // Three Vector3 elements need 3 * 12 * 8 = 288 unread bits. The product is taken in 64
            // bits because a large count times 16 bytes times 8 would overflow 32 and could slip
            // under the limit.
            if (count < 0 || uint64_t(count) * uint64_t(type.elementSize) * 8 > stream.GetNumberOfUnreadBits())
            {
                // The break leaves the switch and not the loop: later parameters are still read,
                // but the result is already settled as false.
                matched = false;
                break;
            }
            MonoArray* array = CreateScriptingArray(type.element, static_cast<uintptr_t>(count));
            if (count > 0)
                reader.Serialize(static_cast<char*>(GetScriptingArrayElementAddress(array, 0, type.elementSize)),
                                 count * type.elementSize);
            argumentList[index] = array;
            break;
        }
        default:
            matched = false;
            break;
        }
    }
    // The first part covers unsupported kinds and bad counts, the second the reads that went
    // through the reader.
    return matched && reader.GetNoErrorOccurred();
}
