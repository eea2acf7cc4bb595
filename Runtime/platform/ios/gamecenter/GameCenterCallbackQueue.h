#pragma once
// The Game Center answers that wait for the player loop: GameKit completions
// queue them from any thread, and each loop pass delivers at most one, the
// oldest, on the main thread. The managed call runs after the queue's lock
// is released, so a script that queues more (or a completion thread that
// queues meanwhile) never waits on a script.

#include <cstddef>
#include <functional>

class GameCenterScriptAnswers;

/// Appends (method, value); kGameCenterNoArgument for a method without
/// argument. The method name is a static text. Any thread.
void QueueGameCenterCallback(const char* method, int value);
/// Appends an answer that hands records to scripts: it runs on the main
/// thread in its turn, so script callbacks never run on a completion thread.
void QueueGameCenterAnswer(std::function<void(GameCenterScriptAnswers& answers)> answer);
/// Delivers the oldest queued answer, if any. Main thread, once per loop pass.
void ProcessGameCenterCallbacks();
/// Answers waiting.
size_t GetQueuedGameCenterCallbackCount();
/// Drops every waiting answer (tests).
void ClearGameCenterCallbacksForTests();
