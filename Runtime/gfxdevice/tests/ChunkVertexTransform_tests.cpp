/*
 * Runs TransformVerticesAndOffsetIndices on one four-corner sprite and checks the bytes and
 * indices it writes. MatrixOf turns a case's placement into the matrix handed to the transform,
 * while PlacedCorner works out the same placement in double without a matrix, so a slip in one
 * shows against the other. Both must keep one order: scale, turn, tilt, move. The test walks the
 * chunk vertex by vertex and channel by channel, taking stride and channel sizes from DynamicVBO.
 */
#include "Runtime/gfxdevice/buffers/ChunkVertexTransform.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kUV1 = 1u << kShaderChannelTexCoord1;
constexpr uint32_t kTangent = 1u << kShaderChannelTangent;

/// A sprite's placement as a person states it: turned about z by degrees,
/// scaled (a negative scale flips), tilted about x by degrees, then moved.
struct Placement
{
    double degrees, scaleX, scaleY, tiltDegrees;
    double x, y, z;
};

// Filled by position in the suite's list below, so the order of the fields must match the braces
// there.
struct Case
{
    // Becomes the end of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char* name;
    Placement placement;
    uint32_t mask;
    // Replaces the z of all four corners, which kQuad leaves at 0. Only the tilted cases set it,
    // where depth also moves y.
    float vertexZ;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Off-centre corners, so a swapped or transposed term moves them.
const SpriteVertex kQuad[4] = {
    {{-0.5f, -0.25f, 0.0f}, {0.125f, 0.25f}},
    {{0.75f, -0.25f, 0.0f}, {0.625f, 0.25f}},
    {{0.75f, 1.5f, 0.0f}, {0.625f, 0.875f}},
    {{-0.5f, 1.5f, 0.0f}, {0.125f, 0.875f}},
};
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// With 90 degrees and scales of 1, column 0 is (0, 1, 0) and column 1 is (-1, 0, 0): the x axis
// turns onto y.
Matrix4x4f MatrixOf(const Placement& p)
{
    const double turn = p.degrees * M_PI / 180.0, tilt = p.tiltDegrees * M_PI / 180.0;
    const double c = std::cos(turn), s = std::sin(turn), ct = std::cos(tilt), st = std::sin(tilt);
    // Column-major: column j holds the image of axis j, column 3 the move.
    // (tilt about x) * (turn about z) * scale.
    const double columns[4][3] = {
        {c * p.scaleX, ct * s * p.scaleX, st * s * p.scaleX},
        {-s * p.scaleY, ct * c * p.scaleY, st * c * p.scaleY},
        {0.0, -st, ct},
        {p.x, p.y, p.z},
    };
    // The loop fills rows 0 to 2 only; the identity supplies the bottom row 0, 0, 0, 1.
    Matrix4x4f m = Matrix4x4f::identity;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = static_cast<float>(columns[column][row]);
    return m;
}

/// Where corner (x, y, z) lands, worked out in double from the placement itself.
void PlacedCorner(const Placement& p, double x, double y, double z, double out[3])
{
    const double turn = p.degrees * M_PI / 180.0, tilt = p.tiltDegrees * M_PI / 180.0;
    // Scaling comes before the turn: with uneven scales the other order puts the corners
    // elsewhere. For 90 degrees and a move of 5 in y, corner (0.75, -0.25, 0) turns to (0.25,
    // 0.75) and lands at (0.25, 5.75, 0).
    const double sx = x * p.scaleX, sy = y * p.scaleY;
    const double tx = sx * std::cos(turn) - sy * std::sin(turn);
    const double ty = sx * std::sin(turn) + sy * std::cos(turn);
    out[0] = tx + p.x;
    out[1] = ty * std::cos(tilt) - z * std::sin(tilt) + p.y;
    out[2] = ty * std::sin(tilt) + z * std::cos(tilt) + p.z;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // Copied rather than read through a cast pointer, which would break the aliasing rules on a
    // byte buffer.
    float value;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

class ChunkVertexTransformTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(ChunkVertexTransformTest, SpriteCornersLandWherePlacedWithTheirTintAndTextureCoordinates)
{
    const Case& c = GetParam();
    SpriteVertex quad[4];
    std::memcpy(quad, kQuad, sizeof(quad));
    for (SpriteVertex& vertex : quad)
        vertex.position[2] = c.vertexZ;
    const int stride = DynamicVBO::GetChunkStride(c.mask);
    // A sprite already in the chunk before this one, and a guard after it.
    constexpr uint32_t kWrittenBefore = 12;
    constexpr uint8_t kGuard = 0xA5;
    // Room for four vertices and 32 more bytes, all preset to the guard value, so a write past the
    // last vertex shows.
    std::vector<uint8_t> chunk(static_cast<size_t>(stride) * 4 + 32, kGuard);
    // One slot more than the sprite's six indices; the seventh must keep its 0xFFFF.
    uint16_t indices[7];
    std::fill(std::begin(indices), std::end(indices), 0xFFFF);
    // Four different values, so swapped colour bytes cannot pass.
    const ColorRGBA32 tint(200, 17, 96, 130);

    // kWrittenBefore shifts only the index values: 0, 1, 2, 0, 2, 3 become 12, 13, 14, 12, 14, 15.
    // The vertices still go to the start of the pointer passed in.
    TransformVerticesAndOffsetIndices(quad, chunk.data(), c.mask, MatrixOf(c.placement), 4, tint, kQuadIndices, 6,
                                      kWrittenBefore, indices);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], kQuadIndices[i] + kWrittenBefore) << "index " << i;
    EXPECT_EQ(indices[6], 0xFFFF) << "an index past the sprite's written";
    for (size_t at = static_cast<size_t>(stride) * 4; at < chunk.size(); ++at)
        ASSERT_EQ(chunk[at], kGuard) << "byte " << at << " past the last vertex written";

    for (int v = 0; v < 4; ++v)
    {
        SCOPED_TRACE("vertex " + std::to_string(v));
        size_t at = static_cast<size_t>(stride) * static_cast<size_t>(v);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            // A channel outside the mask takes no bytes, so the offset stays where it is.
            if ((c.mask & (1u << channel)) == 0)
                continue;
            const int size = DynamicVBO::GetChunkChannelSize(channel);
            if (channel == kShaderChannelVertex)
            {
                double expected[3];
                PlacedCorner(c.placement, kQuad[v].position[0], kQuad[v].position[1], c.vertexZ, expected);
                // The transform's floats are held against doubles. Near 20, the largest move used,
                // neighbouring floats lie about 1.9e-6 apart, so the tolerance allows some ten
                // such steps.
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(FloatAt(chunk, at + 4 * static_cast<size_t>(k)), expected[k], 2e-5) << "axis " << k;
            }
            else if (channel == kShaderChannelColor)
            {
                const uint8_t bytes[4] = {tint.r, tint.g, tint.b, tint.a};
                EXPECT_EQ(std::memcmp(chunk.data() + at, bytes, 4), 0) << "the tint's bytes in order";
            }
            else if (channel == kShaderChannelTexCoord0 || channel == kShaderChannelTexCoord1)
            {
                // Exact comparison works because the coordinates are copied, not computed. Both
                // texture channels expect the sprite's single pair.
                EXPECT_EQ(FloatAt(chunk, at), kQuad[v].uv[0]) << "channel " << channel;
                EXPECT_EQ(FloatAt(chunk, at + 4), kQuad[v].uv[1]) << "channel " << channel;
            }
            else
            {
                // Sprites carry no normal or tangent: the batch writes zeros.
                const std::vector<uint8_t> zeros(static_cast<size_t>(size), 0);
                EXPECT_EQ(std::memcmp(chunk.data() + at, zeros.data(), zeros.size()), 0) << "channel " << channel;
            }
            // Checked channels lie packed in ascending channel number; a wrong size here would
            // misplace each later channel of the vertex.
            at += static_cast<size_t>(size);
        }
    }
}

constexpr uint32_t kSpriteLayout = kPosition | kColor | kUV0;

INSTANTIATE_TEST_SUITE_P(
    ChunkVertexTransform, ChunkVertexTransformTest,
    ::testing::Values(Case{"Moved", {0, 1, 1, 0, 3.5, -2.25, 0.5}, kSpriteLayout, 0.0f},
                      Case{"Turned", {30, 1, 1, 0, 1, 2, 0}, kSpriteLayout, 0.0f},
                      Case{"ScaledUnevenlyAndTurned", {-75, 2.5, 0.5, 0, -4, 1, 0}, kSpriteLayout, 0.0f},
                      Case{"FlippedInX", {0, -1, 1, 0, 0, 0, 0}, kSpriteLayout, 0.0f},
                      Case{"FlippedInBothAndTurned", {120, -3, -2, 0, 10, 20, 0}, kSpriteLayout, 0.0f},
                      Case{"TiltedOutOfThePlaneWithDepth", {15, 1.5, 1, 40, 1, -1, 2}, kSpriteLayout, 0.75f},
                      Case{"WithNormalAndTangent", {45, 2, 2, 20, 1, 1, 1}, kSpriteLayout | kNormal | kTangent,
                           0.25f},
                      Case{"WithASecondTextureCoordinate", {-30, 1, -1, 0, 2, 0, 0}, kSpriteLayout | kUV1, 0.0f},
                      Case{"PositionsOnly", {90, 1, 1, 0, 0, 5, 0}, kPosition, 0.0f}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
} // namespace
