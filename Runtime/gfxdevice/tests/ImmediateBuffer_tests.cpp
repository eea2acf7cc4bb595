// The ES devices' immediate-mode batch: which parts a vertex stores, and that
// every stored vertex keeps the values it was given when a part comes into
// use later in the batch.

#include "Runtime/gfxdevice/gles20/ImmediateBufferGLES20.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Buffer = ImmediateBufferGLES20;

/// The floats of a part of vertex i, read at the offset the buffer gives.
std::vector<float> PartOf(const Buffer& buffer, size_t i, uint32_t part)
{
    const int offset = buffer.GetPartOffset(part);
    if (offset < 0)
        return {};
    std::vector<float> value(3);
    std::memcpy(value.data(), buffer.GetData() + i * buffer.GetStride() + offset, 12);
    return value;
}

std::vector<float> PositionOf(const Buffer& buffer, size_t i)
{
    std::vector<float> value(3);
    std::memcpy(value.data(), buffer.GetData() + i * buffer.GetStride(), 12);
    return value;
}

uint32_t ColorOf(const Buffer& buffer, size_t i)
{
    uint32_t color = 0;
    std::memcpy(&color, buffer.GetData() + i * buffer.GetStride() + 12, 4);
    return color;
}
} // namespace

TEST(ImmediateBuffer, AVertexStoresPositionAndColourAloneUntilAnotherPartHoldsAValue)
{
    Buffer buffer;
    buffer.SetColor(0x11223344u);
    buffer.SetTexCoord(3, 0.0f, 0.0f, 0.0f);
    buffer.SetNormal(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(buffer.AppendVertex(1, 2, 3));
    EXPECT_EQ(buffer.GetStride(), 16u);
    EXPECT_EQ(buffer.GetParts(), 0u);
    EXPECT_EQ(PositionOf(buffer, 0), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(ColorOf(buffer, 0), 0x11223344u);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::kNormalPart), -1);
}

// Vertex 0 before any part, vertex 1 after the normal, vertex 2 after set 5
// and set 1: the earlier vertices get zeros for the later parts, and the
// parts sit in bit order (normal, set 1, set 5) behind position and colour.
TEST(ImmediateBuffer, PartsThatComeIntoUseMidBatchWidenTheVerticesStoredSoFar)
{
    Buffer buffer;
    buffer.SetColor(1);
    buffer.AppendVertex(0, 0, 0);
    buffer.SetNormal(0, 0, -1);
    buffer.SetColor(2);
    buffer.AppendVertex(1, 0, 0);
    buffer.SetTexCoord(5, 0.5f, 0.25f, 0);
    buffer.SetTexCoord(1, 1, 1, 1);
    buffer.AppendVertex(2, 0, 0);

    ASSERT_EQ(buffer.GetCount(), 3u);
    EXPECT_EQ(buffer.GetStride(), 16u + 3 * 12);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::kNormalPart), 16);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(1)), 28);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(5)), 40);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(0)), -1);

    const std::vector<float> zero{0, 0, 0};
    struct Expected
    {
        float x;
        uint32_t color;
        std::vector<float> normal, set1, set5;
    };
    const Expected rows[] = {
        {0, 1, zero, zero, zero},
        {1, 2, {0, 0, -1}, zero, zero},
        {2, 2, {0, 0, -1}, {1, 1, 1}, {0.5f, 0.25f, 0}},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(PositionOf(buffer, i), (std::vector<float>{rows[i].x, 0, 0}));
        EXPECT_EQ(ColorOf(buffer, i), rows[i].color);
        EXPECT_EQ(PartOf(buffer, i, Buffer::kNormalPart), rows[i].normal);
        EXPECT_EQ(PartOf(buffer, i, Buffer::TexCoordPart(1)), rows[i].set1);
        EXPECT_EQ(PartOf(buffer, i, Buffer::TexCoordPart(5)), rows[i].set5);
    }
}

TEST(ImmediateBuffer, ClearingKeepsTheCurrentVertexAndStoresOnlyThePartsItHolds)
{
    Buffer buffer;
    buffer.SetTexCoord(0, 1, 0, 0);
    buffer.SetNormal(0, 1, 0);
    buffer.AppendVertex(0, 0, 0);
    buffer.SetTexCoord(0, 0, 0, 0);
    buffer.Clear();
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.GetParts(), Buffer::kNormalPart) << "set 0 went back to zero";
    buffer.AppendVertex(4, 5, 6);
    EXPECT_EQ(PartOf(buffer, 0, Buffer::kNormalPart), (std::vector<float>{0, 1, 0}));
}

// A stored float would give the shader -0.0 or NaN: they are values, not zero.
TEST(ImmediateBuffer, NegativeZeroAndNaNAreStored)
{
    const float values[] = {-0.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float value : values)
    {
        Buffer buffer;
        buffer.SetTexCoord(2, 0, value, 0);
        EXPECT_EQ(buffer.GetParts(), Buffer::TexCoordPart(2)) << value;
    }
}

TEST(ImmediateBuffer, AFullBatchRefusesTheNextVertex)
{
    Buffer buffer;
    for (int i = 0; i < Buffer::kMaxVertices; ++i)
        ASSERT_TRUE(buffer.AppendVertex(static_cast<float>(i), 0, 0));
    buffer.SetTexCoord(7, 1, 2, 3);
    EXPECT_FALSE(buffer.AppendVertex(0, 0, 0));
    EXPECT_EQ(buffer.GetCount(), static_cast<size_t>(Buffer::kMaxVertices));
    const size_t last = Buffer::kMaxVertices - 1;
    EXPECT_EQ(PositionOf(buffer, last), (std::vector<float>{static_cast<float>(last), 0, 0}));
    EXPECT_EQ(PartOf(buffer, last, Buffer::TexCoordPart(7)), (std::vector<float>{0, 0, 0}));
}
