// Height fields: the descriptions' checks, downward rays against the
// terrain generator's Python surface (its triangles split from (x, z) to
// (x + 1, z + 1)), rectangle replacement and reloads, and spheres resting
// on a flat and a hilly field at their radius from its triangles.

#include "KitTestWorld.h"
#include "Host/PhysicsKit/KitInternal.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
// Bit 23 of a sample word, just above the seven low material bits. The samples built in this file
// set it, and the expected faces, normals and distances all assume cells split from (r, c) to (r +
// 1, c + 1).
constexpr NxU32 kFlag = 0x800000;

// One height field in two forms: words are the packed samples a description points at, values the
// bare heights used to compute expected geometry. Fields built by hand in the tests fill words
// alone, so DistanceToSurface, which reads values, works just for loaded scenes.
struct Field
{
    NxU32 rows = 0, columns = 0;
    std::vector<NxU32> words;
    std::vector<int> values;
    NxReal scaleX = 1, scaleY = 1, scaleZ = 1;
    nlohmann::json queries;
};

/// The generator's scene: values x major, as a height field's rows.
Field LoadScene(const char* name, NxU32 materialBits)
{
    Field field;
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/" + name + ".json");
    EXPECT_TRUE(file.good());
    // EXPECT_TRUE records the failure but does not stop the function, so return before the parser
    // meets a bad stream. The empty field has rows = 0, which the callers' ASSERT_EQ on 65 rows
    // then catches.
    if (!file.good())
        return field;
    const nlohmann::json json = nlohmann::json::parse(file);
    field.rows = json["width"];
    field.columns = json["height"];
    field.scaleX = json["scale"][0];
    field.scaleY = json["scale"][1];
    field.scaleZ = json["scale"][2];
    // The outer array runs along x and the inner one along z, so values ends up indexed as row *
    // columns + column, and width gives the rows.
    for (const auto& row : json["heights"])
        for (int value : row)
        {
            field.values.push_back(value);
            // Packs height, first material, flag and second material. Height 1000 with material 5
            // gives 0x058503E8. The height is not masked, so it has to fit 16 bits, and
            // materialBits has to stay below 128 to keep clear of bit 23.
            field.words.push_back(NxU32(value) | materialBits << 16 | kFlag | materialBits << 24);
        }
    field.queries = json["queries"];
    return field;
}

// The description borrows the pointer into field.words: the Field must stay alive, with its vector
// not resized, until the description has been used. Format, stride and thickness keep their
// defaults.
NxHeightFieldDesc Describe(const Field& field)
{
    NxHeightFieldDesc desc;
    desc.nbRows = field.rows;
    desc.nbColumns = field.columns;
    desc.samples = field.words.data();
    return desc;
}
} // namespace

// Adds the one step these tests share, putting a field into the scene as a non-moving actor with
// the scales of a Field.
class KitHeightFields : public KitWorld
{
protected:
    NxActor* StaticField(NxHeightField* field, const Field& source, const NxVec3& position, NxU16 highBits = 0)
    {
        NxHeightFieldShapeDesc shape;
        shape.heightField = field;
        // A sample of 32766 stands at the full scaleY. With scaleY = 4 a sample of 16383 stands at
        // 2.
        shape.heightScale = source.scaleY / 32766.0f;
        shape.rowScale = source.scaleX;
        shape.columnScale = source.scaleZ;
        // Joined to the material stored in the samples: high bits 128 over a sample material of 5
        // make a hit report 133.
        shape.materialIndexHighBits = highBits;
        return Make(shape, At(position), false);
    }
};

TEST_F(KitHeightFields, DescriptionsOutsideTheirRangesAreRefused)
{
    const std::vector<NxU32> words(9, kFlag);
    NxHeightFieldDesc good;
    good.nbRows = good.nbColumns = 3;
    good.samples = words.data();
    // The unspoiled description has to pass first; otherwise the refusals below could come from
    // something other than the one member each case changes.
    ASSERT_TRUE(good.isValid());
    const struct
    {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no std::function.
        void (*spoil)(NxHeightFieldDesc& desc);
    } fieldCases[] = {
        {"one row", [](NxHeightFieldDesc& d) { d.nbRows = 1; }},
        {"no samples", [](NxHeightFieldDesc& d) { d.samples = nullptr; }},
        {"another format", [](NxHeightFieldDesc& d) { d.format = static_cast<NxHeightFieldFormat>(2); }},
        {"a short stride", [](NxHeightFieldDesc& d) { d.sampleStride = 2; }},
        {"a NaN thickness", [](NxHeightFieldDesc& d) { d.thickness = std::nanf(""); }},
    };
    // A fresh copy for each case keeps the spoiled members from adding up. Creation is tried as
    // well as isValid, since the SDK has to refuse a bad description itself and give back null.
    for (const auto& c : fieldCases)
    {
        NxHeightFieldDesc desc = good;
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid()) << c.name;
        EXPECT_EQ(sdk->createHeightField(desc), nullptr) << c.name;
    }

    NxHeightField* field = sdk->createHeightField(good);
    ASSERT_NE(field, nullptr);
    NxHeightFieldShapeDesc shape;
    EXPECT_FALSE(shape.isValid()) << "no field";
    EXPECT_EQ(shape.shapeFlags, 0x120008u);
    shape.heightField = field;
    EXPECT_TRUE(shape.isValid());
    // The two material cases sit right at their borders: 129 is 128 + 1 and so reaches into the
    // seven bits that belong to the samples, and 128 is the first hole material that seven bits
    // cannot hold.
    const struct
    {
        const char* name;
        void (*spoil)(NxHeightFieldShapeDesc& desc);
    } shapeCases[] = {
        {"height scale 0", [](NxHeightFieldShapeDesc& d) { d.heightScale = 0.0f; }},
        {"a tiny row scale", [](NxHeightFieldShapeDesc& d) { d.rowScale = 1e-8f; }},
        {"a NaN column scale", [](NxHeightFieldShapeDesc& d) { d.columnScale = std::nanf(""); }},
        {"high bits with low bits", [](NxHeightFieldShapeDesc& d) { d.materialIndexHighBits = 129; }},
        {"a hole material past 7 bits", [](NxHeightFieldShapeDesc& d) { d.holeMaterial = 128; }},
        {"mesh flags 2", [](NxHeightFieldShapeDesc& d) { d.meshFlags = 2; }},
    };
    for (const auto& c : shapeCases)
    {
        NxHeightFieldShapeDesc desc = shape;
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid()) << c.name;
    }
    // Together with the tiny row scale above this fixes the rule: a scale is refused for being too
    // near zero, not for its sign.
    NxHeightFieldShapeDesc negative = shape;
    negative.rowScale = -2.0f;
    EXPECT_TRUE(negative.isValid()) << "a mirrored field";

    // A field on a moving body has no inside to weigh: refused.
    output.messages.clear();
    NxActor* moving = Make(shape, At(NxVec3(0, 0, 0)), true);
    // Two outcomes count as a refusal: no actor at all, or an actor without the shape. Either way
    // a message must have been reported.
    if (moving != nullptr)
    {
        EXPECT_EQ(moving->getNbShapes(), 0u);
        scene->releaseActor(*moving);
    }
    EXPECT_FALSE(output.messages.empty());
    // The one reference left is the creator's own, so the refused shape has not kept hold of the
    // field.
    EXPECT_EQ(field->getReferenceCount(), 1u);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, DownwardRaysHitTheSurfacePythonInterpolates)
{
    const Field source = LoadScene("small", 5);
    ASSERT_EQ(source.rows, 65u);
    NxHeightField* field = sdk->createHeightField(Describe(source));
    ASSERT_NE(field, nullptr);
    // Three different non-zero offsets, so that a swapped axis or a forgotten translation moves
    // the hit away from the expected height.
    const NxVec3 position(10.0f, -5.0f, 20.0f);
    NxActor* actor = StaticField(field, source, position, 128);
    ASSERT_NE(actor, nullptr);
    NxShape& shape = *actor->getShapes()[0];
    ASSERT_NE(shape.isHeightField(), nullptr);
    // One reference from the creation above and one from the shape.
    EXPECT_EQ(field->getReferenceCount(), 2u);

    // 65 samples along a side make 64 cells, so the field spans 64 scales, not 65.
    const NxReal sizeX = source.scaleX * 64, sizeZ = source.scaleZ * 64;
    int checked = 0;
    for (const auto& q : source.queries)
    {
        const float nx = q["nx"], nz = q["nz"];
        const double expected = q["height"];
        // nx and nz are fractions of the field's extent. The ray starts at y = 50, so the terrain
        // has to lie below that for the hit to be on its upper side.
        const NxRay ray{NxVec3(position.x + nx * sizeX, 50.0f, position.z + nz * sizeZ), NxVec3(0, -1, 0)};
        NxRaycastHit hit;
        ASSERT_TRUE(shape.raycast(ray, 1000.0f, 0xFFFFFFFF, hit, false)) << nx << ", " << nz;
        // The tolerance grows with scaleY, because the height error of a sample does too.
        ASSERT_NEAR(hit.worldImpact.y, position.y + expected, 1e-4 * source.scaleY) << nx << ", " << nz;
        EXPECT_EQ(hit.materialIndex, 128 | 5);
        // The face: the cell under the point, then the side of its diagonal.
        const double fx = double(nx) * 64, fz = double(nz) * 64;
        // A query on the far border has fx = 64, which names no cell. Clamping to 63 puts it in
        // the last cell with tx = 1, and the test below then skips it.
        const int row = std::min(int(fx), 63), column = std::min(int(fz), 63);
        const double tx = fx - row, tz = fz - column;
        // On a cell edge or on the diagonal two triangles share the point and either may be
        // reported, so face and normal are compared just for points clear of both. Height and
        // material were already checked above.
        if (std::fabs(tx - tz) < 1e-3 || tx < 1e-3 || tz < 1e-3 || tx > 1 - 1e-3 || tz > 1 - 1e-3)
            continue;
        // Two faces a cell, counted along z first. Row 2, column 3 with tx = 0.7 and tz = 0.2
        // gives 2 * (2 * 64 + 3) + 0 = 262; with tx and tz exchanged it is 263.
        EXPECT_EQ(hit.faceID, NxU32(2 * (row * 64 + column) + (tx > tz ? 0 : 1))) << nx << ", " << nz;
        // The normal is that of the triangle through the three samples.
        const auto at = [&](int r, int c) {
            return NxVec3(r * source.scaleX, source.values[size_t(r) * 65 + size_t(c)] * source.scaleY / 32766.0f,
                          c * source.scaleZ);
        };
        const NxVec3 a = at(row, column), b = at(row + 1, column + 1), c = tx > tz ? at(row + 1, column) : at(row, column + 1);
        // The operands swap with the side of the diagonal so that the normal points up in both
        // cases. On flat ground, (1, 0, 1) x (1, 0, 0) and (0, 0, 1) x (1, 0, 1) both have y = +1.
        NxVec3 n = tx > tz ? (b - a).cross(c - a) : (c - a).cross(b - a);
        n = n * (1.0f / n.magnitude());
        ExpectNear(hit.worldNormal, n, 1e-4f, "normal");
        ++checked;
    }
    // Guards against the skip above emptying the test: enough queries must have reached the face
    // and normal checks.
    EXPECT_GT(checked, 150);
    scene->releaseActor(*actor);
    // Releasing the actor gives up its shape's reference, which leaves the creator's to be
    // released last.
    EXPECT_EQ(field->getReferenceCount(), 1u);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, ARectangleReplacesItsSamplesOnlyInsideTheField)
{
    Field flat;
    flat.rows = flat.columns = 9;
    flat.words.assign(81, kFlag | 1000);
    // Makes heightScale 1, so a sample's number is its height in world units and the expected
    // values below can be read straight from the words.
    flat.scaleY = 32766.0f;
    NxHeightField* field = sdk->createHeightField(Describe(flat));
    ASSERT_NE(field, nullptr);
    NxActor* actor = StaticField(field, flat, NxVec3(0, 0, 0));
    ASSERT_NE(actor, nullptr);
    NxShape& shape = *actor->getShapes()[0];
    // Starts at 40000, above the tallest sample the scale allows for (32766), and returns the
    // world height of the hit.
    const auto heightAt = [&](float x, float z) {
        NxRaycastHit hit;
        EXPECT_TRUE(shape.raycast(NxRay{NxVec3(x, 40000.0f, z), NxVec3(0, -1, 0)}, 1e6f, 0xFFFFFFFF, hit, false));
        return hit.worldImpact.y;
    };
    EXPECT_NEAR(heightAt(4.5f, 4.5f), 1000.0f, 1e-2f);

    // Rows 3-4 (x), columns 5-7 (z) rise to 3000.
    const std::vector<NxU32> raised(6, kFlag | 3000);
    // First row and column, then the count of rows and columns, then the source and its bytes per
    // row: 3 samples of 4 bytes make 12.
    EXPECT_TRUE(field->replaceSamples(3, 5, 2, 3, raised.data(), 12));
    // (4, 7) is the last corner of the rectangle and (5, 7) the first row past it, so a count that
    // is off by one shows in one of the two.
    EXPECT_EQ(field->getHeight(4, 7), 3000.0f);
    EXPECT_EQ(field->getHeight(5, 7), 1000.0f);
    // The point lies between rows 3 and 4 on column 6, where the corners of the triangles around
    // it were all raised. The height there is 3000 without any slope mixed in.
    EXPECT_NEAR(heightAt(3.5f, 6.0f), 3000.0f, 1e-2f);
    EXPECT_NEAR(heightAt(7.0f, 1.0f), 1000.0f, 1e-2f);

    output.messages.clear();
    // Rows 7 to 9 of a field whose last row is 8. The rectangle starts inside and ends outside,
    // which is the case a check of the start alone would let through.
    EXPECT_FALSE(field->replaceSamples(7, 0, 3, 1, raised.data(), 4)) << "past the last row";
    EXPECT_FALSE(field->replaceSamples(0, 8, 1, 2, raised.data(), 8)) << "past the last column";
    EXPECT_EQ(output.messages.size(), 2u);
    // (8, 0) lies inside the field and inside the first refused rectangle: a refusal must leave
    // the part that would have fitted unchanged too.
    EXPECT_EQ(field->getHeight(8, 0), 1000.0f);

    // A reload at another size reshapes the shapes on the field.
    Field larger;
    larger.rows = larger.columns = 17;
    larger.words.assign(17 * 17, kFlag | 2000);
    ASSERT_TRUE(field->loadFromDesc(Describe(larger)));
    EXPECT_EQ(field->getNbRows(), 17u);
    // The old field ended at 8, so this ray can hit only if the shape has taken the new size. The
    // shape keeps its own scales, hence 2000 for a sample of 2000.
    EXPECT_NEAR(heightAt(15.5f, 15.5f), 2000.0f, 1e-2f);
    scene->releaseActor(*actor);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, BulletsHeightsAreTheSamplesHeightsAtEverySizeAndStride)
{
    // Sizes around the copy's blocks of 64, and one with a padded stride.
    const struct
    {
        // The stride is in bytes from one sample to the next; 12 leaves two padding words after
        // each sample.
        NxU32 rows, columns, stride;
    } cases[] = {{2, 2, 4}, {3, 130, 4}, {65, 64, 4}, {129, 70, 4}, {70, 37, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << ", stride " << c.stride);
        // The filler stays in the padding words of the wide stride, so a copy that ignores the
        // stride reads it and miscounts against the samples.
        std::vector<NxU32> words(size_t(c.rows) * c.columns * c.stride / 4, 0xDEADBEEF);
        // r * 131 + k * 7 gives no two samples of a case the same height: a repeat would need
        // columns 131 apart, and the widest case has 130. A sample copied to the wrong place
        // therefore shows. The heights also stay positive as shorts.
        for (NxU32 r = 0; r < c.rows; ++r)
            for (NxU32 k = 0; k < c.columns; ++k)
                words[(size_t(r) * c.columns + k) * c.stride / 4] = kFlag | NxU32((r * 131 + k * 7) % 30000);
        NxHeightFieldDesc desc;
        desc.nbRows = c.rows;
        desc.nbColumns = c.columns;
        desc.sampleStride = c.stride;
        desc.samples = words.data();
        NxHeightField* field = sdk->createHeightField(desc);
        ASSERT_NE(field, nullptr);
        // Goes down to the kit's own class to read the heights as Bullet gets them, which the
        // public interface does not offer.
        const auto& kit = *static_cast<const KitHeightField*>(field);
        ASSERT_EQ(kit.bulletHeights.size(), size_t(c.rows) * c.columns);
        // Mismatches are counted and checked once per case, so a broken copy gives one failure and
        // not thousands.
        int wrong = 0;
        for (NxU32 r = 0; r < c.rows; ++r)
            for (NxU32 k = 0; k < c.columns; ++k)
            {
                // The field is stored with z running fastest, Bullet's copy with x fastest. In the
                // 3 x 130 case, sample (2, 1) is word 2 * 130 + 1 = 261 and Bullet's height 1 * 3
                // + 2 = 5.
                const NxU32 word = words[(size_t(r) * c.columns + k) * c.stride / 4];
                wrong += field->getSample(r, k) != word;
                wrong += kit.bulletHeights[size_t(k) * c.rows + r] != short(word & 0xFFFF);
            }
        EXPECT_EQ(wrong, 0);
        sdk->releaseHeightField(*field);
    }
}

TEST_F(KitHeightFields, ABodyComesToRestOnTheField)
{
    Field flat;
    flat.rows = flat.columns = 17;
    flat.words.assign(17 * 17, kFlag | 16383);
    flat.scaleX = flat.scaleZ = 2.0f;
    flat.scaleY = 4.0f;
    NxHeightField* field = sdk->createHeightField(Describe(flat));
    ASSERT_NE(field, nullptr);
    // 16 cells of 2 make the field 32 across, so this position centres it under the ball.
    ASSERT_NE(StaticField(field, flat, NxVec3(-16.0f, 1.0f, -16.0f)), nullptr);
    NxSphereShapeDesc sphere;
    sphere.radius = 0.5f;
    NxActor* ball = Make(sphere, At(NxVec3(0.3f, 6.0f, -0.7f)), true);
    ASSERT_NE(ball, nullptr);
    // 3 s of simulation, for the ball to fall and settle.
    Step(150, 0.02f);
    // The surface is at 1 + 16383 x 4 / 32766 = 3.
    EXPECT_NEAR(ball->getGlobalPosition().y, 3.5f, 0.02f);
    // On level ground the triangles' inner edges must not push the ball sideways.
    EXPECT_NEAR(ball->getGlobalPosition().x, 0.3f, 0.01f);
    EXPECT_NEAR(ball->getGlobalPosition().z, -0.7f, 0.01f);
    scene->releaseActor(*ball);
    sdk->releaseHeightField(*field);
}

namespace
{
/// The closest point of a triangle to p (Ericson's regions).
NxVec3 ClosestOnTriangle(const NxVec3& p, const NxVec3& a, const NxVec3& b, const NxVec3& c)
{
    // Works through the regions in order: corners and edges return early, and the last lines deal
    // with a point above the inside. Each test relies on the earlier ones having failed, so the
    // order matters.
    const NxVec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const NxVec3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc <= 0 puts p beyond edge ab. d1 - d3 is the squared length of ab, so the quotient is the
    // fraction along it: for a at 0, b at 4 and p at 1 on the x axis, 4 / (4 + 12) = 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const NxVec3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The areas va, vb and vc become weights that add up to 1. A triangle without area would make
    // the sum 0, but samples a non-zero scale apart cannot form one.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

/// The distance from p to the nearest triangle of a 65 x 65 field placed at
/// position, over the cells around p (the field's own diagonal: each cell
/// split from (r, c) to (r + 1, c + 1)).
float DistanceToSurface(const Field& source, const NxVec3& position, const NxVec3& p)
{
    const auto sample = [&](int r, int c) {
        return position + NxVec3(r * source.scaleX, source.values[size_t(r) * 65 + size_t(c)] * source.scaleY / 32766.0f,
                                 c * source.scaleZ);
    };
    float best = 1e9f;
    const int row = int((p.x - position.x) / source.scaleX), column = int((p.z - position.z) / source.scaleZ);
    // Looks at up to 5 x 5 cells, because on a slope the nearest triangle need not be the one
    // straight below. The clamps keep r + 1 and c + 1 within 65 samples; a point more than two
    // cells outside finds none and gets 1e9.
    for (int r = std::max(row - 2, 0); r <= std::min(row + 2, 63); ++r)
        for (int c = std::max(column - 2, 0); c <= std::min(column + 2, 63); ++c)
            for (int t = 0; t < 2; ++t)
                best = std::min(best, (p - ClosestOnTriangle(p, sample(r, c), sample(r + 1, c + 1),
                                                             t == 0 ? sample(r + 1, c) : sample(r, c + 1)))
                                          .magnitude());
    return best;
}
} // namespace

TEST_F(KitHeightFields, DroppedSpheresStayTheirRadiusFromTheSurface)
{
    const Field source = LoadScene("small", 0);
    ASSERT_EQ(source.rows, 65u);
    NxHeightField* field = sdk->createHeightField(Describe(source));
    ASSERT_NE(field, nullptr);
    const NxVec3 position(-64.0f, 0.0f, -96.0f);
    ASSERT_NE(StaticField(field, source, position), nullptr);
    const auto distanceToSurface = [&](const NxVec3& p) { return DistanceToSurface(source, position, p); };
    std::vector<NxActor*> balls;
    NxSphereShapeDesc sphere;
    sphere.radius = 0.6f;
    unsigned seed = 12345;
    // A small fixed-seed generator, so the drop points repeat from run to run. Unsigned arithmetic
    // wraps by definition, and bits 8 to 23 are scaled to 0 to 1.
    const auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 20; ++i)
    {
        // Drops land well inside the border: 20 to 108 of the 128 along x and 30 to 162 of the 192
        // along z.
        const NxVec3 start(position.x + 20.0f + next() * 88.0f, 20.0f, position.z + 30.0f + next() * 132.0f);
        balls.push_back(Make(sphere, At(start), true));
        ASSERT_NE(balls.back(), nullptr);
    }
    Step(150, 0.02f);
    float worst = 0.0f;
    // Ten looks 0.1 s apart, so a ball that jitters or slowly sinks is seen as well as one resting
    // at a wrong height.
    for (int frame = 0; frame < 10; ++frame)
    {
        Step(5, 0.02f);
        for (NxActor* ball : balls)
        {
            const NxVec3 centre = ball->getGlobalPosition();
            if (centre.x < position.x + 4 || centre.x > position.x + 124 || centre.z < position.z + 6 ||
                centre.z > position.z + 186)
                continue; // rolled off towards the border
            // The absolute value catches both sinking in and hovering above the surface.
            worst = std::max(worst, std::fabs(distanceToSurface(centre) - sphere.radius));
        }
    }
    EXPECT_LT(worst, 1e-2f);
    for (NxActor* ball : balls)
        scene->releaseActor(*ball);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, RaysAgreeWithBulletsOwnRayTestOnTheSameField)
{
    const Field source = LoadScene("small", 0);
    ASSERT_EQ(source.rows, 65u);
    NxHeightField* field = sdk->createHeightField(Describe(source));
    ASSERT_NE(field, nullptr);
    const NxVec3 position(3.0f, -2.0f, 7.0f);
    NxActor* actor = StaticField(field, source, position);
    ASSERT_NE(actor, nullptr);

    // Bullet alone: the same heights in its order (x fastest), the same
    // range, scaling, diagonal and placement.
    const float heightScale = source.scaleY / 32766.0f;
    // Bullet keeps the pointer and does not copy the heights, so this vector has to outlive the
    // terrain shape.
    std::vector<short> heights(source.values.size());
    for (NxU32 r = 0; r < source.rows; ++r)
        for (NxU32 c = 0; c < source.columns; ++c)
            heights[size_t(c) * source.rows + r] = short(source.values[size_t(r) * source.columns + c]);
    btHeightfieldTerrainShape terrain(int(source.rows), int(source.columns), heights.data(), heightScale, 0.0f,
                                      32766.0f * heightScale, 1, true);
    // The height scale already went into the constructor, so y stays 1 here; scaling it again
    // would apply it twice.
    terrain.setLocalScaling(btVector3(source.scaleX, 1.0f, source.scaleZ));
    btCollisionObject object;
    object.setCollisionShape(&terrain);
    // Bullet centres a height field on the middle of its extent and of its height range, while the
    // kit places the first sample at the actor's position. Half the size along each axis makes up
    // the difference.
    const btVector3 centre(position.x + 0.5f * 64 * source.scaleX, position.y + 0.5f * 32766.0f * heightScale,
                           position.z + 0.5f * 64 * source.scaleZ);
    object.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), centre));

    int compared = 0;
    for (const auto& q : source.queries)
    {
        const float x = position.x + float(q["nx"]) * 64 * source.scaleX;
        const float z = position.z + float(q["nz"]) * 64 * source.scaleZ;
        NxRaycastHit hit;
        ASSERT_TRUE(actor->getShapes()[0]->raycast(NxRay{NxVec3(x, 50.0f, z), NxVec3(0, -1, 0)}, 200.0f, 0xFFFFFFFF,
                                                   hit, false));
        // From 50 down to -150 is the same 200 units that the kit's ray is given.
        const btVector3 from(x, 50.0f, z), to(x, -150.0f, z);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &object, &terrain,
                                        object.getWorldTransform(), bullet);
        ASSERT_TRUE(bullet.hasHit()) << x << ", " << z;
        EXPECT_NEAR(hit.worldImpact.y, bullet.m_hitPointWorld.y(), 1e-5 * source.scaleY) << x << ", " << z;
        ++compared;

        // Slanted rays cross many cells before they land, from every side.
        const int side = compared % 4;
        NxVec3 direction(side < 2 ? 0.7f : -0.7f, -0.35f, side % 2 == 0 ? 0.45f : -0.45f);
        direction = direction * (1.0f / direction.magnitude());
        // Backs off 30 units from a point at height 20 over the query, so the ray starts higher
        // and to the side of where it is aimed.
        const NxVec3 start = NxVec3(x, 20.0f, z) - direction * 30.0f;
        NxRaycastHit slanted;
        const bool kitHit = actor->getShapes()[0]->raycast(NxRay{start, direction}, 200.0f, 0xFFFFFFFF, slanted, false);
        const btVector3 slantFrom(start.x, start.y, start.z);
        const btVector3 slantTo = slantFrom + btVector3(direction.x, direction.y, direction.z) * 200.0f;
        btCollisionWorld::ClosestRayResultCallback slantBullet(slantFrom, slantTo);
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), slantFrom),
                                        btTransform(btMatrix3x3::getIdentity(), slantTo), &object, &terrain,
                                        object.getWorldTransform(), slantBullet);
        // A slanted ray may pass the field's border without a hit. That is allowed as long as both
        // sides agree on it.
        ASSERT_EQ(kitHit, slantBullet.hasHit()) << x << ", " << z << " side " << side;
        if (kitHit)
        {
            EXPECT_NEAR(slanted.worldImpact.x, slantBullet.m_hitPointWorld.x(), 1e-3f) << x << ", " << z;
            EXPECT_NEAR(slanted.worldImpact.y, slantBullet.m_hitPointWorld.y(), 1e-3f) << x << ", " << z;
            EXPECT_NEAR(slanted.worldImpact.z, slantBullet.m_hitPointWorld.z(), 1e-3f) << x << ", " << z;
        }
    }
    EXPECT_EQ(compared, 200);
    scene->releaseActor(*actor);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, SweepsAndOverlapsMeetTheFieldsTriangles)
{
    const Field source = LoadScene("small", 0);
    ASSERT_EQ(source.rows, 65u);
    NxHeightField* field = sdk->createHeightField(Describe(source));
    ASSERT_NE(field, nullptr);
    const NxVec3 position(-64.0f, 0.0f, -96.0f);
    NxActor* actor = StaticField(field, source, position);
    ASSERT_NE(actor, nullptr);
    const auto distanceToSurface = [&](const NxVec3& p) { return DistanceToSurface(source, position, p); };
    const NxU32 both = NX_SF_STATICS | NX_SF_DYNAMICS;
    int checked = 0;
    // Takes one query in ten, which makes 20 of the 200.
    for (size_t i = 0; i < source.queries.size(); i += 10)
    {
        const auto& q = source.queries[i];
        const float x = position.x + float(q["nx"]) * 128.0f, z = position.z + float(q["nz"]) * 192.0f;
        const float ground = position.y + float(double(q["height"]));
        NxShape& shape = *actor->getShapes()[0];
        // The ground point itself is 0.3 from the centre and so within the radius of 0.5, whatever
        // the slope. At 3 above, the terrain around the point has to stay out of reach.
        EXPECT_TRUE(shape.checkOverlapSphere(NxSphere{NxVec3(x, ground + 0.3f, z), 0.5f}));
        EXPECT_FALSE(shape.checkOverlapSphere(NxSphere{NxVec3(x, ground + 3.0f, z), 0.5f}));

        // An upright capsule swept down stops with its lower sphere its radius from the triangles.
        NxCapsule capsule;
        capsule.p0 = NxVec3(x, ground + 10.0f, z);
        capsule.p1 = NxVec3(x, ground + 11.0f, z);
        capsule.radius = 0.5f;
        NxSweepQueryHit hit;
        const NxVec3 motion(0.0f, -20.0f, 0.0f);
        ASSERT_EQ(scene->linearCapsuleSweep(capsule, motion, both, nullptr, 1, &hit, nullptr), 1u) << x << ", " << z;
        // hit.t is a fraction of the motion, not a distance. Over level ground the lower centre
        // stops at 10 - 20 t = 0.5, so t = 0.475. The distance is then taken to the nearest
        // triangle, since on a slope contact is not straight below.
        const NxVec3 centre = capsule.p0 + motion * hit.t;
        EXPECT_NEAR(distanceToSurface(centre), 0.5f, 1e-2f) << x << ", " << z;
        EXPECT_GT(hit.normal.y, 0.0f);
        ++checked;
    }
    EXPECT_EQ(checked, 20);
    scene->releaseActor(*actor);
    sdk->releaseHeightField(*field);
}

TEST_F(KitHeightFields, ACharacterControllerWalksUpTheFieldKeepingItsSkinWidth)
{
    // A ramp rising 0.1 a metre along x: rows of 500 each, 1 m apart.
    Field ramp;
    ramp.rows = ramp.columns = 33;
    for (NxU32 r = 0; r < 33; ++r)
        for (NxU32 c = 0; c < 33; ++c)
            ramp.words.push_back(kFlag | (r * 500));
    // Chosen so that heightScale comes to 0.1 / 500: a step of 500 between rows is 0.1 in height.
    ramp.scaleY = 32766.0f / 500.0f * 0.1f;
    NxHeightField* field = sdk->createHeightField(Describe(ramp));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(StaticField(field, ramp, NxVec3(0.0f, 0.0f, -16.0f)), nullptr);

    NxControllerManager* controllers = NxCreateControllerManager(&allocator);
    ASSERT_NE(controllers, nullptr);
    const float radius = 0.3f, height = 1.4f, skin = 0.08f;
    NxCapsuleControllerDesc desc;
    desc.radius = radius;
    desc.height = height;
    desc.skinWidth = skin;
    desc.stepOffset = 0.3f;
    // The limit is given as a cosine. The ramp's angle is about 5.7 degrees, far below 45, so it
    // must count as walkable.
    desc.slopeLimit = std::cos(45.0f * 3.14159265f / 180.0f);
    desc.position = NxExtendedVec3(4.0, 3.0, 0.0);
    NxController* walker = controllers->createController(scene, desc);
    ASSERT_NE(walker, nullptr);
    NxU32 flags = 0;
    // The drop is longer than the gap to the ramp, so the move has to end on the ground and report
    // contact below and nothing else.
    walker->move(NxVec3(0, -5, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_EQ(flags, NxU32(NXCF_COLLISION_DOWN));
    // On a plane tilted by a, the lower sphere's centre stands (r + skin) / cos a above the ground under it.
    const float lift = (radius + skin) * std::sqrt(1.0f + 0.01f) + height * 0.5f;
    for (int step = 0; step < 120; ++step)
    {
        // The ramp rises 0.01 a step while the move asks for 0.05 down, so the walker is pressed
        // on the ground throughout and has to be lifted by the slope.
        walker->move(NxVec3(0.1f, -0.05f, 0.0f), 0xFFFFFFFF, 0.0f, flags);
        const NxExtendedVec3& at = walker->getPosition();
        ASSERT_NEAR(float(at.y), 0.1f * float(at.x) + lift, 1e-2f) << "step " << step;
    }
    // 120 moves of 0.1 from x = 4 would reach 16 at most; 14 leaves room for what the slope takes
    // away.
    EXPECT_GT(walker->getPosition().x, 14.0);
    NxReleaseControllerManager(controllers);
    sdk->releaseHeightField(*field);
}
