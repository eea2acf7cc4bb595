#pragma once
// Messages by method name to the scripts of game objects: every script
// behaviour of the game object that has a method of that name is called
// with one optional argument, enabled or not; an inactive game object gets
// nothing. Exceptions of a receiver are logged by the call and the delivery
// goes on. A receiver may destroy what the walk is on: the walk never reads
// a destroyed game object again. Main thread only.

#include "Runtime/Mono/runtime/MonoIncludes.h"

class GameObject;

/// The option a script passes with a message.
enum SendMessageOptions
{
    /// A message that reaches no receiver is reported as an error.
    kSendMessageRequireReceiver = 0,
    kSendMessageDontRequireReceiver = 1,
};

/// To the game object's own scripts; true when a method was called. Stops
/// when a call destroys the game object.
bool SendScriptMessageToGameObject(GameObject& gameObject, const char* methodName, MonoObject* value);
/// To the game object, then down its hierarchy depth first in child order:
/// to the children it has once its own scripts were called, each while it lives.
bool BroadcastScriptMessage(GameObject& gameObject, const char* methodName, MonoObject* value);
/// To the game object, then to each ancestor up to the root. When a call
/// destroys the current game object the walk goes on from the parent it had
/// before the call, while that parent lives.
bool SendScriptMessageUpwards(GameObject& gameObject, const char* methodName, MonoObject* value);

enum ScriptMessageWalk
{
    kScriptMessageToGameObject,
    kScriptMessageBroadcast,
    kScriptMessageUpwards,
};

/// The message of the script API: the walk, then, when the options require a
/// receiver and none was found, the error "<call> <method> has no receiver!"
/// against the game object.
void SendScriptMessageWithOptions(ScriptMessageWalk walk, GameObject& gameObject, const char* methodName,
                                  MonoObject* value, int options);
