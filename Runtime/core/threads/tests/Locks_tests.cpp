/*
 * Checks the locks, the semaphore and the main-thread test with short-lived std threads. Plain
 * variables written by a helper thread are read only after its join, which makes the write
 * visible; those read earlier are atomic or guarded by a lock. Short sleeps give another thread
 * time to reach a blocking call before the test goes on.
 */
#include "Runtime/core/threads/FastMutex.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// IsLocked answers whether some other thread holds the mutex, so the owner gets false at any depth
// and a second thread has to ask. Two locks need two unlocks before that thread sees it free.
TEST(Mutex, OwnerMayLockAgainAndSeesItUnlocked)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    EXPECT_FALSE(mutex.IsLocked());
    bool seenLocked = false;
    std::thread other([&] { seenLocked = mutex.IsLocked(); });
    other.join();
    EXPECT_TRUE(seenLocked);
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] { seenLocked = mutex.IsLocked(); });
    after.join();
    EXPECT_FALSE(seenLocked);
}

// The attempt needs a second thread, since the owner may lock again. The flag starts true, so only
// a refused TryLock can turn it false.
TEST(Mutex, TryLockFailsWhileAnotherThreadHoldsIt)
{
    Mutex mutex;
    mutex.Lock();
    bool taken = true;
    std::thread other([&] { taken = mutex.TryLock(); });
    other.join();
    EXPECT_FALSE(taken);
    mutex.Unlock();
}

// Two signals must let two waits through on the same thread; if only one were kept, the second
// wait would hang.
TEST(Semaphore, SignalsBeforeWaitingAreKeptAndResetDropsThem)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    semaphore.Signal();
    semaphore.Reset();
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        passed = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(passed.load());
    // Has to come before the join, because the waiter is blocked and would never end.
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed.load());
}

// The index is captured by value because the loop variable moves on while the threads live.
TEST(Semaphore, WakesWaitersInArrivalOrder)
{
    Semaphore semaphore;
    Semaphore arrived;
    std::vector<int> order;
    Mutex orderLock;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 5; ++i)
    {
        waiters.emplace_back([&, i] {
            arrived.Signal();
            semaphore.WaitForSignal();
            Mutex::AutoLock lock(orderLock);
            order.push_back(i);
        });
        // Let this waiter take its place in line before the next one starts.
        arrived.WaitForSignal();
        // The waiter signals its arrival just before it waits, so this sleep covers the gap
        // between the two calls.
        std::this_thread::sleep_for(20ms);
    }
    for (int i = 0; i < 5; ++i)
    {
        semaphore.Signal();
        // Lets the woken thread store its number before the next is woken; otherwise two could
        // reach orderLock in swapped order although they woke in the right one.
        std::this_thread::sleep_for(20ms);
    }
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// The counter is a plain long, so two threads inside the lock at once could lose an increment and
// end below 4 * 20000 = 80000.
TEST(FastMutex, KeepsACounterConsistentUnderContention)
{
    FastMutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                FastMutex::AutoLock lock(mutex);
                ++counter;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(RecursiveFastMutex, OwnerNestsAndOthersWaitForTheOutermostUnlock)
{
    RecursiveFastMutex mutex;
    std::atomic<int> stage{0};
    std::atomic<bool> otherIn{false};
    mutex.Lock();
    mutex.Lock();
    std::thread other([&] {
        stage = 1;
        mutex.Lock();
        otherIn = true;
        // The other thread nests too, after the first owner let go.
        mutex.Lock();
        mutex.Unlock();
        mutex.Unlock();
    });
    // Waits until the other thread has started; the sleep after it gives that thread time to block
    // in Lock.
    while (stage.load() == 0)
        std::this_thread::yield();
    std::this_thread::sleep_for(20ms);
    mutex.Unlock();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(otherIn.load()) << "an inner unlock let another thread in";
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(otherIn.load());
    // Free again: this thread takes it at once.
    mutex.Lock();
    mutex.Unlock();
}

// Reads the counter at depth two and writes it at depth one. If the inner unlock let another
// thread in, both could read 10 and both write 11, and the total would fall short of 80000.
TEST(RecursiveFastMutex, KeepsACounterConsistentWhenThreadsNestIt)
{
    RecursiveFastMutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                mutex.Lock();
                mutex.Lock();
                const long seen = counter;
                mutex.Unlock();
                counter = seen + 1;
                mutex.Unlock();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(MainThread, RecognisesTheMainThreadOnly)
{
    RegisterMainThread();
    EXPECT_TRUE(CurrentThreadIsMainThread());
    // Starts true, so the final check passes only if the worker itself stored false.
    bool onWorker = true;
    std::thread worker([&] { onWorker = CurrentThreadIsMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}
