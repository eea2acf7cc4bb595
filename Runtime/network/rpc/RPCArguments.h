#pragma once
// The kinds a script call's parameters may have and how each travels: bool
// one bit, int and float 32 bits, a string through the kit's string
// compressor, players as their index, view IDs compact, vectors and
// rotations as their floats, arrays of plain values as a count and their
// memory, and a NetworkMessageInfo that the receiver fills.

#include "Runtime/Mono/invocation/ScriptingMethod.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/network/views/NetworkMessageInfo.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include <string>

class NetworkView;

enum RPCArgumentKind
{
    kRPCArgumentUnsupported,
    kRPCArgumentBool,
    kRPCArgumentInt,
    kRPCArgumentFloat,
    kRPCArgumentString,
    kRPCArgumentPlayer,
    kRPCArgumentViewID,
    kRPCArgumentVector3,
    kRPCArgumentQuaternion,
    kRPCArgumentArray,
    kRPCArgumentMessageInfo,
};

struct RPCArgumentType
{
    RPCArgumentKind kind = kRPCArgumentUnsupported;
    MonoClass* klass = nullptr;
    /// Arrays: the element class and its size in bytes.
    MonoClass* element = nullptr;
    int elementSize = 0;
};

RPCArgumentType ClassifyRPCParameter(const ScriptingParameter& parameter);
/// "System.Int32" and the like; for reports.
std::string RPCTypeName(MonoType* type);

/// The longest string a call carries, in UTF-8 bytes with the terminator.
constexpr int kMaximumRPCStringLength = 4096;
/// Parameters a received call may have: its values live on the stack.
constexpr int kMaximumRPCParameters = 16;

/// Checks the declared parameters against the arguments and, with write,
/// writes them; false with the report against view.
bool PackRPCArguments(const ScriptingMethod& method, const char* name, TransportKit::BitStream& stream,
                      MonoArray* arguments, NetworkView& view, bool write);

/// A slot for one received value: the largest is a NetworkMessageInfo.
struct alignas(8) RPCArgumentSlot
{
    unsigned char bytes[sizeof(NetworkMessageInfo)];
};
/// Reads the declared parameters into slots and points the argument list at
/// them; false when a parameter is unsupported or the bits do not hold them.
bool UnpackRPCArguments(const ScriptingMethod& method, TransportKit::BitStream& stream, const NetworkMessageInfo& info,
                        RPCArgumentSlot* slots, void** argumentList);
