/*
 * The tests drive AsyncOperation through a minimal subclass that adds to a counter of the test
 * when it is destroyed. They pin down two contracts. The first is a reference count that starts at
 * one for the creator and destroys the object on the last release, also under contention. The
 * second is a continuation that is used up by either running or cancelling, with its cleanup
 * called once in both cases.
 */
#include "Runtime/objects/streaming/AsyncOperation.h"
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
/// Counts its destructions.
class CountedOperation : public AsyncOperation
{
public:
    explicit CountedOperation(int& destroyed) : m_Destroyed(destroyed) {}
    ~CountedOperation() override { ++m_Destroyed; }
    bool IsDone() const override { return false; }
    float GetProgress() override { return 0.0f; }

private:
    int& m_Destroyed;
};
} // namespace

TEST(AsyncOperation, TheLastReleaseDestroysItAndTheBaseAnswersItsDefaults)
{
    int destroyed = 0;
    AsyncOperation* operation = new CountedOperation(destroyed);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(operation->GetPriority(), 0);
    operation->SetPriority(5);
    // The base accepts a new priority but keeps answering 0; the activation flag below likewise
    // stays true.
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->SetAllowSceneActivation(false);
    EXPECT_TRUE(operation->GetAllowSceneActivation());

    // The count goes 1, 2, 1 and then 0; only the last step may destroy the operation.
    operation->Retain();
    operation->Release();
    EXPECT_EQ(destroyed, 0);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperation, ReferencesTakenAndDroppedOnSeveralThreadsAreNotLost)
{
    int destroyed = 0;
    AsyncOperation* operation = new CountedOperation(destroyed);
    constexpr int kThreads = 4;
    constexpr int kRounds = 100000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([operation] {
            for (int i = 0; i < kRounds; ++i)
            {
                // A round nets to zero, and the creator's reference keeps the count at 1 or more,
                // so no thread can destroy the operation under another. A lost update among the
                // 800000 retains and as many releases would show as a final count other than 1.
                operation->Retain();
                operation->Retain();
                operation->Release();
                operation->Release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperation, ContinuationRunsWhenItsBehaviourLivesAndItsCleanupAlways)
{
    struct Case
    {
        const char* name;
        bool withBehaviour;
        bool destroyBehaviour;
        bool cancel;
        // Expected counts after the first run or cancel; they must still hold after the second
        // round of calls.
        int calls;
        int cleanups;
    };
    const Case cases[] = {
        {"live behaviour", true, false, false, 1, 1},
        {"behaviour destroyed meanwhile", true, true, false, 0, 1},
        {"no behaviour", false, false, false, 1, 1},
        {"cancelled", true, false, true, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        AsyncOperation* operation = new CountedOperation(destroyed);
        PersistentTestAsset* behaviour = c.withBehaviour ? ProduceObject<PersistentTestAsset>() : nullptr;
        ContinuationRecord record;
        operation->SetContinuation(ContinuationRecord::Call, behaviour, &record, ContinuationRecord::Cleanup);
        EXPECT_TRUE(operation->HasContinuation());
        if (c.destroyBehaviour)
        {
            DestroyObjectAndFree(behaviour);
            // Nulled so that the clean-up at the end of the loop does not free the same object
            // again.
            behaviour = nullptr;
        }
        if (c.cancel)
            operation->CancelContinuation();
        else
            operation->RunContinuation();
        EXPECT_EQ(record.calls, c.calls);
        EXPECT_EQ(record.cleanups, c.cleanups);
        if (record.calls > 0)
        {
            EXPECT_EQ(record.behaviour, behaviour);
        }

        // Once only, whichever comes next.
        EXPECT_FALSE(operation->HasContinuation());
        operation->RunContinuation();
        operation->CancelContinuation();
        EXPECT_EQ(record.calls, c.calls);
        EXPECT_EQ(record.cleanups, c.cleanups);
        DestroyObjectAndFree(behaviour);
        operation->Release();
    }
}

TEST(AsyncOperation, AContinuationMayDropTheLastReference)
{
    int destroyed = 0;
    AsyncOperation* operation = new CountedOperation(destroyed);
    ContinuationRecord record;
    // The callback drops the creator's reference, so the operation dies inside RunContinuation.
    // The cleanup must still run once, and the test itself must not release again.
    record.releaseInCall = operation;
    operation->SetContinuation(ContinuationRecord::Call, nullptr, &record, ContinuationRecord::Cleanup);
    operation->RunContinuation();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.cleanups, 1);
}
