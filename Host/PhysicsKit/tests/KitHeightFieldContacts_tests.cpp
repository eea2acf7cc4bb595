// Contacts on a height field against the same bodies on a flat box and
// against the closed form of a rolling sphere: a body dropped onto flat
// ground stays where it lands wherever it lands on the field's cells, a
// sphere rolls down a plane of samples as it rolls down a plane, and ground
// raised at once under a resting body lifts it instead of swallowing it.

#include "KitTestWorld.h"

#include <cstdio>

namespace
{
constexpr NxU32 kTessellationFlag = 0x800000;
constexpr NxReal kStep = 0.02f;
constexpr NxReal kGravity = 9.81f;

/// A flat field of 25 x 25 samples, cells of 1 m, its surface 2 m up.
constexpr NxU32 kSamples = 25;
constexpr NxReal kCells = NxReal(kSamples - 1);
constexpr NxU32 kFlatSample = 16383;
constexpr NxReal kFlatScale = 2.0f / 16383.0f;

struct Shape
{
    const char* name;
    NxShapeType type;
    /// Half the footprint on the ground (0 for a round bottom) and the
    /// height from the bottom to the centre.
    NxReal halfFootprint, bottomToCentre;
};

const Shape kShapes[] = {
    {"sphere", NX_SHAPE_SPHERE, 0.0f, 0.3f},
    {"box", NX_SHAPE_BOX, 0.25f, 0.25f},
    {"capsule", NX_SHAPE_CAPSULE, 0.0f, 0.2f + 0.25f},
};
/// A cooked cube of the box's size: on the field hulls take the box's
/// contacts, and rest their skin width (the default 0.025) off the ground.
/// (Not in the drops: dropped flat onto a box, Bullet's hull against box
/// finds one point a step and the hull leaves at up to 1 m/s.)
const Shape kHull = {"hull", NX_SHAPE_CONVEX, 0.25f, 0.25f + 0.025f};

/// A box landing flat at 6 m/s stops its four corners together only with
/// more than the default four solver sweeps, on a box as on the field (at
/// four it leaves a flat box at 0.06 m/s).
constexpr NxU32 kBoxSweeps = 16;

enum class Spot
{
    Sample,
    CellEdge,
    Diagonal,
    InsideCell,
    OuterEdge
};
const char* const kSpotNames[] = {"on a sample", "on a cell edge", "on a diagonal", "inside a cell",
                                  "at the outer edge"};

struct DropPoint
{
    Spot spot;
    NxReal u, v; // in cells from sample (0, 0): u along x (rows), v along z (columns)
};

/// Fifty seeded points, ten of each kind. The inner ones each have a block
/// of 3 x 3 cells to themselves; the outer ones lie along the field's four
/// sides, the body's footprint touching the side.
std::vector<DropPoint> DropPoints(NxReal halfFootprint)
{
    unsigned seed = 20270101;
    const auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return 0.05f + 0.9f * NxReal((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    std::vector<DropPoint> points;
    for (int k = 0; k < 40; ++k)
    {
        const NxReal i = NxReal(3 * (k % 8) + 1), j = NxReal(3 * (k / 8) + 1);
        const NxReal f = next(), g = next();
        switch (k % 4)
        {
            case 0: points.push_back({Spot::Sample, i, j}); break;
            case 1: points.push_back(k % 8 < 4 ? DropPoint{Spot::CellEdge, i + f, j} : DropPoint{Spot::CellEdge, i, j + f}); break;
            case 2: points.push_back({Spot::Diagonal, i + f, j + f}); break;
            default: points.push_back({Spot::InsideCell, i + f, j + (std::fabs(g - f) < 0.1f ? 1.0f - g : g)}); break;
        }
    }
    for (int k = 0; k < 10; ++k)
    {
        const NxReal along = 2.0f + 8.0f * NxReal(k / 4) + 2.0f * next();
        const NxReal in = halfFootprint, out = kCells - halfFootprint;
        const DropPoint sides[4] = {{Spot::OuterEdge, in, along},
                                    {Spot::OuterEdge, out, along},
                                    {Spot::OuterEdge, along, in},
                                    {Spot::OuterEdge, along, out}};
        points.push_back(sides[k % 4]);
    }
    return points;
}

struct Motion
{
    NxReal speed = 0.0f, drift = 0.0f;
};
} // namespace

class KitHeightFieldContacts : public KitWorld
{
protected:
    void SetUp() override
    {
        KitWorld::SetUp();
        NxMaterial* ground = scene->getMaterialFromIndex(0);
        ground->setDynamicFriction(0.6f);
        ground->setStaticFriction(0.6f);
    }

    /// The flat field of kSamples x kSamples samples.
    NxHeightField* FlatField()
    {
        const std::vector<NxU32> words(kSamples * kSamples, kTessellationFlag | kFlatSample);
        NxHeightFieldDesc desc;
        desc.nbRows = desc.nbColumns = kSamples;
        desc.samples = words.data();
        return sdk->createHeightField(desc);
    }

    NxActor* StaticField(NxHeightField* field, NxReal heightScale, NxReal cell, const NxVec3& position)
    {
        NxHeightFieldShapeDesc shape;
        shape.heightField = field;
        shape.heightScale = heightScale;
        shape.rowScale = cell;
        shape.columnScale = cell;
        return Make(shape, At(position), false);
    }

    NxActor* Body(const Shape& shape, const NxVec3& centre, NxReal angularDamping = 0.05f)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = 0.3f;
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.25f, 0.25f, 0.25f);
        NxConvexShapeDesc hull;
        if (shape.type == NX_SHAPE_CONVEX)
            hull.meshData = Hull(CubePoints(0.25f));
        NxCapsuleShapeDesc capsule;
        capsule.radius = 0.2f;
        capsule.height = 0.5f;
        const NxShapeDesc* desc = shape.type == NX_SHAPE_SPHERE   ? static_cast<const NxShapeDesc*>(&sphere)
                                  : shape.type == NX_SHAPE_BOX    ? static_cast<const NxShapeDesc*>(&box)
                                  : shape.type == NX_SHAPE_CONVEX ? static_cast<const NxShapeDesc*>(&hull)
                                                                  : &capsule;
        NxActor* actor = Make(*desc, At(centre), true);
        if (actor == nullptr)
            return nullptr;
        actor->setAngularDamping(angularDamping);
        if (shape.type == NX_SHAPE_BOX || shape.type == NX_SHAPE_CONVEX)
            actor->setSolverIterationCount(kBoxSweeps);
        return actor;
    }

    /// The fastest horizontal speed and the farthest horizontal drift of each
    /// body from where it was dropped, from the drop to 2 s after landing.
    std::vector<Motion> Watch(const std::vector<NxActor*>& bodies, NxReal fall)
    {
        std::vector<NxVec3> starts;
        for (NxActor* body : bodies)
            starts.push_back(body->getGlobalPosition());
        std::vector<Motion> motions(bodies.size());
        const int steps = int(std::ceil((std::sqrt(2.0f * fall / kGravity) + 2.0f) / kStep));
        for (int s = 0; s < steps; ++s)
        {
            Step(1, kStep);
            for (size_t b = 0; b < bodies.size(); ++b)
            {
                const NxVec3 v = bodies[b]->getLinearVelocity(), d = bodies[b]->getGlobalPosition() - starts[b];
                motions[b].speed = std::max(motions[b].speed, std::hypot(v.x, v.z));
                motions[b].drift = std::max(motions[b].drift, std::hypot(d.x, d.z));
            }
        }
        return motions;
    }
};

TEST_F(KitHeightFieldContacts, BodiesDroppedOnFlatGroundStayWhereTheyLandOnTheFieldAsOnABox)
{
    NxHeightField* field = FlatField();
    ASSERT_NE(field, nullptr);
    const NxVec3 fieldAt(-3.0f, 0.5f, 4.0f);
    ASSERT_NE(StaticField(field, kFlatScale, 1.0f, fieldAt), nullptr);
    const NxReal surface = fieldAt.y + NxReal(kFlatSample) * kFlatScale;
    // The box's top is the field's surface, its sides the field's sides.
    const NxVec3 boxAt(fieldAt.x + 40.0f, surface, fieldAt.z);
    const NxReal half = 0.5f * kCells;
    ASSERT_NE(StaticBox(boxAt + NxVec3(half, -1.0f, half), NxVec3(half, 1.0f, half)), nullptr);

    constexpr NxReal kFall = 2.0f;
    for (const Shape& shape : kShapes)
    {
        const std::vector<DropPoint> points = DropPoints(shape.halfFootprint);
        std::vector<NxActor*> bodies;
        for (const NxVec3& ground : {fieldAt, boxAt})
            for (const DropPoint& point : points)
            {
                bodies.push_back(Body(shape, NxVec3(ground.x + point.u, surface + kFall + shape.bottomToCentre,
                                                    ground.z + point.v)));
                ASSERT_NE(bodies.back(), nullptr);
            }
        const std::vector<Motion> motions = Watch(bodies, kFall);
        for (size_t b = 0; b < bodies.size(); ++b)
        {
            const DropPoint& point = points[b % points.size()];
            const char* ground = b < points.size() ? "the field" : "the box";
            EXPECT_LE(motions[b].speed, 1e-3f) << shape.name << " " << kSpotNames[int(point.spot)] << " of "
                                               << ground << " at (" << point.u << ", " << point.v << ")";
            EXPECT_LE(motions[b].drift, 1e-3f) << shape.name << " " << kSpotNames[int(point.spot)] << " of "
                                               << ground << " at (" << point.u << ", " << point.v << ")";
            // Resting on the surface, not in it nor above it.
            EXPECT_NEAR(bodies[b]->getGlobalPosition().y - shape.bottomToCentre, surface, 0.02f)
                << shape.name << " on " << ground;
            scene->releaseActor(*bodies[b]);
        }
    }
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFieldContacts, ASphereRollsDownAFieldOfALinearFunctionAsTheClosedFormSays)
{
    // Heights rise by 0.4 m a 2 m cell along x and 0.2 m along z: a plane
    // whose fall line crosses cell edges and diagonals alike.
    constexpr NxU32 kRows = 21;
    constexpr NxReal kCell = 2.0f, kScale = 4e-4f;
    std::vector<NxU32> words;
    for (NxU32 r = 0; r < kRows; ++r)
        for (NxU32 c = 0; c < kRows; ++c)
            words.push_back(kTessellationFlag | (1000u * r + 500u * c));
    NxHeightFieldDesc desc;
    desc.nbRows = desc.nbColumns = kRows;
    desc.samples = words.data();
    NxHeightField* field = sdk->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(StaticField(field, kScale, kCell, NxVec3(0.0f, 0.0f, 0.0f)), nullptr);
    scene->getMaterialFromIndex(0)->setDynamicFriction(1.0f);

    const double gx = 1000.0 * kScale / kCell, gz = 500.0 * kScale / kCell; // the height's gradient
    const double rise = std::sqrt(gx * gx + gz * gz);
    const double sine = rise / std::sqrt(1.0 + rise * rise);
    const NxVec3 up = NxVec3(NxReal(-gx), 1.0f, NxReal(-gz)) * NxReal(1.0 / std::sqrt(1.0 + rise * rise));
    const NxVec3 downhill = NxVec3(NxReal(-gx), NxReal(-rise * rise), NxReal(-gz)) *
                            NxReal(1.0 / (rise * std::sqrt(1.0 + rise * rise)));
    constexpr NxReal kRadius = 0.5f;
    const NxVec3 foot(33.3f, 0.0f, 31.7f);
    const NxVec3 start = NxVec3(foot.x, NxReal(gx * foot.x + gz * foot.z), foot.z) + up * kRadius;
    NxActor* ball = Body(kShapes[0], start, 0.0f);
    ASSERT_NE(ball, nullptr);
    static_cast<NxSphereShape*>(ball->getShapes()[0])->setRadius(kRadius);
    ball->setGlobalPosition(start);
    ball->updateMassFromShapes(1.0f, 0.0f);
    ball->setMaxAngularVelocity(100.0f); // the scene's 7 rad/s would cap the roll at 3.5 m/s

    Step(25, kStep);
    const NxReal v0 = ball->getLinearVelocity().dot(downhill);
    Step(100, kStep);
    const NxReal v1 = ball->getLinearVelocity().dot(downhill);
    const double measured = (v1 - v0) / (100.0 * kStep);
    const double rolling = kGravity * sine * 5.0 / 7.0;
    EXPECT_NEAR(measured, rolling, 0.02 * rolling) << "sliding would be " << kGravity * sine;
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFieldContacts, GroundRaisedUnderARestingBodyLiftsTheBodyOntoIt)
{
    NxHeightField* field = FlatField();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(StaticField(field, kFlatScale, 1.0f, NxVec3(0.0f, 0.0f, 0.0f)), nullptr);
    const NxReal surface = NxReal(kFlatSample) * kFlatScale;
    // Each shape in a 6 x 6 cell square of its own, off the samples.
    std::vector<NxActor*> bodies;
    for (size_t s = 0; s < std::size(kShapes); ++s)
    {
        bodies.push_back(Body(kShapes[s], NxVec3(3.3f + 8.0f * NxReal(s), surface + kShapes[s].bottomToCentre, 11.6f)));
        ASSERT_NE(bodies.back(), nullptr);
    }
    Step(50, kStep);
    for (size_t s = 0; s < bodies.size(); ++s)
        ASSERT_NEAR(bodies[s]->getGlobalPosition().y - kShapes[s].bottomToCentre, surface, 0.01f) << kShapes[s].name;

    // A 1 m bump under each: the samples of the 6 x 6 cells around it.
    const NxU32 bump = kFlatSample + NxU32(std::lround(1.0f / kFlatScale));
    const std::vector<NxU32> raised(7 * 7, kTessellationFlag | bump);
    for (size_t s = 0; s < bodies.size(); ++s)
        ASSERT_TRUE(field->replaceSamples(NxU32(8 * s), 9, 7, 7, raised.data(), 7 * 4));
    const NxReal top = NxReal(bump) * kFlatScale;
    for (int refresh = 1; refresh <= 60; ++refresh)
    {
        Step(1, kStep);
        for (size_t s = 0; s < bodies.size() && refresh >= 10; ++s)
        {
            const NxReal bottom = bodies[s]->getGlobalPosition().y - kShapes[s].bottomToCentre;
            ASSERT_GE(bottom, top - 0.01f) << kShapes[s].name << ", refresh " << refresh;
        }
    }
    for (size_t s = 0; s < bodies.size(); ++s)
    {
        const NxVec3 at = bodies[s]->getGlobalPosition();
        EXPECT_NEAR(at.y - kShapes[s].bottomToCentre, top, 0.01f) << kShapes[s].name;
        EXPECT_LT(bodies[s]->getLinearVelocity().magnitude(), 1e-2f) << kShapes[s].name;
        EXPECT_LT(std::hypot(at.x - (3.3f + 8.0f * NxReal(s)), at.z - 11.6f), 0.05f)
            << kShapes[s].name << " pushed up, not aside";
        scene->releaseActor(*bodies[s]);
    }
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFieldContacts, ABoxOrHullOverASpikeOfTheFieldRestsOnTheSpike)
{
    // One sample 0.2 m above the flat ground, under the body's middle: the
    // body's corners over the slopes around it would stand 5 cm lower.
    std::vector<NxU32> words(kSamples * kSamples, kTessellationFlag | kFlatSample);
    const NxU32 spike = kFlatSample + NxU32(std::lround(0.2f / kFlatScale));
    words[12 * kSamples + 12] = kTessellationFlag | spike;
    NxHeightFieldDesc desc;
    desc.nbRows = desc.nbColumns = kSamples;
    desc.samples = words.data();
    NxHeightField* field = sdk->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(StaticField(field, kFlatScale, 1.0f, NxVec3(0.0f, 0.0f, 0.0f)), nullptr);
    const NxReal top = NxReal(spike) * kFlatScale;
    for (const Shape& shape : {kShapes[1], kHull})
    {
        NxActor* body = Body(shape, NxVec3(12.0f, top + shape.bottomToCentre + 0.05f, 12.0f));
        ASSERT_NE(body, nullptr);
        NxReal lowest = 1e9f;
        for (int refresh = 0; refresh < 30; ++refresh)
        {
            Step(1, kStep);
            lowest = std::min(lowest, body->getGlobalPosition().y - shape.bottomToCentre);
        }
        EXPECT_GT(lowest, top - 0.03f) << shape.name << " sank onto the flat ground around the spike";
        scene->releaseActor(*body);
    }
    sdk->releaseHeightField(*field);
}
