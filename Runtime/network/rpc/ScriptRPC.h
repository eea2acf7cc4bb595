#pragma once
// Script methods other peers call by name through a network view: the names
// the transport peers know, the check and packing of a call's arguments
// against every script of the game object that has the method, and the
// receipt that reads them back and invokes each such script. Main thread.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

class GameObject;
class MonoBehaviour;
class NetworkView;
class Object;
struct NetworkMessageInfo;
struct NetworkViewID;
struct ScriptingMethod;

/// The bridge's hook for each method with the RPC attribute while it caches
/// a script class: the name joins every peer's table of calls.
void RegisterScriptRPCName(const char* methodName);
/// Every name known so far, into a new peer's table.
void RegisterScriptRPCNames(TransportKit::RakPeerInterface& peer);
/// The kit's handler of every script call; its context is the manager.
void ScriptRPCReceived(TransportKit::RPCParameters* parameters);

/// Checks the arguments against every script of the game object that has
/// the method and writes them once; false with a report when any refuses.
bool CheckAndPackRPC(GameObject& gameObject, const char* name, TransportKit::BitStream& stream, MonoArray* arguments,
                     NetworkView& view);
/// Invokes the method on every script that has it, each reading the
/// arguments from the stream's current position.
bool InvokeRPC(GameObject& gameObject, const char* name, TransportKit::BitStream& stream, int sender,
               const NetworkViewID& viewID, double timestamp, NetworkView& view);

/// Reads one script's arguments from the stream and invokes its method;
/// false with a report against context when they do not match or the
/// method throws.
bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod& method, const char* name,
                              TransportKit::BitStream& stream, const NetworkMessageInfo& info, Object& context);

/// A call's header: the view ID, the mode in 3 bits.
bool WriteRPCHeader(TransportKit::BitStream& stream, const NetworkViewID& viewID, int mode);
