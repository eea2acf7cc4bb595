// What the rider needs of the ground: chains that hold bodies from above
// whichever way they were drawn, stop them from below, and are not crossed
// at the game's top speed.

#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <algorithm>
#include <vector>

namespace
{
class GroundTest : public Physics2DScene
{
};

// The same 21 points on y = 0, from x = -10 to 10, come out in either order, so only the direction
// of the chain differs between two runs.
std::vector<Vector2f> Line(bool leftToRight)
{
    std::vector<Vector2f> points;
    for (int i = -10; i <= 10; ++i)
        points.push_back(Vector2f(static_cast<float>(i), 0.0f));
    if (!leftToRight)
        std::reverse(points.begin(), points.end());
    return points;
}

TEST_F(GroundTest, DroppedBoxesRestOnChainsDrawnEitherWay)
{
    for (bool leftToRight : {true, false})
    {
        GameObject& ground = MakeGroundLine("ground", Line(leftToRight));
        std::vector<Rigidbody2D*> boxes;
        const float heights[] = {0.5f, 1.0f, 2.0f};
        // Centres at x = -6, 0 and 6 keep the unit-wide boxes from touching each other.
        for (int i = 0; i < 3; ++i)
            boxes.push_back(&MakeBox("box", Vector3f(-6.0f + 6.0f * i, 3.0f, 0), Vector2f(1.0f, heights[i])));
        for (int step = 0; step < 500; ++step)
        {
            Step();
            // The first 150 steps are for falling and settling. Each later step is checked, so
            // slow sinking fails too: a box 2.0 high must keep its centre at 1.0.
            if (step < 150)
                continue;
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(boxes[i]->GetPosition().y, heights[i] / 2.0f, 0.02f)
                    << (leftToRight ? "left to right" : "right to left") << " step " << step;
        }
        // The second pass needs an empty scene, or the first chain could hold its boxes.
        for (Rigidbody2D* box : boxes)
            Destroy(box->GetGameObject());
        Destroy(ground);
    }
}

TEST_F(GroundTest, ABoxDrivenUpwardStopsBelowTheChain)
{
    MakeGroundLine("ceiling", Line(true));
    Rigidbody2D& box = MakeBox("box", Vector3f(0, -3, 0), Vector2f(1, 1));
    box.SetGravityScale(0.0f);
    for (int step = 0; step < 200; ++step)
    {
        // The push is renewed before each step, so the box keeps pressing after it arrives.
        box.AddForce(Vector2f(0.0f, 50.0f), 0);
        Step();
        // The unit box's top is 0.5 above its centre, so it touches the chain at y = -0.5.
        ASSERT_LT(box.GetPosition().y, -0.5f + 0.02f) << "step " << step;
    }
    // Without this, a box that never left y = -3 would pass.
    EXPECT_GT(box.GetPosition().y, -0.6f) << "it reached the chain";
}

TEST_F(GroundTest, AContinuousBodyAtTopSpeedDoesNotTunnel)
{
    for (bool leftToRight : {true, false})
    {
        GameObject& ground = MakeGroundLine("ground", Line(leftToRight));
        Rigidbody2D& box = MakeBox("rider", Vector3f(0, 5, 0), Vector2f(0.5f, 0.5f));
        box.SetCollisionDetectionMode(kCollisionDetectionContinuous);
        // At 0.02 s a step, for example, this is 1.8 units per step, over three times the box's
        // height.
        box.SetVelocity(Vector2f(0.0f, -90.0f));
        for (int step = 0; step < 50; ++step)
        {
            Step();
            ASSERT_GT(box.GetPosition().y, 0.0f) << "step " << step;
        }
        Destroy(box.GetGameObject());
        Destroy(ground);
    }
}

} // namespace
