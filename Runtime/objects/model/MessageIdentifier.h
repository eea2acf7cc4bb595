#pragma once
// Engine messages: one static descriptor per message, declared here and
// referred to directly by senders and by the classes that handle them. The
// dispatch table numbers them at engine start; until then every index is -1.
// The names are also the script method names that receive the messages.

#include <cstdint>
#include <cstring>

/// What a message carries: none, a class ID of the object carried, or one of these codes.
enum MessageParameterType : int
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    /// Sent as an integer; the script side passes it on as a float.
    kMessageParameterNumber = 100002,
    kMessageParameterControllerHit = 100003,
    kMessageParameterCollision = 100004,
    /// Pointer to three floats.
    kMessageParameterVelocity = 100005,
    kMessageParameterAnimatorRootMotion = 100006,
    kMessageParameterCollision2D = 100007,
};

/// The options bit set of a descriptor.
enum MessageOptions : int
{
    kMessageOptionNone = 0,
    /// Delivered to a class's all-messages handler (script behaviours).
    kSendToAllMessagesHandler = 1,
    /// Left out of the dispatch table: no index, cannot be registered or sent.
    kExcludeFromDispatchTable = 2,
    /// Not delivered to a disabled script behaviour.
    kDontSendToDisabledScripts = 4,
};

struct MessageDescriptor
{
    const char* name;
    /// The managed type a script method receiving the message takes; null for most.
    const char* scriptParameterName;
    int index;
    int parameterType;
    int options;

    MessageDescriptor() : name(""), scriptParameterName(nullptr), index(-1), parameterType(0), options(0) {}
    /// Enters the descriptor in the process-wide list (meant for static descriptors,
    /// which must outlive the list).
    MessageDescriptor(const char* name, int options, int parameterType, const char* scriptParameterName = nullptr);

    /// Takes the descriptor out of the list; for descriptors that do not live for
    /// the whole program (test fixtures).
    void Unregister();

    /// The declared descriptors in declaration order; walk with GetNext.
    struct ListNode
    {
        MessageDescriptor* descriptor;
        ListNode* next;
    };
    static ListNode* GetFirstDeclared();
    /// Shut-down: frees the list; the descriptors themselves are static.
    static void FreeAll();
};

/// Passed by reference with every message. Handlers may change it: senders read
/// results back (the next handler sees the change).
struct MessageData
{
    /// The parameter code or class ID of what is carried; 0 = nothing.
    int type;
    /// An integer, a bool or a pointer, by type.
    std::intptr_t data;
    /// A second word of some records; 0 otherwise.
    std::intptr_t extra;

    MessageData() : type(0), data(0), extra(0) {}
    MessageData(int type_, std::intptr_t data_, std::intptr_t extra_ = 0) : type(type_), data(data_), extra(extra_) {}

    static MessageData FromInt(int value) { return MessageData(kMessageParameterInt, value); }
    static MessageData FromBool(bool value) { return MessageData(kMessageParameterBool, value ? 1 : 0); }
    /// A float carried as its bits, so that the receiver gets it exactly.
    static MessageData FromFloat(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return MessageData(kMessageParameterNumber, static_cast<std::intptr_t>(bits));
    }
    template <class T>
    static MessageData FromPointer(int type, T* pointer)
    {
        return MessageData(type, reinterpret_cast<std::intptr_t>(pointer));
    }

    int GetInt() const { return static_cast<int>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        const auto bits = static_cast<std::uint32_t>(data);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    template <class T>
    T* GetPointer() const
    {
        return reinterpret_cast<T*>(data);
    }
};

// The declared messages.
extern MessageDescriptor kOnTriggerEnter;
extern MessageDescriptor kOnTriggerExit;
extern MessageDescriptor kOnTriggerStay;
extern MessageDescriptor kOnCollisionEnter;
extern MessageDescriptor kOnCollisionExit;
extern MessageDescriptor kOnCollisionStay;
extern MessageDescriptor kOnCollisionEnter2D;
extern MessageDescriptor kOnCollisionExit2D;
extern MessageDescriptor kOnCollisionStay2D;
extern MessageDescriptor kOnTriggerEnter2D;
extern MessageDescriptor kOnTriggerExit2D;
extern MessageDescriptor kOnTriggerStay2D;
extern MessageDescriptor kOnJointBreak;
extern MessageDescriptor kOnTransformChanged;
extern MessageDescriptor kOnParticleCollision;
extern MessageDescriptor kOnDidModifyMeshValidity;
extern MessageDescriptor kOnDidModifyMeshBounds;
extern MessageDescriptor kOnDidModifyMesh;
extern MessageDescriptor kOnLayersChanged;
extern MessageDescriptor kForceRecreateCollider;
extern MessageDescriptor kOnDidModifyAnimatorController;
extern MessageDescriptor kOnDidModifyMotion;
extern MessageDescriptor kOnDidModifyAvatar;
extern MessageDescriptor kOnDidModifyMeshDelete;
extern MessageDescriptor kOnDestroyedComponent;
extern MessageDescriptor kOnDidAddComponent;
extern MessageDescriptor kOnBecameVisible;
extern MessageDescriptor kOnBecameInvisible;
extern MessageDescriptor kOnConnectedToServer;
extern MessageDescriptor kOnApplicationQuit;
extern MessageDescriptor kOnRectTransformRemoved;
extern MessageDescriptor kOnRectTransformDimensionsChange;
extern MessageDescriptor kOnWillRenderObject;
extern MessageDescriptor kOnPreCull;
extern MessageDescriptor kOnPostRender;
extern MessageDescriptor kOnPreRender;
extern MessageDescriptor kOnAnimatorMove;
extern MessageDescriptor kOnControllerColliderHit;
extern MessageDescriptor kOnAnimatorMoveBuiltin;
extern MessageDescriptor kOnAnimatorIK;
extern MessageDescriptor kRecreateRigidBodyDependencies2D;
extern MessageDescriptor kOnServerInitialized;
extern MessageDescriptor kOnPlayerConnected;
extern MessageDescriptor kOnPlayerDisconnected;
extern MessageDescriptor kOnDisconnectedFromServer;
extern MessageDescriptor kOnDisconnectedFromMasterServer;
extern MessageDescriptor kOnFailedToConnect;
extern MessageDescriptor kOnFailedToConnectToMasterServer;
extern MessageDescriptor kOnMasterServerEvent;
extern MessageDescriptor kOnTerrainChanged;
extern MessageDescriptor kOnLevelWasLoaded;
extern MessageDescriptor kSetLightmapIndex;
extern MessageDescriptor kShiftLightmapIndex;
extern MessageDescriptor kOnApplicationPause;
extern MessageDescriptor kOnApplicationFocus;
extern MessageDescriptor kOnDidVelocityChange;

/// Bits of the supported-message masks of components and game objects.
enum SupportedMessageBits : int
{
    kSupportsCollisionStay = 1 << 0,
    kSupportsCollisionEnterExit = 1 << 1,
    kSupportsTransformChanged = 1 << 3,
    kSupportsWillRenderObject = 1 << 4,
    kSupportsVelocityChanged = 1 << 5,
    kSupportsAnimatorMove = 1 << 6,
    kSupportsAnimatorIK = 1 << 7,
    kSupportsCollision2D = 1 << 8,
};
