// Cost of engine messages. 10,000 game objects, each with a Transform, two
// components that handle nothing and one that handles the message (it adds
// the carried integer to a counter). Sending to every game object walks its
// component list with one bit test per component and one handler call; the
// baseline, in the same run, is a direct virtual call on the same receiving
// components. A second figure sends a message that no component handles, the
// price a sender pays for a message nobody wants.
//
// Both message figures are bound by memory: each game object's component list
// is its own block, so the first read of its entries misses the cache, which
// the baseline's one read per receiver does not pay twice.

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

constexpr int kObjectCount = 10000;
constexpr int ClassID_BenchReceiver = 210;
constexpr int ClassID_BenchBystander = 211;

// Outside an anonymous namespace, so the compiler cannot prove the baseline's
// call has one target and turn it into a direct one.

class BenchReceiver : public Component
{
    REGISTER_DERIVED_CLASS(BenchReceiver, Component)

    BenchReceiver(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    /// The baseline's entry point: the same work behind a virtual call.
    virtual void OnBenchMessage(MessageData& data) { m_Sum += data.data; }
    void OnLayersChanged(MessageData& data) { m_Sum += data.data; }

    static void InitializeClass()
    {
        RegisterMessageHandler<BenchReceiver, &BenchReceiver::OnLayersChanged>(kOnLayersChanged, 0);
    }

    std::intptr_t m_Sum = 0;
};

class BenchBystander : public Component
{
    REGISTER_DERIVED_CLASS(BenchBystander, Component)

    BenchBystander(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

namespace
{
std::vector<GameObject*> g_GameObjects;
std::vector<BenchReceiver*> g_Receivers;

void BuildScene()
{
    ComponentServicesInterface services;
    for (int i = 0; i < kObjectCount; ++i)
    {
        GameObject* gameObject = ProduceObject<GameObject>();
        gameObject->Reset();
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        services.AddComponentUnchecked(*gameObject, ClassID(Transform), nullptr, nullptr);
        services.AddComponentUnchecked(*gameObject, ClassID_BenchBystander, nullptr, nullptr);
        services.AddComponentUnchecked(*gameObject, ClassID_BenchBystander, nullptr, nullptr);
        auto* receiver = static_cast<BenchReceiver*>(
            services.AddComponentUnchecked(*gameObject, ClassID_BenchReceiver, nullptr, nullptr));
        gameObject->Activate();
        g_GameObjects.push_back(gameObject);
        g_Receivers.push_back(receiver);
    }
}

void DestroyScene()
{
    for (GameObject* gameObject : g_GameObjects)
    {
        while (gameObject->GetComponentCount() > 0)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(gameObject->GetComponentCount() - 1);
            gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
            DestroyObjectAndFree(component);
        }
        DestroyObjectAndFree(gameObject);
    }
    g_GameObjects.clear();
    g_Receivers.clear();
}

void BM_DirectVirtualCall(benchmark::State& state)
{
    MessageData data = MessageData::FromInt(1);
    for (auto _ : state)
    {
        for (BenchReceiver* receiver : g_Receivers)
            receiver->OnBenchMessage(data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_DirectVirtualCall);

void BM_SendEngineMessage(benchmark::State& state)
{
    MessageData data = MessageData::FromInt(1);
    for (auto _ : state)
    {
        for (GameObject* gameObject : g_GameObjects)
            gameObject->SendEngineMessage(kOnLayersChanged, data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_SendEngineMessage);

void BM_SendUnhandledMessage(benchmark::State& state)
{
    MessageData data;
    for (auto _ : state)
    {
        for (GameObject* gameObject : g_GameObjects)
            gameObject->SendEngineMessage(kOnDidModifyMesh, data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_SendUnhandledMessage);
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(BenchReceiver, &BenchReceiver::InitializeClass, nullptr, nullptr)
IMPLEMENT_CLASS(BenchBystander)

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterAllClasses();
    RegisterClass_BenchReceiver();
    RegisterClass_BenchBystander();
    InitializeBenchClasses(kBenchClassesWithMessages);
    BuildScene();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double direct = reporter.Time("BM_DirectVirtualCall");
    const double sent = reporter.Time("BM_SendEngineMessage");
    const double unhandled = reporter.Time("BM_SendUnhandledMessage");
    if (direct > 0.0)
    {
        std::printf("per object: direct call %.2f ns, message %.2f ns, unhandled message %.2f ns\n",
                    direct / kObjectCount, sent / kObjectCount, unhandled / kObjectCount);
        std::printf("ratio send_vs_direct_call: %.2f (goal <= 6.00: message to 4 components / one virtual call)\n",
                    Ratio(sent, direct));
        std::printf("ratio unhandled_vs_direct_call: %.2f (goal <= 6.00: 4 bit tests / one virtual call)\n",
                    Ratio(unhandled, direct));
    }

    DestroyScene();
    benchmark::Shutdown();
    StopBenchEngine();
    return 0;
}
