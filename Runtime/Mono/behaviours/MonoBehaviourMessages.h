#pragma once
// Engine messages to script behaviours: one handler for every message of the
// dispatch table, which calls the script's method entry of that message.

/// Registers the behaviour class's all-messages handler and its test with
/// the message dispatch (the class's post-initialisation).
void RegisterMonoBehaviourMessageHandler();

#include "Runtime/Mono/runtime/MonoIncludes.h"

struct MessageData;

/// Makes the managed argument of a collision message from its engine record
/// for one receiving method; the physics module that owns the record fills
/// it. Null (the default, or its answer) sends nothing to the method.
using CollisionArgumentFactory = MonoObject* (*)(const MessageData& data);
void SetCollision2DArgumentFactory(CollisionArgumentFactory factory);
/// The same for the 3D collision messages.
void SetCollisionArgumentFactory(CollisionArgumentFactory factory);
