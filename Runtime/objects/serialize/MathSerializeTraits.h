/*
 * Each specialization hands the members of one value type to the transfer object in a fixed order
 * and under fixed names, so the same Transfer body serves reading and writing. The two flags come
 * from a shared base. ColorRGBA32 is the exception: it goes through a temporary word and has to
 * ask for the direction, while the other types pass their own members or elements directly.
 */
#pragma once
// Serialized forms of the math and bounds value types: their fields as named
// floats, under the type names stored data uses.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/objects/serialize/SerializeTraits.h"

// T is not used in the body; it only gives each specialization a base of its own. A type that
// gains an object reference must not inherit the false answer of MightContainPPtr.
template <class T>
struct SerializeTraitsMath
{
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return false; }
};

template <>
struct SerializeTraits<Vector2f> : SerializeTraitsMath<Vector2f>
{
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        // The strings are the stored field names and are independent of the C++ members: a member
        // can be renamed freely, but a changed string changes the stored form.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
struct SerializeTraits<Vector3f> : SerializeTraitsMath<Vector3f>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Vector4f> : SerializeTraitsMath<Vector4f>
{
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<Quaternionf> : SerializeTraitsMath<Quaternionf>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        // The four components pass through unchanged; nothing here normalizes the quaternion after
        // a read.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<ColorRGBAf> : SerializeTraitsMath<ColorRGBAf>
{
    // ColorRGBA32 below gives the same type string with a different layout: four named fields
    // here, a single "rgba" word there. The string alone therefore does not tell the two apart.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

/// One 32-bit word with r in the lowest byte, whatever the machine's order.
template <>
struct SerializeTraits<ColorRGBA32> : SerializeTraitsMath<ColorRGBA32>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        // Each channel is widened to UInt32 before its shift; left as UInt8 it would be promoted
        // to signed int, and an alpha of 128 or more would run into the sign bit. Channels r 1, g
        // 2, b 3, a 4 give 0x04030201. The word is also filled before a read, so it never goes to
        // the transfer uninitialized.
        UInt32 rgba = UInt32(data.r) | UInt32(data.g) << 8 | UInt32(data.b) << 16 | UInt32(data.a) << 24;
        transfer.Transfer(rgba, "rgba");
        // The transfer only sees the local word, so a value that was read has to be unpacked into
        // the color here.
        if (transfer.IsReading())
        {
            data.r = static_cast<UInt8>(rgba);
            data.g = static_cast<UInt8>(rgba >> 8);
            data.b = static_cast<UInt8>(rgba >> 16);
            data.a = static_cast<UInt8>(rgba >> 24);
        }
    }
};

template <>
struct SerializeTraits<Rectf> : SerializeTraitsMath<Rectf>
{
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        // Set before the first field is transferred; Rectf is the only type here that states a
        // version.
        transfer.SetVersion(2);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

/// Sixteen floats "e00" ... "e33" in row order; eRC is element (R, C).
template <>
struct SerializeTraits<Matrix4x4f> : SerializeTraitsMath<Matrix4x4f>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        // Indexed by row * 4 + column, so the table must stay in row order: row 2, column 1 gives
        // index 9, "e21".
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
        {
            // Elements are fetched by row and column, which keeps the stored order independent of
            // how the matrix lays them out in memory.
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
        }
    }
};

template <>
struct SerializeTraits<Plane> : SerializeTraitsMath<Plane>
{
    static const char* GetTypeString() { return "Plane"; }
    template <class TransferFunction>
    static void Transfer(Plane& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.normal, "normal");
        transfer.Transfer(data.distance, "distance");
    }
};

template <>
struct SerializeTraits<AABB> : SerializeTraitsMath<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // These stored names include the m_ prefix, unlike those of the other types.
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};
