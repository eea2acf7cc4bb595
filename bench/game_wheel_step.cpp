// The race's physics step with the wheeled rider the game ships against the
// box rider it replaced: the engine's fixed step (step, write-back, dispatch)
// with one rider running at the game's least ground speed over a course-like
// ground (a 2.4 km edge line of gentle waves). The wheeled rider is the board
// free to turn with two wheel bodies under it on sprung wheel joints whose
// motors drive it, the numbers the race's generator gives it; the box rider
// is the one 2 x 2 box of fixed angle the speed control pushed. Both get the
// game's speed rule each step (a board slower than the least speed is set to
// it), and both are carried back one wave-aligned stretch now and then so
// the ground under them never ends.

#include "bench/BenchPhysics2D.h"
#include "bench/BenchRatios.h"
#include "bench/wheel_rider_numbers.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr float kLeastGroundSpeed = 35.0f; // the race's least ground speed, metres a second
constexpr float kWavePeriod = 40.0f, kWaveHeight = 0.8f;
constexpr float kStretch = 2000.0f;        // a whole number of waves: carried back by it, nothing changes
constexpr int kGroundPoints = 2401;        // a point a metre from -200 m

template <class T>
T* Add(GameObject& gameObject)
{
    return static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
}

float GroundHeight(float x)
{
    return kWaveHeight * std::sin(6.2831853f * x / kWavePeriod);
}

class RaceGround
{
public:
    RaceGround()
    {
        m_Ground = CreateGameObjectWithTransform("Ground");
        std::vector<Vector2f> line;
        for (int i = 0; i < kGroundPoints; ++i)
        {
            const float x = -200.0f + float(i);
            line.push_back(Vector2f(x, GroundHeight(x)));
        }
        Add<EdgeCollider2D>(*m_Ground)->SetPoints(line.data(), int(line.size()));
    }
    ~RaceGround() { DestroyBenchGameObject(*m_Ground); }

private:
    GameObject* m_Ground;
};

/// One rider's bodies, the board first; the speed rule and the carrying back act on all of them.
class RiderFixture
{
public:
    virtual ~RiderFixture()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyBenchGameObject(**it);
    }
    void Step()
    {
        Rigidbody2D& board = *m_Bodies.front();
        const Vector2f velocity = board.GetVelocity();
        if (velocity.x < kLeastGroundSpeed)
            board.SetVelocity(Vector2f(kLeastGroundSpeed, velocity.y));
        if (board.GetPosition().x > kStretch)
        {
            for (Rigidbody2D* body : m_Bodies)
                body->SetPosition(body->GetPosition() - Vector2f(kStretch, 0.0f));
        }
        GetPhysics2DManager()->FixedUpdate();
    }
    float BoardHeightOverGround() const
    {
        const Vector2f p = m_Bodies.front()->GetPosition();
        return p.y - GroundHeight(p.x);
    }

protected:
    GameObject* Object(const char* name, const Vector2f& position, Transform* parent = nullptr)
    {
        GameObject* go = CreateGameObjectWithTransform(name);
        go->GetTransformPtr()->SetPosition(Vector3f(position.x, position.y, 0.0f));
        if (parent != nullptr)
            go->GetTransformPtr()->SetParent(parent);
        m_Objects.push_back(go);
        return go;
    }
    Rigidbody2D* Body(GameObject& go, float mass)
    {
        Rigidbody2D* body = Add<Rigidbody2D>(go);
        body->SetMass(mass);
        m_Bodies.push_back(body);
        return body;
    }

private:
    std::vector<GameObject*> m_Objects;
    std::vector<Rigidbody2D*> m_Bodies;
};

class BoxRider : public RiderFixture
{
public:
    BoxRider()
    {
        GameObject* rider = Object("Rider", Vector2f(0.0f, 1.0f + GroundHeight(0.0f)));
        Body(*rider, 1.0f)->SetFixedAngle(true);
        Add<BoxCollider2D>(*rider)->SetSize(Vector2f(2.0f, 2.0f));
    }
};

class WheeledRider : public RiderFixture
{
public:
    WheeledRider()
    {
        using namespace RiderNumbers;
        GameObject* rider = Object("Rider", Vector2f(0.0f, kRideHeight + GroundHeight(0.0f)));
        Body(*rider, kBoardMass);
        BoxCollider2D* board = Add<BoxCollider2D>(*rider);
        board->SetSize(Vector2f(kBoardWidth, kBoardHeight));
        board->SetCenter(Vector2f(kBoardCentreX, kBoardCentreY));
        for (const float x : {kWheelAX, kWheelBX})
        {
            const Vector3f at = rider->GetTransformPtr()->GetPosition() + Vector3f(x, -kWheelDrop, 0.0f);
            GameObject* wheel = Object("Wheel", Vector2f(at.x, at.y), rider->GetTransformPtr());
            Rigidbody2D* body = Body(*wheel, kWheelMass);
            Add<CircleCollider2D>(*wheel)->SetRadius(kWheelRadius);
            WheelJoint2D* joint = Add<WheelJoint2D>(*rider);
            joint->SetAnchor(Vector2f(x, -kWheelDrop));
            joint->SetConnectedAnchor(Vector2f(0.0f, 0.0f));
            joint->SetSuspension(JointSuspension2D{kSuspensionDamping, kSuspensionFrequency, kSuspensionAngle});
            joint->SetConnectedBody(PPtr<Rigidbody2D>(body));
            joint->SetMotor(JointMotor2D{kMotorSpeed, kMotorTorque});
        }
    }
};

constexpr int kSettleSteps = 100;

template <class Rider>
void RunRider(benchmark::State& state)
{
    RaceGround ground;
    Rider rider;
    for (int i = 0; i < kSettleSteps; ++i)
        rider.Step();
    for (auto _ : state)
        rider.Step();
    state.counters["board_over_ground"] = rider.BoardHeightOverGround();
    state.counters["contacts"] = GetPhysics2DWorld()->GetContactCount();
}

void BM_BoxRiderStep(benchmark::State& state)
{
    RunRider<BoxRider>(state);
}
BENCHMARK(BM_BoxRiderStep)->Unit(benchmark::kMicrosecond);

void BM_WheeledRiderStep(benchmark::State& state)
{
    RunRider<WheeledRider>(state);
}
BENCHMARK(BM_WheeledRiderStep)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    GameManager* settings = StartPhysics2DBenchEngine();
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio wheeled_rider_step_vs_box_rider_step: %.2f (goal 1.2)\n",
                Ratio(reporter.Time("BM_WheeledRiderStep"), reporter.Time("BM_BoxRiderStep")));
    benchmark::Shutdown();
    StopPhysics2DBenchEngine(settings);
    return 0;
}
