/*
 * Sends and receives script calls that are addressed by method name to the scripts on a network
 * view's game object. On the sending side CheckAndPackRPC tests the arguments against each script
 * that has the method and writes them once. On the receiving side ScriptRPCReceived reads the
 * header, then either forwards the call to its target or hands it to RelayRPC and InvokeRPC, which
 * replays the same argument bits for each script. Registered names sit in one list for the whole
 * process, from which a new transport peer can be filled.
 */
#include "Runtime/network/rpc/ScriptRPC.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/rpc/RPCArguments.h"
#include "Runtime/network/rpc/RPCModeBits.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <algorithm>
#include <string>
#include <vector>

using TransportKit::BitStream;

namespace
{

std::vector<std::string>& ScriptRPCNames()
{
    // The list is built on first use and outlives any single manager or peer. It has no lock, so
    // it depends on being used from one thread.
    static std::vector<std::string> names;
    return names;
}

// The callers treat these differently: an error ends the whole walk over the scripts, while none
// just moves on to the next script.
enum FoundMethod
{
    kMethodError = -1,
    kMethodNone = 0,
    kMethodFound = 1,
};

bool IsRemoteCallMethod(const MonoScriptCache& cache, const ScriptingMethod& method)
{
    // When the cache has a list, that list decides alone and the attribute is not looked up.
    // Entries are compared by address, so the method has to come from this same cache.
    if (const std::vector<const ScriptingMethod*>* remoteCalls = cache.GetRemoteCalls())
        return std::find(remoteCalls->begin(), remoteCalls->end(), &method) != remoteCalls->end();
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    return common != nullptr && common->rpc != nullptr && MethodHasAttribute(method.method, common->rpc);
}

// The method is set only together with kMethodFound and is null otherwise. Errors are reported
// here, so callers just return; for kMethodNone nothing is reported, because another script may
// still have the method.
FoundMethod FindRPCMethod(MonoBehaviour& behaviour, const char* name, NetworkView& view, ScriptingMethod*& method)
{
    method = nullptr;
    const MonoScriptCache* cache = behaviour.GetScriptCache();
    ScriptingMethod* found = cache != nullptr ? cache->FindMethodByName(name) : nullptr;
    if (found != nullptr)
    {
        if (IsRemoteCallMethod(*cache, *found))
        {
            method = found;
            return kMethodFound;
        }
        NetworkError(&view,
                     "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to "
                     "add the RPC attribute in front of the function declaration",
                     name, behaviour.GetScriptClassName().c_str());
        return kMethodError;
    }
    // A live instance shows that the script loaded and simply lacks the method. Without one, the
    // missing method is blamed on the script not having loaded.
    if (behaviour.HasInstance())
        return kMethodNone;
    NetworkError(&view, "RPC call failed because the script couldn't be loaded. The function was '%s'.", name);
    return kMethodError;
}

/// The script components of a game object, by instance ID: a script called
/// earlier in a walk may destroy the ones after it.
void CollectScriptComponentIDs(GameObject& gameObject, dynamic_array<int>& ids)
{
    // The IDs keep component order, and that is the order in which InvokeRPC calls the scripts.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (component.IsDerivedFromClassID(ClassID(MonoBehaviour)))
            ids.push_back(component.GetInstanceID());
    }
}

// Looks the script up again by ID, since a pointer kept across a script call could dangle. Null
// means it is gone, is no script, or no longer belongs to the game object the walk began with.
MonoBehaviour* StillAScriptOf(int instanceID, int gameObjectID)
{
    Object* object = Object::FindObjectByInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(MonoBehaviour)))
        return nullptr;
    auto* behaviour = static_cast<MonoBehaviour*>(object);
    GameObject* owner = behaviour->GetGameObjectPtr();
    return owner != nullptr && owner->GetInstanceID() == gameObjectID ? behaviour : nullptr;
}

} // namespace

bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod& method, const char* name, BitStream& stream,
                              const NetworkMessageInfo& info, Object& context)
{
    // The argument list points into these slots, so both must stay alive until the invocation
    // returns. The slots start uninitialized; UnpackRPCArguments clears each one it uses.
    RPCArgumentSlot slots[kMaximumRPCParameters];
    void* arguments[kMaximumRPCParameters] = {};
    if (!UnpackRPCArguments(method, stream, info, slots, arguments))
    {
        NetworkError(&context,
                     "Failed to invoke arriving RPC method because the parameters didn't match the function "
                     "declaration. '%s' of '%s'.",
                     name, behaviour.GetScriptClassName().c_str());
        return false;
    }
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return false;
    }
    MonoObject* instance = behaviour.GetInstance();
    // FindRPCMethod can find a method through the cache alone, so the instance may still be
    // missing here; this ends the call without a report.
    if (instance == nullptr)
        return false;
    MonoObject* exception = nullptr;
    MonoObject* returned = ScriptingMethodInvoke(method, instance, arguments, &exception);
    // The exception is logged against the script and goes no further, but the false result makes
    // InvokeRPC stop before the remaining scripts.
    if (exception != nullptr)
    {
        LogScriptingException(exception, behaviour.GetInstanceID(), "");
        return false;
    }
    // A method that returns an object may have returned a coroutine's enumerator, so the result is
    // passed on; a void method gives null and skips this.
    if (returned != nullptr)
        behaviour.StartCoroutineFromReturnValue(&method, returned);
    return true;
}

void RegisterScriptRPCName(const char* methodName)
{
    std::vector<std::string>& names = ScriptRPCNames();
    for (const std::string& name : names)
    {
        // Several script classes may declare a method of the same name, and one entry serves them
        // all, since a call is matched to scripts only on arrival.
        if (name == methodName)
            return;
    }
    names.emplace_back(methodName);
    // With no manager yet, the name just waits in the list until RegisterScriptRPCNames copies it
    // to a peer.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->GetPeer().RegisterAsRemoteProcedureCall(methodName, &ScriptRPCReceived);
}

void RegisterScriptRPCNames(TransportKit::RakPeerInterface& peer)
{
    // Every name shares one handler, which tells the calls apart by the function name it is given.
    for (const std::string& name : ScriptRPCNames())
        peer.RegisterAsRemoteProcedureCall(name.c_str(), &ScriptRPCReceived);
}

bool WriteRPCHeader(BitStream& stream, const NetworkViewID& viewID, int mode)
{
    // On failure the mode is not written, and the stream holds no usable header.
    if (!viewID.Write(stream))
        return false;
    // The mode sits in the low three bits: 6 is binary 110, which is kRPCAll (2) plus kRPCBuffered
    // (4). ScriptRPCReceived must read it with the same width and alignment.
    const unsigned char bits = static_cast<unsigned char>(mode & 7);
    stream.WriteBits(&bits, kRPCModeBits, true);
    return true;
}

// Returns true only if at least one script has the method and each one that has it accepts the
// arguments. After false the stream may already hold arguments from an earlier script and should
// be dropped. No method is invoked during this walk, so it can go over the components directly,
// without the ID list InvokeRPC needs.
bool CheckAndPackRPC(GameObject& gameObject, const char* name, BitStream& stream, MonoArray* arguments,
                     NetworkView& view)
{
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(ClassID(MonoBehaviour)))
            continue;
        auto& behaviour = static_cast<MonoBehaviour&>(component);
        ScriptingMethod* method = nullptr;
        const FoundMethod result = FindRPCMethod(behaviour, name, view, method);
        if (result == kMethodError)
            return false;
        if (result == kMethodNone)
            continue;
        // The first script writes the arguments; the later ones only check them.
        if (!PackRPCArguments(*method, name, stream, arguments, view, !found))
            return false;
        found = true;
    }
    if (!found)
        NetworkError(&view, "RPC call failed because the function '%s' does not exist in the any script attached to'%s'",
                     name, gameObject.GetName());
    return found;
}

// False does not mean that nothing ran: scripts ahead of the failing one have already been called.
// The arguments must be the next thing in the stream.
bool InvokeRPC(GameObject& gameObject, const char* name, BitStream& stream, int sender, const NetworkViewID& viewID,
               double timestamp, NetworkView& view)
{
    const int gameObjectID = gameObject.GetInstanceID();
    const int viewInstanceID = view.GetInstanceID();
    // The header has been read by now, so this offset marks the first argument bit.
    const uint32_t start = stream.GetReadOffset();
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = sender;
    info.viewID = viewID;
    bool found = false;
    // A call runs inside a call: the list is this call's own, on the stack for the usual few scripts.
    int room[8];
    dynamic_array<int> ids(kMemNetwork);
    // The list begins empty over the 8 ints of room. Declaring room before ids matters, as locals
    // are destroyed in reverse order and the list must go first.
    ids.assign_external(room, 0, 8);
    // All IDs are gathered before the first call, so a script component added by one of the called
    // methods is not called in this round.
    CollectScriptComponentIDs(gameObject, ids);
    for (int id : ids)
    {
        // A script called before may have destroyed this one, or the view.
        MonoBehaviour* behaviour = StillAScriptOf(id, gameObjectID);
        auto* liveView = static_cast<NetworkView*>(Object::FindObjectByInstanceID(viewInstanceID));
        if (behaviour == nullptr || liveView == nullptr)
            continue;
        ScriptingMethod* method = nullptr;
        const FoundMethod result = FindRPCMethod(*behaviour, name, *liveView, method);
        // Reports go to the view as looked up for this round, not to the reference passed in,
        // which an earlier script may have made invalid.
        if (result == kMethodError)
            return false;
        if (result == kMethodNone)
            continue;
        found = true;
        // Each script reads the arguments from the beginning. If they start at bit 40 and the
        // first script reads an int up to bit 72, the second is set back to 40; otherwise it would
        // begin behind the data.
        stream.SetReadOffset(start);
        if (!UnpackAndInvokeRPCMethod(*behaviour, *method, name, stream, info, *liveView))
            return false;
    }
    if (!found)
    {
        // No script ran: the game object is still there.
        auto* liveView = static_cast<NetworkView*>(Object::FindObjectByInstanceID(viewInstanceID));
        NetworkError(liveView, "RPC call failed because the function '%s' does not exist in any script attached to'%s'",
                     name, gameObject.GetName());
    }
    return found;
}

void ScriptRPCReceived(TransportKit::RPCParameters* parameters)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(parameters->context);
    BitStream stream;
    // The received bytes are copied into a stream of their own as packed bits, hence false for
    // right alignment, unlike the mode, which lies in the low end of its byte.
    stream.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    const char* name = parameters->functionName;
    NetworkViewID viewID;
    unsigned char modeBits = 0;
    // The order follows WriteRPCHeader: view ID first, then mode. If the ID cannot be read, the
    // mode is not tried.
    if (!viewID.Read(stream) || !stream.ReadBits(&modeBits, kRPCModeBits, true))
    {
        NetworkError(&manager, "Refused RPC '%s' from %s: its header is cut short", name,
                     parameters->sender.ToString().c_str());
        return;
    }
    const int mode = modeBits & 7;
    // Testing the log level first avoids building the sender's text for each call when full
    // logging is off.
    if (NetworkLogsFull())
        NetworkLogFull(&manager, "Received RPC '%s'- mode %d - sender %s", name, mode & 3,
                       parameters->sender.ToString().c_str());

    bool relay = false;
    // Only calls to a specific target carry this flag, buffered or not: modes 3 and 7 both give 3
    // under the mask. For other modes the arguments follow the mode directly, so reading a bit
    // there would shift them all.
    if ((mode & 3) == kRPCSpecificTarget && !stream.ReadBit(relay))
    {
        NetworkError(&manager, "Refused RPC '%s': its relay flag is missing", name);
        return;
    }
    // A relayed call is forwarded and not run here. This comes before the view lookup, so the
    // relaying peer does not need the view itself.
    if (relay)
    {
        int32_t target = -1;
        if (!stream.Read(target))
        {
            NetworkError(&manager, "Refused RPC '%s': its relay target is missing", name);
            return;
        }
        NetworkLogFull(&manager, "Relaying RPC '%s' to player %d", name, target);
        BitStream relayed;
        // The header is built again because the flag and the target have been taken off the
        // stream. A 0 bit replaces them, so the target sees a call meant for itself and does not
        // relay it again; the arguments follow.
        WriteRPCHeader(relayed, viewID, mode);
        relayed.Write0();
        relayed.Write(stream);
        manager.RelayRPCSpecificTarget(name, relayed, target);
        return;
    }

    NetworkView* view = manager.LookUpView(viewID);
    // A call for an unknown view ends here, before RelayRPC, so it is neither passed on nor run.
    // The group test below has the same effect.
    if (view == nullptr)
    {
        NetworkError(&manager, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                     viewID.ToString().c_str());
        return;
    }
    if (!manager.MayReceiveFromPlayer(parameters->sender, view->GetGroup()))
    {
        NetworkLogInfo(&manager, "RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // The whole call is copied only for a server that passes it on or keeps it.
    BitStream whole;
    // The copy is taken from the packet and not from the stream, whose header has already been
    // read, so it includes the header. In other cases RelayRPC receives an empty stream.
    if (manager.IsServer() && NetworkManager::RelaysRPCMode(mode))
        whole.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    const int viewInstanceID = view->GetInstanceID();
    // Relaying comes before the scripts run, so a call that fails in a local script has already
    // been through here.
    manager.RelayRPC(name, mode, viewID, view->GetGroup(), parameters->remoteTimestamp, parameters->sender, whole);
    // Relaying sends and may run no script, but check the view again all the same.
    view = static_cast<NetworkView*>(Object::FindObjectByInstanceID(viewInstanceID));
    if (view == nullptr || view->GetGameObjectPtr() == nullptr)
        return;
    // The view's own ID goes into the message info, and the timestamp is divided as a double to
    // keep its fraction: 2500 becomes 2.5. The result is not needed, as failures are reported
    // further down.
    InvokeRPC(*view->GetGameObjectPtr(), name, stream, manager.FindPlayerIndex(parameters->sender), view->GetViewID(),
              double(parameters->remoteTimestamp) / 1000.0, *view);
}
