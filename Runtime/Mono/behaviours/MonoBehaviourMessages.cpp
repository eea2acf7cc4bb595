/*
 * Delivers engine messages to script methods. One pair of handlers, registered for the behaviour
 * class, takes any message index, and that index offset by kScriptMethodCount picks the script's
 * method slot. HandleMessage then turns the message data into a single managed argument according
 * to its type and passes it on with the method. Collision arguments come from factories that have
 * to be set beforehand, otherwise those messages are dropped. GetSupportedMessages reads the same
 * slots to report which groups of messages a script implements.
 */
#include "Runtime/Mono/behaviours/MonoBehaviourMessages.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"

namespace
{
// The dispatch passes a plain Object; the cast relies on the registration below naming the
// MonoBehaviour class.
void HandleAnyMessage(Object& receiver, int messageIndex, MessageData& data)
{
    static_cast<MonoBehaviour&>(receiver).HandleMessage(messageIndex, data);
}

bool CanHandleAnyMessage(Object& receiver, int messageIndex, MessageData&)
{
    return static_cast<MonoBehaviour&>(receiver).CanHandleMessage(messageIndex);
}

CollisionArgumentFactory g_Collision2DArgumentFactory = nullptr;
CollisionArgumentFactory g_CollisionArgumentFactory = nullptr;

// Boxing copies the value into a new managed object, so callers may pass the address of a local.
MonoObject* BoxValue(MonoClass* klass, void* value)
{
    return mono_value_box(mono_domain_get(), klass, value);
}
} // namespace

void SetCollision2DArgumentFactory(CollisionArgumentFactory factory)
{
    g_Collision2DArgumentFactory = factory;
}

void SetCollisionArgumentFactory(CollisionArgumentFactory factory)
{
    g_CollisionArgumentFactory = factory;
}

void RegisterMonoBehaviourMessageHandler()
{
    RegisterAllMessagesHandler(ClassID(MonoBehaviour), &HandleAnyMessage, &CanHandleAnyMessage);
}

bool MonoBehaviour::CanHandleMessage(int messageNumber) const
{
    // Message slots follow the fixed script methods: message 3 is looked up at kScriptMethodCount
    // + 3.
    return HasInstance() && GetMethod(kScriptMethodCount + messageNumber) != nullptr;
}

void MonoBehaviour::HandleMessage(int messageNumber, MessageData& data)
{
    ScriptingMethod* method = GetMethod(kScriptMethodCount + messageNumber);
    if (method == nullptr || !HasInstance())
        return;
    const MessageDispatchTable* table = GetMessageDispatchTable();
    // Without a dispatch table the options are 0, so the message reaches a disabled script too.
    const int options = table != nullptr ? table->CopyMessage(messageNumber).options : 0;
    if (!GetEnabled() && (options & kDontSendToDisabledScripts) != 0)
        return;

    // Stays null for a message without a parameter, and the method is still invoked.
    MonoObject* argument = nullptr;
    switch (data.type)
    {
        case kMessageParameterNone:
            break;
        case kMessageParameterInt:
        {
            // A message that names its managed type (NetworkPlayer, an
            // enumeration) boxes the int as the parameter's value type: the
            // call by name finds no method for a boxed Int32 there.
            int value = data.GetInt();
            // For a method that takes an enumeration, the int 2 becomes a boxed enumeration value
            // 2. With no parameter class, or with a reference type, it is boxed as Int32.
            MonoClass* parameterClass = GetScriptingMethodFirstParameterClass(method->method);
            const bool declaredValueType = parameterClass != nullptr && mono_class_is_valuetype(parameterClass);
            argument = BoxValue(declaredValueType ? parameterClass : mono_get_int32_class(), &value);
            break;
        }
        case kMessageParameterBool:
        {
            // The boxing reads the value through its address, so it must first be stored in the
            // runtime's own boolean type.
            MonoBoolean value = data.GetBool() ? 1 : 0;
            argument = BoxValue(mono_get_boolean_class(), &value);
            break;
        }
        case kMessageParameterNumber:
        {
            // Senders store the float's bits (MessageData::FromFloat).
            float value = data.GetFloat();
            argument = BoxValue(mono_get_single_class(), &value);
            break;
        }
        case kMessageParameterControllerHit:
        {
            // A managed object given as is, checked against the parameter.
            argument = data.GetPointer<MonoObject>();
            MonoClass* parameterClass = GetScriptingMethodFirstParameterClass(method->method);
            MonoClass* argumentClass = argument != nullptr ? mono_object_get_class(argument) : nullptr;
            // A null argument skips the check and goes to the method as null. On a mismatch the
            // error is logged with this behaviour's ID and the method is not called.
            if (argument != nullptr && !ScriptingClassIsSubclassOf(argumentClass, parameterClass))
            {
                ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't "
                                               "match %s.",
                                               GetScriptingMethodName(method->method),
                                               parameterClass != nullptr ? GetScriptingClassName(parameterClass) : "",
                                               GetScriptingClassName(argumentClass)),
                                  GetInstanceID());
                return;
            }
            break;
        }
        case kMessageParameterCollision2D:
            // One record per receiving method, made by the 2D physics module.
            argument = g_Collision2DArgumentFactory != nullptr ? g_Collision2DArgumentFactory(data) : nullptr;
            // Here null means there is nothing to deliver, unlike the cases above, where a null
            // argument still goes on to the call.
            if (argument == nullptr)
                return;
            break;
        case kMessageParameterCollision:
            // One record per receiving method, made by the 3D physics module.
            argument = g_CollisionArgumentFactory != nullptr ? g_CollisionArgumentFactory(data) : nullptr;
            if (argument == nullptr)
                return;
            break;
        default:
            // The remaining types are read as an engine object pointer, which the script receives
            // as its managed object.
            argument = ObjectToScriptingObject(data.GetPointer<Object>());
            break;
    }
    InvokeMethodOrCoroutine(method, argument);
}

int MonoBehaviour::GetSupportedMessages()
{
    if (!HasInstance())
        return 0;
    auto has = [this](const MessageDescriptor& message) {
        // A negative index would land among the fixed script methods: -1 would read slot
        // kScriptMethodCount - 1 and could report a message the script does not handle.
        return message.index >= 0 && GetMethod(kScriptMethodCount + message.index) != nullptr;
    };
    int mask = 0;
    if (has(kOnCollisionStay))
        mask |= kSupportsCollisionStay;
    // Enter and exit share one bit, so a script with only an exit method sets it as well. Stay has
    // its own bit above, whereas the three 2D messages below share a single one.
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= kSupportsCollisionEnterExit;
    if (has(kOnWillRenderObject))
        mask |= kSupportsWillRenderObject;
    if (has(kOnAnimatorMove))
        mask |= kSupportsAnimatorMove;
    if (has(kOnAnimatorIK))
        mask |= kSupportsAnimatorIK;
    if (has(kOnCollisionEnter2D) || has(kOnCollisionExit2D) || has(kOnCollisionStay2D))
        mask |= kSupportsCollision2D;
    return mask;
}
