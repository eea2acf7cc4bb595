/*
 * Keeps the process-wide list of engine messages and defines the engine's messages as static
 * descriptors. Constructing a descriptor with arguments appends a small list node that points back
 * to it, so the definitions at the end fill the list during static initialisation. Other code then
 * walks the list from its first node, for instance to give the descriptors their indices.
 * Unregister takes out a single descriptor, FreeAll drops the nodes at shut-down, and both leave
 * the descriptors themselves untouched. Nothing here takes a lock, so changes to the list must not
 * overlap.
 */
#include "Runtime/objects/model/MessageIdentifier.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/ClassIDs.h"

#include <new>

namespace
{
// Constant-initialised, so descriptors constructed before anything else in
// static initialisation still find an empty list.
MessageDescriptor::ListNode* g_FirstDeclared = nullptr;
// Kept so that an append needs no walk. Both pointers are null together when the list is empty,
// and the last node's next is null.
MessageDescriptor::ListNode* g_LastDeclared = nullptr;
} // namespace

// Only the pointers to the two texts are stored, so the strings must live as long as the
// descriptor; the literals used below do.
MessageDescriptor::MessageDescriptor(const char* name_, int options_, int parameterType_,
                                     const char* scriptParameterName_)
    : name(name_), scriptParameterName(scriptParameterName_), index(-1), parameterType(parameterType_),
      options(options_)
{
    // The node is allocated apart from the descriptor, and both Unregister and FreeAll give it
    // back under this same label.
    void* memory = AllocateLabelled(sizeof(ListNode), alignof(ListNode), kMemPermanent);
    // Without memory the descriptor is still fully built, but a walk of the list will not meet it.
    if (memory == nullptr)
        return;
    ListNode* node = new (memory) ListNode{this, nullptr};
    // The first descriptor finds no tail and becomes the head as well; later ones hang behind the
    // current tail, which keeps declaration order.
    if (g_LastDeclared != nullptr)
        g_LastDeclared->next = node;
    else
        g_FirstDeclared = node;
    g_LastDeclared = node;
}

// Finds the node by the descriptor's address, not by its name, so a second descriptor with an
// equal name stays listed. An unlisted descriptor changes nothing, and the descriptor's own
// fields, index included, stay as they were.
void MessageDescriptor::Unregister()
{
    ListNode* previous = nullptr;
    for (ListNode* node = g_FirstDeclared; node != nullptr; previous = node, node = node->next)
    {
        if (node->descriptor != this)
            continue;
        if (previous != nullptr)
            previous->next = node->next;
        else
            g_FirstDeclared = node->next;
        // Removing the tail makes its predecessor the new tail. For a list of one node previous is
        // null, so head and tail both end up null and the next append starts afresh.
        if (g_LastDeclared == node)
            g_LastDeclared = previous;
        FreeLabelled(node, kMemPermanent);
        // Leaving at once matters: the loop step would read next from the node just freed.
        return;
    }
}

MessageDescriptor::ListNode* MessageDescriptor::GetFirstDeclared()
{
    return g_FirstDeclared;
}

void MessageDescriptor::FreeAll()
{
    ListNode* node = g_FirstDeclared;
    while (node != nullptr)
    {
        ListNode* next = node->next;
        FreeLabelled(node, kMemPermanent);
        node = next;
    }
    // With both ends null a repeated call does nothing, and a descriptor constructed later starts
    // a new list instead of writing to a freed tail.
    g_FirstDeclared = nullptr;
    g_LastDeclared = nullptr;
}

// In declaration order: the numbering sorts by name, so the order here only
// decides which of two conflicting declarations wins.
MessageDescriptor kOnTriggerEnter("OnTriggerEnter", kSendToAllMessagesHandler, ClassID_Collider);
MessageDescriptor kOnTriggerExit("OnTriggerExit", kSendToAllMessagesHandler, ClassID_Collider);
MessageDescriptor kOnTriggerStay("OnTriggerStay", kSendToAllMessagesHandler, ClassID_Collider);
// These carry one of the parameter codes, 100004, where the trigger messages above carry a class
// ID; parameterType holds either kind.
MessageDescriptor kOnCollisionEnter("OnCollisionEnter", kSendToAllMessagesHandler, kMessageParameterCollision);
MessageDescriptor kOnCollisionExit("OnCollisionExit", kSendToAllMessagesHandler, kMessageParameterCollision);
MessageDescriptor kOnCollisionStay("OnCollisionStay", kSendToAllMessagesHandler, kMessageParameterCollision);
MessageDescriptor kOnCollisionEnter2D("OnCollisionEnter2D", kSendToAllMessagesHandler, kMessageParameterCollision2D);
MessageDescriptor kOnCollisionExit2D("OnCollisionExit2D", kSendToAllMessagesHandler, kMessageParameterCollision2D);
MessageDescriptor kOnCollisionStay2D("OnCollisionStay2D", kSendToAllMessagesHandler, kMessageParameterCollision2D);
MessageDescriptor kOnTriggerEnter2D("OnTriggerEnter2D", kSendToAllMessagesHandler, ClassID_Collider2D);
MessageDescriptor kOnTriggerExit2D("OnTriggerExit2D", kSendToAllMessagesHandler, ClassID_Collider2D);
MessageDescriptor kOnTriggerStay2D("OnTriggerStay2D", kSendToAllMessagesHandler, ClassID_Collider2D);
MessageDescriptor kOnJointBreak("OnJointBreak", kSendToAllMessagesHandler, kMessageParameterNumber);
// Without kSendToAllMessagesHandler the message does not go to a class's all-messages handler, so
// script behaviours do not get it that way.
MessageDescriptor kOnTransformChanged("OnTransformChanged", kMessageOptionNone, kMessageParameterInt);
MessageDescriptor kOnParticleCollision("OnParticleCollision", kSendToAllMessagesHandler, ClassID_GameObject);
MessageDescriptor kOnDidModifyMeshValidity("OnDidModifyMeshValidity", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kOnDidModifyMeshBounds("OnDidModifyMeshBounds", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kOnDidModifyMesh("OnDidModifyMesh", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kOnLayersChanged("OnLayersChanged", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kForceRecreateCollider("ForceRecreateCollider", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kOnDidModifyAnimatorController("OnDidModifyAnimatorController", kMessageOptionNone,
                                                 kMessageParameterNone);
MessageDescriptor kOnDidModifyMotion("OnDidModifyMotion", kMessageOptionNone, kMessageParameterNone);
MessageDescriptor kOnDidModifyAvatar("OnDidModifyAvatar", kMessageOptionNone, kMessageParameterNone);
// Unlike the mesh messages above, this one carries the mesh.
MessageDescriptor kOnDidModifyMeshDelete("OnDidModifyMeshDelete", kMessageOptionNone, ClassID_Mesh);
// Joins the list like the rest; the option is what tells the numbering to pass over it, leaving
// index at -1.
MessageDescriptor kOnDestroyedComponent("OnDestroyedComponent", kExcludeFromDispatchTable, kMessageParameterNone);
MessageDescriptor kOnDidAddComponent("OnDidAddComponent", kMessageOptionNone, ClassID_Component);
MessageDescriptor kOnBecameVisible("OnBecameVisible", kSendToAllMessagesHandler, kMessageParameterNone);
MessageDescriptor kOnBecameInvisible("OnBecameInvisible", kSendToAllMessagesHandler, kMessageParameterNone);
MessageDescriptor kOnConnectedToServer("OnConnectedToServer", kSendToAllMessagesHandler, kMessageParameterNone);
MessageDescriptor kOnApplicationQuit("OnApplicationQuit", kSendToAllMessagesHandler, kMessageParameterNone);
MessageDescriptor kOnRectTransformRemoved("OnRectTransformRemoved", kSendToAllMessagesHandler, kMessageParameterNone);
MessageDescriptor kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", kSendToAllMessagesHandler,
                                                   kMessageParameterNone);
// The two options combine as bits: 1 | 4 gives 5, so scripts get the message through the
// all-messages handler, but not while they are disabled.
MessageDescriptor kOnWillRenderObject("OnWillRenderObject", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                                      kMessageParameterNone);
MessageDescriptor kOnPreCull("OnPreCull", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                             kMessageParameterNone);
MessageDescriptor kOnPostRender("OnPostRender", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                                kMessageParameterNone);
MessageDescriptor kOnPreRender("OnPreRender", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                               kMessageParameterNone);
MessageDescriptor kOnAnimatorMove("OnAnimatorMove", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                                  kMessageParameterNone);
MessageDescriptor kOnControllerColliderHit("OnControllerColliderHit", kSendToAllMessagesHandler,
                                           kMessageParameterControllerHit);
// A separate message from kOnAnimatorMove: it carries root motion data and leaves out the
// all-messages handler, while that one carries nothing and goes to scripts.
MessageDescriptor kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", kMessageOptionNone,
                                         kMessageParameterAnimatorRootMotion);
MessageDescriptor kOnAnimatorIK("OnAnimatorIK", kSendToAllMessagesHandler | kDontSendToDisabledScripts,
                                kMessageParameterInt);
MessageDescriptor kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", kMessageOptionNone,
                                                   ClassID_Rigidbody2D);
// The value travels as an integer, while the fourth argument names the managed type that the
// script method takes.
MessageDescriptor kOnServerInitialized("OnServerInitialized", kSendToAllMessagesHandler, kMessageParameterInt,
                                       "NetworkPlayer");
MessageDescriptor kOnPlayerConnected("OnPlayerConnected", kSendToAllMessagesHandler, kMessageParameterInt,
                                     "NetworkPlayer");
MessageDescriptor kOnPlayerDisconnected("OnPlayerDisconnected", kSendToAllMessagesHandler, kMessageParameterInt,
                                        "NetworkPlayer");
MessageDescriptor kOnDisconnectedFromServer("OnDisconnectedFromServer", kSendToAllMessagesHandler,
                                            kMessageParameterInt, "NetworkDisconnection");
MessageDescriptor kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kSendToAllMessagesHandler,
                                                  kMessageParameterInt, "NetworkDisconnection");
MessageDescriptor kOnFailedToConnect("OnFailedToConnect", kSendToAllMessagesHandler, kMessageParameterInt,
                                     "NetworkConnectionError");
MessageDescriptor kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kSendToAllMessagesHandler,
                                                   kMessageParameterInt, "NetworkConnectionError");
MessageDescriptor kOnMasterServerEvent("OnMasterServerEvent", kSendToAllMessagesHandler, kMessageParameterInt,
                                       "MasterServerEvent");
MessageDescriptor kOnTerrainChanged("OnTerrainChanged", kSendToAllMessagesHandler, kMessageParameterInt,
                                    "TerrainChangedFlags");
MessageDescriptor kOnLevelWasLoaded("OnLevelWasLoaded", kSendToAllMessagesHandler, kMessageParameterInt);
MessageDescriptor kSetLightmapIndex("SetLightmapIndex", kSendToAllMessagesHandler, kMessageParameterInt);
MessageDescriptor kShiftLightmapIndex("ShiftLightmapIndex", kSendToAllMessagesHandler, kMessageParameterInt);
MessageDescriptor kOnApplicationPause("OnApplicationPause", kSendToAllMessagesHandler, kMessageParameterBool);
MessageDescriptor kOnApplicationFocus("OnApplicationFocus", kSendToAllMessagesHandler, kMessageParameterBool);
MessageDescriptor kOnDidVelocityChange("OnDidVelocityChange", kDontSendToDisabledScripts, kMessageParameterVelocity);
