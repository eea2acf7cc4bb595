// Network instantiation: the caller clones a listed prefab here and sends
// one buffered message that makes every other peer clone it at the same pose
// with the same view IDs; each peer then tells the clone's scripts with
// "OnNetworkInstantiate".

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/objects/InstantiateMessage.h"
#include "Runtime/network/rpc/ScriptRPC.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ObjectCloning.h"
#include "Runtime/objects/model/Transform.h"

#include <vector>

using TransportKit::BitStream;

namespace
{

constexpr const char* kInstantiateRPC = "__RPCNetworkInstantiate";
constexpr int kRPCAllBuffered = 6;

/// Counting (ids null): every NetworkView adds 1 to count. Assigning: each
/// view takes the next ID while count lasts; then count becomes -1 and the
/// walk stops at every level.
void AssignViewIDsInHierarchy(Transform& transform, const NetworkViewID*& ids, int& count, bool assign)
{
    // An object's own views come before those of its children, in component and child order.
    // Counting on the prefab and assigning on each clone use this same walk, so the nth ID lands
    // on the matching view on every peer whose prefab has the same layout.
    GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFromClassID(ClassID(NetworkView)))
            continue;
        if (!assign)
        {
            ++count;
            continue;
        }
        if (count <= 0)
        {
            // -1 tells "more views than IDs" apart from an exact match, which ends at 0, and from
            // spare IDs, which leave a positive count. Two IDs for three views go 2, 1, 0, then
            // -1; three IDs for two views end at 1.
            count = -1;
            return;
        }
        static_cast<NetworkView&>(component).SetViewID(*ids++);
        --count;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
        {
            AssignViewIDsInHierarchy(*child, ids, count, assign);
            if (assign && count < 0)
                return;
        }
    }
}

// Gathers the instance IDs of the scripts in the same parent-first order as the view ID walk,
// which is the order the handlers are called in.
void CollectScripts(Transform& transform, std::vector<int>& scripts)
{
    GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (component.IsDerivedFromClassID(ClassID(MonoBehaviour)))
            scripts.push_back(component.GetInstanceID());
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            CollectScripts(*child, scripts);
    }
}

void SendOnNetworkInstantiate(Transform& root, TransportKit::Time time, int senderPlayer)
{
    // By instance ID: a handler may destroy what comes after it.
    std::vector<int> scripts;
    CollectScripts(root, scripts);
    NetworkMessageInfo info;
    // Milliseconds to seconds: 2500 becomes 2.5.
    info.timestamp = double(time) / 1000.0;
    info.sender = senderPlayer;
    for (int id : scripts)
    {
        Object* object = Object::FindObjectByInstanceID(id);
        if (object == nullptr)
            continue;
        auto& behaviour = static_cast<MonoBehaviour&>(*object);
        GameObject* gameObject = behaviour.GetGameObjectPtr();
        // A script component without an instance has nothing to call; it is reported and the
        // remaining scripts still get their message.
        if (!behaviour.HasInstance())
        {
            NetworkError(gameObject, "Network instantiated object, %s, has a missing script component attached",
                         gameObject != nullptr ? gameObject->GetName() : "");
            continue;
        }
        ScriptingMethod* method = behaviour.GetScriptCache()->GetMethod(kScriptMethodNetworkInstantiate);
        if (method == nullptr)
            continue;
        // The handler has no arguments on the wire, so the payload is empty and only the message
        // info carries data.
        BitStream empty;
        UnpackAndInvokeRPCMethod(behaviour, *method, "OnNetworkInstantiate", empty, info, behaviour);
    }
}

} // namespace

// A GUID that is already listed keeps its first prefab, since emplace does not replace. The
// reverse map is rebuilt after each addition.
void NetworkManager::AddInstantiablePrefab(const PrefabGUID& guid, GameObject& prefab)
{
    m_AssetToPrefab.emplace(guid, PPtr<GameObject>(&prefab));
    RebuildPrefabToAsset();
}

// Null has two causes: the GUID is not listed, or it is listed but its prefab does not resolve.
// InstantiateReceived looks in the map itself first to report them apart.
GameObject* NetworkManager::FindInstantiablePrefab(const PrefabGUID& guid) const
{
    const auto listed = m_AssetToPrefab.find(guid);
    return listed != m_AssetToPrefab.end() ? static_cast<GameObject*>(listed->second) : nullptr;
}

// Derives the map from prefab instance ID to GUID that Instantiate searches. It must be rebuilt
// after any change to m_AssetToPrefab. If two GUIDs name one prefab, the first in map order is
// kept.
void NetworkManager::RebuildPrefabToAsset()
{
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
}

// Checks the prefab, allocates the view IDs, sends the message, and then makes the local clone by
// reading that same message back through InstantiateReceived. The result is the cloned game object
// or component, matching what was passed in, or null on failure.
Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    if (m_PeerType == kNetworkDisconnected)
    {
        NetworkError(this, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = nullptr;
    uint8_t componentIndex = kInstantiateWholeGameObject;
    if (prefab.IsDerivedFromClassID(ClassID(GameObject)))
        gameObject = static_cast<GameObject*>(&prefab);
    else if (prefab.IsDerivedFromClassID(ClassID(Component)))
    {
        auto& component = static_cast<Component&>(prefab);
        gameObject = component.GetGameObjectPtr();
        if (gameObject != nullptr)
        {
            // The index travels as one byte in which 255 means the whole game object, so only 0 to
            // 254 can name a component.
            for (int i = 0; i < gameObject->GetComponentCount() && i < kInstantiateWholeGameObject; ++i)
            {
                if (&gameObject->GetComponentAtIndex(i) == &component)
                    componentIndex = static_cast<uint8_t>(i);
            }
        }
    }
    if (gameObject == nullptr || gameObject->GetTransformPtr() == nullptr)
    {
        NetworkError(this, "The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    // Only listed prefabs have a GUID the other peers can look up; an ordinary scene object stops
    // here.
    const auto listed = m_PrefabToAsset.find(gameObject->GetInstanceID());
    if (listed == m_PrefabToAsset.end())
    {
        NetworkError(this, "The object %s must be a prefab in the project view.", prefab.GetName());
        return nullptr;
    }

    int count = 0;
    const NetworkViewID* none = nullptr;
    // The counting pass never touches the ID pointer, so null is fine here.
    AssignViewIDsInHierarchy(*gameObject->GetTransformPtr(), none, count, false);
    std::vector<NetworkViewID> ids;
    // The caller allocates one ID per view for everyone; the other peers take these from the
    // message and allocate none.
    for (int i = 0; i < count; ++i)
        ids.push_back(AllocateViewID());

    InstantiateMessage message;
    message.group = group;
    message.guid = listed->second;
    message.componentIndex = componentIndex;
    message.position = position;
    message.rotation = rotation;
    message.viewIDs = ids;
    BitStream stream;
    WriteInstantiateMessage(stream, message);
    // Sent before the local clone exists, so whatever its scripts send while waking comes after
    // the message that creates it elsewhere. A prefab without views sends a default view ID in
    // place of the first one.
    PerformRPC(kInstantiateRPC, kRPCAllBuffered, stream, ids.empty() ? NetworkViewID() : ids.front(), group);
    stream.ResetReadPointer();
    return InstantiateReceived(stream, m_PlayerID, TransportKit::GetTime());
}

// Shared by the caller and the receiving peers. The order matters: clone, name, pose and view IDs
// first, then wake, then the script message, so that scripts run on a clone that is already placed
// and has its network identity.
Object* NetworkManager::InstantiateReceived(BitStream& stream, int senderPlayer, TransportKit::Time time)
{
    InstantiateMessage message;
    if (!ReadInstantiateMessage(stream, message))
    {
        NetworkError(this, "Refused a Network.Instantiate message: it is cut short or counts more view IDs than it holds");
        return nullptr;
    }
    if (m_AssetToPrefab.find(message.guid) == m_AssetToPrefab.end())
    {
        NetworkError(this, "Network.Instantiate on the receiving client failed because the asset couldn't be found "
                           "in the project");
        return nullptr;
    }
    GameObject* prefab = FindInstantiablePrefab(message.guid);
    if (prefab == nullptr || prefab->GetTransformPtr() == nullptr)
    {
        NetworkError(this, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (message.componentIndex != kInstantiateWholeGameObject)
    {
        // The index was chosen from the sender's copy of the prefab, so it is checked against this
        // peer's component count before use.
        if (message.componentIndex >= prefab->GetComponentCount())
        {
            NetworkError(this, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(message.componentIndex);
    }

    TempRemapTable table;
    Object* clone = CloneObjectWithTable(*source, table);
    if (clone == nullptr)
        return nullptr;
    // Cloning from a component gives back a component; the name, pose and view IDs belong to its
    // game object.
    GameObject* cloneObject = clone->IsDerivedFromClassID(ClassID(GameObject))
                                  ? static_cast<GameObject*>(clone)
                                  : static_cast<Component*>(clone)->GetGameObjectPtr();
    Transform& root = *cloneObject->GetTransformPtr();
    cloneObject->SetName((std::string(prefab->GetName()) + "(Clone)").c_str());
    root.SetPositionAndRotation(message.position, message.rotation);

    const NetworkViewID* next = message.viewIDs.data();
    int left = static_cast<int>(message.viewIDs.size());
    AssignViewIDsInHierarchy(root, next, left, true);
    // A mismatch in either direction is only reported: the clone stays, with as many IDs assigned
    // as could be matched.
    if (left != 0)
        NetworkError(this, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    // Waking can destroy the clone, so its root is remembered by instance ID and looked up again
    // instead of using the reference.
    const int rootID = root.GetInstanceID();
    AwakeClones(table);
    // Waking may run scripts that destroy the clone.
    if (auto* awake = static_cast<Transform*>(Object::FindObjectByInstanceID(rootID)))
        SendOnNetworkInstantiate(*awake, time, senderPlayer);
    // The OnNetworkInstantiate handlers may also destroy the clone, so it is looked up once more
    // and null replaces a dangling pointer.
    return Object::FindObjectByInstanceID(rootID) != nullptr ? clone : nullptr;
}

// Receiving side of Instantiate: checks the group, makes the clone, then hands the unchanged
// payload to RelayRPC with the original sender and timestamp.
void NetworkManager::RPCNetworkInstantiate(TransportKit::RPCParameters* parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters->context);
    BitStream stream;
    stream.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    int32_t group = 0;
    // The group is the first field of the message, so it can be read alone and checked before
    // anything else is decoded or cloned.
    if (!stream.Read(group))
    {
        NetworkError(&self, "Refused a Network.Instantiate message: it is cut short");
        return;
    }
    // A sender barred from the group ends the handler here, so the message is neither cloned nor
    // relayed.
    if (!self.MayReceiveFromPlayer(parameters->sender, group))
    {
        NetworkLogInfo(&self, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // Back to the start, because InstantiateReceived reads the whole message, group included.
    stream.ResetReadPointer();
    self.InstantiateReceived(stream, self.FindPlayerIndex(parameters->sender), parameters->remoteTimestamp);
    stream.ResetReadPointer();
    // The relay does not depend on the local clone: the result above is not looked at.
    self.RelayRPC(kInstantiateRPC, kRPCAllBuffered, NetworkViewID(), group, parameters->remoteTimestamp,
                  parameters->sender, stream);
}
