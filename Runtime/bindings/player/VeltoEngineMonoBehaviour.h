/*
 * Declares the native side of the managed MonoBehaviour, with one function for each managed method
 * plus the function that registers them all. Each takes the ScriptingRaise through which it
 * reports script errors, then the managed object itself, then the managed arguments in order.
 */
#pragma once
// The internal calls of the managed VeltoEngine.MonoBehaviour: delayed calls
// by name, coroutines and the GUI layout switch of the script behaviour
// behind `this`.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

void MonoBehaviour_ctor(ScriptingRaise& raise, MonoObject* self);
void MonoBehaviour_Internal_CancelInvokeAll(ScriptingRaise& raise, MonoObject* self);
MonoBoolean MonoBehaviour_Internal_IsInvokingAll(ScriptingRaise& raise, MonoObject* self);
// Raises the same exceptions as InvokeRepeating, to which it forwards with rate 0.
void MonoBehaviour_Invoke(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, float time);
/// Raises the engine exception for a rate neither above 0.00001 nor 0.
void MonoBehaviour_InvokeRepeating(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, float time,
                                   float repeatRate);
void MonoBehaviour_CancelInvoke(ScriptingRaise& raise, MonoObject* self, MonoString* methodName);
MonoBoolean MonoBehaviour_IsInvoking(ScriptingRaise& raise, MonoObject* self, MonoString* methodName);
// Returns null when the routine is null or no behaviour is found, with an exception raised in both
// cases.
MonoObject* MonoBehaviour_StartCoroutine_Auto(ScriptingRaise& raise, MonoObject* self, MonoObject* routine);
// The value is handed on together with the name when the coroutine is started.
MonoObject* MonoBehaviour_StartCoroutine(ScriptingRaise& raise, MonoObject* self, MonoString* methodName,
                                         MonoObject* value);
void MonoBehaviour_StopCoroutine(ScriptingRaise& raise, MonoObject* self, MonoString* methodName);
void MonoBehaviour_StopCoroutine_Auto(ScriptingRaise& raise, MonoObject* self, MonoObject* routine);
void MonoBehaviour_StopAllCoroutines(ScriptingRaise& raise, MonoObject* self);
// The flag crosses as a byte: reads give 0 or 1, and writes take any non-zero value as true.
MonoBoolean MonoBehaviour_get_useGUILayout(ScriptingRaise& raise, MonoObject* self);
void MonoBehaviour_set_useGUILayout(ScriptingRaise& raise, MonoObject* self, MonoBoolean value);

void RegisterMonoBehaviourInternalCalls(InternalCallRegistrar registrar);
