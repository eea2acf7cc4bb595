/*
 * Holds answers in arrival order behind a lock until the player loop takes them out. An entry is
 * either a method name with a number or a function that receives the script receiver. Delivery
 * removes one entry under the lock and runs it afterwards.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

#include <deque>

namespace
{
struct QueuedCallback
{
    // The pointer is stored, not the text, so the name must outlive the queue entry; a string
    // literal does.
    const char* method = nullptr;
    int value = 0;
    std::function<void(GameCenterScriptAnswers&)> answer;
};

struct CallbackQueue
{
    Mutex lock;
    std::deque<QueuedCallback> entries;
};

CallbackQueue& Queue()
{
    // Never destroyed: completion threads may still queue during exit.
    static CallbackQueue* queue = new CallbackQueue();
    return *queue;
}
} // namespace

void QueueGameCenterCallback(const char* method, int value)
{
    CallbackQueue& queue = Queue();
    Mutex::AutoLock lock(queue.lock);
    queue.entries.push_back({method, value, nullptr});
}

void QueueGameCenterAnswer(std::function<void(GameCenterScriptAnswers& answers)> answer)
{
    CallbackQueue& queue = Queue();
    Mutex::AutoLock lock(queue.lock);
    queue.entries.push_back({nullptr, 0, std::move(answer)});
}

void ProcessGameCenterCallbacks()
{
    QueuedCallback front;
    {
        CallbackQueue& queue = Queue();
        Mutex::AutoLock lock(queue.lock);
        if (queue.entries.empty())
            return;
        // Moved out before the pop destroys the entry, so the captured records survive until the
        // call below.
        front = std::move(queue.entries.front());
        queue.entries.pop_front();
    }
    if (front.answer)
        front.answer(GetGameCenterScriptAnswers());
    else if (front.method != nullptr)
        GetGameCenterScriptAnswers().CallWithInt(front.method, front.value);
}

size_t GetQueuedGameCenterCallbackCount()
{
    CallbackQueue& queue = Queue();
    Mutex::AutoLock lock(queue.lock);
    return queue.entries.size();
}

void ClearGameCenterCallbacksForTests()
{
    CallbackQueue& queue = Queue();
    Mutex::AutoLock lock(queue.lock);
    queue.entries.clear();
}
