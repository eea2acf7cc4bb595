#pragma once
// Engine messages to script behaviours: one handler for every message of the
// dispatch table, which calls the script's method entry of that message.

/// Registers the behaviour class's all-messages handler and its test with
/// the message dispatch (the class's post-initialisation).
void RegisterMonoBehaviourMessageHandler();
