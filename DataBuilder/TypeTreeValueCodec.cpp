/*
 * Converts an object's fields between raw bytes and JSON by walking a type tree, and lays a source
 * value over a base value. Decoding, encoding and merging are three recursions over the same tree,
 * and all of them ask Classify for a node's shape, so the three agree on what JSON stands for it.
 * Merging checks types and integer ranges and turns references into instance IDs; encoding then
 * expects a value with each field of the layout present. A failure returns false at once, with an
 * error text that names the field by its path. The running state is the reader's position, the
 * writer's buffer and the merge context, which live for one call.
 */
#include "DataBuilder/TypeTreeValueCodec.h"

#include "DataBuilder/SourceNumbers.h"
#include "DataBuilder/QuaternionSource.h"

#include "Runtime/objects/serialize/SerializeTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using nlohmann::json;

namespace
{
// How a node is laid out in bytes and which JSON stands for it. Decoding, encoding and merging
// each switch over this, so a new kind needs a case in all three.
enum class NodeKind
{
    // A leaf with a size. Its type name may still be missing from kBasicTypes, which is reported
    // when the value is handled, not when the node is classified.
    Basic,
    String,
    // The node itself is the array ("size", "data"): typeless blobs.
    Array,
    // A container field: its one child is the "Array" node.
    ArrayWrapper,
    // Two 32-bit numbers in the bytes, one integer in JSON.
    Reference,
    // A JSON object keyed by field name; the bytes follow the order of the children, not that of
    // the keys.
    Struct,
};

enum class BasicKind
{
    Bool,
    Signed,
    Unsigned,
    Float,
    Double,
};

// One row of the table that ties a type name of the layout to its byte count, its JSON form and
// the integers a source may give.
struct BasicType
{
    const char* name;
    size_t size;
    BasicKind kind;
    // Range of the integer kinds.
    long long minimum;
    // Unsigned, unlike the minimum, because the largest UInt64 does not fit a long long.
    // Comparisons with it must first rule out negative values.
    unsigned long long maximum;
};

// Names are matched whole and with case, so an alias such as "int" for "SInt32" needs its own row.
// The zero ranges of float and double are not read: those kinds are checked in other ways.
const BasicType kBasicTypes[] = {
    {"bool", 1, BasicKind::Bool, 0, 1},
    // A char field is a byte either way; accept both readings of it.
    {"char", 1, BasicKind::Signed, -128, 255},
    {"SInt8", 1, BasicKind::Signed, -128, 127},
    {"UInt8", 1, BasicKind::Unsigned, 0, 255},
    {"SInt16", 2, BasicKind::Signed, -32768, 32767},
    {"UInt16", 2, BasicKind::Unsigned, 0, 65535},
    {"int", 4, BasicKind::Signed, std::numeric_limits<SInt32>::min(), std::numeric_limits<SInt32>::max()},
    {"SInt32", 4, BasicKind::Signed, std::numeric_limits<SInt32>::min(), std::numeric_limits<SInt32>::max()},
    {"unsigned int", 4, BasicKind::Unsigned, 0, std::numeric_limits<UInt32>::max()},
    {"UInt32", 4, BasicKind::Unsigned, 0, std::numeric_limits<UInt32>::max()},
    {"SInt64", 8, BasicKind::Signed, std::numeric_limits<SInt64>::min(),
     static_cast<unsigned long long>(std::numeric_limits<SInt64>::max())},
    {"UInt64", 8, BasicKind::Unsigned, 0, std::numeric_limits<UInt64>::max()},
    {"float", 4, BasicKind::Float, 0, 0},
    {"double", 8, BasicKind::Double, 0, 0},
};

const BasicType* FindBasicType(const TypeTree& node)
{
    for (const BasicType& type : kBasicTypes)
    {
        if (node.m_Type == type.name)
            return &type;
    }
    return nullptr;
}

// Requires both the type name and the two ID fields, so a type that merely starts with "PPtr<" but
// has other children is handled as an ordinary struct.
bool IsReferenceNode(const TypeTree& node)
{
    if (node.m_Type.compare(0, 5, "PPtr<") != 0 || node.m_Children.size() != 2)
        return false;
    return node.m_Children.front().m_Name == "m_FileID" && node.m_Children.back().m_Name == "m_PathID";
}

// The order of the tests matters. A string also has a single array child, so it must be recognised
// before the container test, or a string whose child is named "Array" would become a list of
// characters. References must likewise be caught before they fall through to Struct.
NodeKind Classify(const TypeTree& node)
{
    if (node.m_IsArray != 0)
        return NodeKind::Array;
    if (node.m_Type == "string" && node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0)
        return NodeKind::String;
    if (IsReferenceNode(node))
        return NodeKind::Reference;
    // A struct without fields (a class that adds none) is a leaf of 0 bytes.
    if (node.m_Children.empty())
        return node.m_ByteSize == 0 ? NodeKind::Struct : NodeKind::Basic;
    if (node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0 &&
        node.m_Children.front().m_Name == "Array")
        return NodeKind::ArrayWrapper;
    return NodeKind::Struct;
}

/// The array node of an array or container field.
const TypeTree& ArrayNode(const TypeTree& node, NodeKind kind)
{
    return kind == NodeKind::Array ? node : node.m_Children.front();
}

// The flag means that padding up to the next multiple of four follows the node's own bytes; it
// says nothing about where the node starts.
bool Aligns(const TypeTree& node)
{
    return (node.m_MetaFlag & kAlignBytesFlag) != 0;
}

// The root has an empty path, so its fields get no leading dot: "" and "a" give "a", then "a" and
// "b" give "a.b".
std::string ChildPath(const std::string& path, const std::string& name)
{
    return path.empty() ? name : path + "." + name;
}

std::string ElementPath(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

std::string Where(const std::string& path)
{
    return path.empty() ? std::string("the object") : "field '" + path + "'";
}

// ---------------------------------------------------------------------------
// Decoding.

class ByteReader
{
public:
    explicit ByteReader(const dynamic_array<UInt8>& bytes) : m_Bytes(bytes) {}

    // The position never passes the end, so the subtraction cannot wrap, whereas adding count to
    // the position could. A failed read copies nothing and leaves the position where it was.
    bool Read(void* destination, size_t count)
    {
        if (count > m_Bytes.size() - m_Position)
            return false;
        if (count != 0)
            std::memcpy(destination, m_Bytes.data() + m_Position, count);
        m_Position += count;
        return true;
    }
    // Rounds up to a multiple of four counted from the start of the bytes: position 5 becomes (5 +
    // 3) & ~3 = 8, and 8 stays 8. Padding that would reach past the end is a failure, even if no
    // field follows.
    bool Align()
    {
        const size_t aligned = (m_Position + 3) & ~size_t(3);
        if (aligned > m_Bytes.size())
            return false;
        m_Position = aligned;
        return true;
    }
    size_t Position() const { return m_Position; }
    size_t Remaining() const { return m_Bytes.size() - m_Position; }

private:
    // Held by reference, so the bytes must outlive the reader.
    const dynamic_array<UInt8>& m_Bytes;
    size_t m_Position = 0;
};

/// A float field's infinities as sources and decoded values write them.
constexpr const char* kPositiveInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

/// True for the words of the infinities or an infinite number, with the float.
bool InfiniteFloat(const json& value, float& out)
{
    if (value.is_string())
    {
        const std::string& word = value.get_ref<const std::string&>();
        if (word != kPositiveInfinity && word != kNegativeInfinity)
            return false;
        out = word == kPositiveInfinity ? std::numeric_limits<float>::infinity()
                                        : -std::numeric_limits<float>::infinity();
        return true;
    }
    // A finite number too large for a float, such as 1e300, is not taken as infinite here; the
    // callers go on to test it with IsFloatNumber.
    if (value.is_number_float() && std::isinf(value.get<double>()))
    {
        out = static_cast<float>(value.get<double>());
        return true;
    }
    return false;
}

bool DecodeNode(const TypeTree& node, ByteReader& reader, const std::string& path, json& out, std::string& error);

/// A basic type's value from its raw bytes.
void BasicValue(const BasicType& type, const UInt8* raw, json& out)
{
    switch (type.kind)
    {
    case BasicKind::Bool:
        // Any nonzero byte reads as true but is written back as 1, so a stored 2 does not survive
        // a round trip.
        out = raw[0] != 0;
        break;
    case BasicKind::Signed:
    {
        SInt64 value = 0;
        // The cast extends the sign: byte 0xC8 reads as -56. A char given as 200 in a source is
        // thus written as 0xC8 and comes back as -56.
        if (type.size == 1)
            value = static_cast<SInt8>(raw[0]);
        else if (type.size == 2)
        {
            SInt16 v;
            std::memcpy(&v, raw, 2);
            value = v;
        }
        else if (type.size == 4)
        {
            SInt32 v;
            std::memcpy(&v, raw, 4);
            value = v;
        }
        else
            std::memcpy(&value, raw, 8);
        out = value;
        break;
    }
    case BasicKind::Unsigned:
    {
        UInt64 value = 0;
        // Copies only the low bytes into a zeroed value, which relies on little-endian order: the
        // bytes 34 12 of a UInt16 give 0x1234, that is 4660.
        std::memcpy(&value, raw, type.size);
        out = value;
        break;
    }
    case BasicKind::Float:
    {
        float value;
        std::memcpy(&value, raw, 4);
        // JSON has no infinity (a joint's break limits default to it): the words stand for it.
        if (std::isinf(value))
            out = value > 0.0f ? kPositiveInfinity : kNegativeInfinity;
        else
            out = static_cast<double>(value);
        break;
    }
    case BasicKind::Double:
    {
        double value;
        std::memcpy(&value, raw, 8);
        out = value;
        break;
    }
    }
}

bool DecodeBasic(const TypeTree& node, ByteReader& reader, const std::string& path, json& out, std::string& error)
{
    const BasicType* type = FindBasicType(node);
    if (type == nullptr)
    {
        error = Where(path) + " has the type '" + std::string(node.m_Type.c_str()) + "', which has no known layout";
        return false;
    }
    UInt8 raw[8] = {};
    if (!reader.Read(raw, type->size))
    {
        error = Where(path) + " runs past the end of the data";
        return false;
    }
    BasicValue(*type, raw, out);
    return true;
}

// Reads the 32-bit count in front of strings and arrays. A negative count, or one above the number
// of bytes left, is refused before memory is sized by it.
bool ReadCount(ByteReader& reader, const std::string& path, SInt32& count, std::string& error)
{
    if (!reader.Read(&count, sizeof(count)))
    {
        error = Where(path) + " runs past the end of the data";
        return false;
    }
    // The limit counts one byte an element. With 8 bytes left, a count of 5 for 4-byte integers
    // passes here and fails later, at the read of element [2].
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining())
    {
        error = Where(path) + " claims " + std::to_string(count) + " elements, more than the data holds";
        return false;
    }
    return true;
}

bool DecodeArray(const TypeTree& array, ByteReader& reader, const std::string& path, json& out, std::string& error)
{
    const TypeTree* element = TypeTreeValueCodec::ArrayElement(array);
    if (element == nullptr)
    {
        error = Where(path) + " is an array without an element type";
        return false;
    }
    SInt32 count = 0;
    if (!ReadCount(reader, path, count, error))
        return false;
    out = json::array();
    // Arrays of plain values (an image's bytes, a mesh's indices) are most of
    // a large object's bytes: they are read in one loop, the element's type
    // looked up once and its path spelt only for an error. Through DecodeNode,
    // spelling the path of every byte was a third of a texture's build.
    const BasicType* basic = Classify(*element) == NodeKind::Basic && !Aligns(*element) ? FindBasicType(*element) : nullptr;
    // Null also for a basic type with no known layout, so that the slower loop below reports it
    // through DecodeBasic. Elements that align themselves must take that loop too, because only
    // DecodeNode skips the padding after each of them.
    if (basic != nullptr)
    {
        json::array_t& values = out.get_ref<json::array_t&>();
        values.reserve(static_cast<size_t>(count));
        for (SInt32 i = 0; i < count; ++i)
        {
            UInt8 raw[8] = {};
            if (!reader.Read(raw, basic->size))
            {
                error = Where(ElementPath(path, static_cast<size_t>(i))) + " runs past the end of the data";
                return false;
            }
            values.emplace_back();
            BasicValue(*basic, raw, values.back());
        }
        return true;
    }
    for (SInt32 i = 0; i < count; ++i)
    {
        json value;
        if (!DecodeNode(*element, reader, ElementPath(path, static_cast<size_t>(i)), value, error))
            return false;
        out.push_back(std::move(value));
    }
    return true;
}

// Reads the node's value and then the padding its own flag asks for. The reader moves strictly
// forward, so children must be visited in layout order.
bool DecodeNode(const TypeTree& node, ByteReader& reader, const std::string& path, json& out, std::string& error)
{
    const NodeKind kind = Classify(node);
    switch (kind)
    {
    case NodeKind::Basic:
        if (!DecodeBasic(node, reader, path, out, error))
            return false;
        break;
    case NodeKind::String:
    {
        const TypeTree& array = node.m_Children.front();
        SInt32 count = 0;
        if (!ReadCount(reader, path, count, error))
            return false;
        std::string text(static_cast<size_t>(count), '\0');
        // The result needs no check: ReadCount has already established that this many bytes
        // remain.
        reader.Read(text.data(), text.size());
        out = std::move(text);
        if (Aligns(array) && !reader.Align())
        {
            error = Where(path) + " runs past the end of the data";
            return false;
        }
        break;
    }
    case NodeKind::Array:
    case NodeKind::ArrayWrapper:
    {
        const TypeTree& array = ArrayNode(node, kind);
        if (!DecodeArray(array, reader, path, out, error))
            return false;
        // In the wrapped form the inner array node and the field carry separate align flags, and
        // the inner one is honoured here. For a bare array both are the same node, whose flag is
        // handled at the end of the function.
        if (&array != &node && Aligns(array) && !reader.Align())
        {
            error = Where(path) + " runs past the end of the data";
            return false;
        }
        break;
    }
    case NodeKind::Reference:
    {
        SInt32 ids[2];
        if (!reader.Read(ids, sizeof(ids)))
        {
            error = Where(path) + " runs past the end of the data";
            return false;
        }
        // Only the first number is kept. The second is dropped and encoded as 0, so DecodeExactly
        // refuses data in which it is anything else.
        out = static_cast<SInt64>(ids[0]);
        break;
    }
    case NodeKind::Struct:
    {
        out = json::object();
        for (const TypeTree& child : node.m_Children)
        {
            const std::string name = child.m_Name.c_str();
            // The object is keyed by name, so a second field of the same name would overwrite the
            // first, and encoding would then write one value in both places.
            if (out.contains(name))
            {
                error = Where(ChildPath(path, name)) + " appears twice in the layout";
                return false;
            }
            json value;
            if (!DecodeNode(child, reader, ChildPath(path, name), value, error))
                return false;
            out[name] = std::move(value);
        }
        break;
    }
    }
    if (Aligns(node) && !reader.Align())
    {
        error = Where(path) + " runs past the end of the data";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Encoding.

class ByteWriter
{
public:
    // Starts from an empty buffer, whatever the caller's array held, so that alignment counts from
    // the object's first byte.
    explicit ByteWriter(dynamic_array<UInt8>& bytes) : m_Bytes(bytes) { m_Bytes.clear(); }

    void Write(const void* source, size_t count)
    {
        const UInt8* bytes = static_cast<const UInt8*>(source);
        for (size_t i = 0; i < count; ++i)
            m_Bytes.push_back(bytes[i]);
    }
    // Pads with zero bytes, while the reader skips padding without looking at it. Data with
    // nonzero padding therefore decodes, but does not encode back to the same bytes.
    void Align()
    {
        while ((m_Bytes.size() & 3) != 0)
            m_Bytes.push_back(0);
    }

private:
    dynamic_array<UInt8>& m_Bytes;
};

bool EncodeNode(const TypeTree& node, const json& value, ByteWriter& writer, const std::string& path,
                std::string& error);

// Returns false in every case, so a caller can set the error and fail in one statement. The text
// reads like "field 'a.b[2]': expected an integer, found string".
bool Mismatch(const std::string& path, const char* expected, const json& value, std::string& error)
{
    error = Where(path) + ": expected " + expected + ", found " + value.type_name();
    return false;
}

// Checks the JSON type of integers but not their range, which MergeBasic tests on values that come
// from a source.
bool EncodeBasic(const TypeTree& node, const json& value, ByteWriter& writer, const std::string& path,
                 std::string& error)
{
    const BasicType* type = FindBasicType(node);
    if (type == nullptr)
    {
        error = Where(path) + " has the type '" + std::string(node.m_Type.c_str()) + "', which has no known layout";
        return false;
    }
    UInt8 raw[8] = {};
    switch (type->kind)
    {
    case BasicKind::Bool:
        if (!value.is_boolean())
            return Mismatch(path, "a boolean", value, error);
        raw[0] = value.get<bool>() ? 1 : 0;
        break;
    case BasicKind::Signed:
    case BasicKind::Unsigned:
    {
        if (!value.is_number_integer())
            return Mismatch(path, "an integer", value, error);
        // Little-endian truncation keeps the low bytes, whichever reading.
        const UInt64 bits = value.is_number_unsigned() ? value.get<UInt64>()
                                                       : static_cast<UInt64>(value.get<SInt64>());
        // For example -2 in an SInt16 field is the 64-bit pattern FFFFFFFFFFFFFFFE, of which the
        // first two bytes in memory, FE FF, are copied.
        std::memcpy(raw, &bits, type->size);
        break;
    }
    case BasicKind::Float:
    {
        float v = 0.0f;
        // Must come before the number test, since decoded infinities are strings and would be
        // refused as such.
        if (!InfiniteFloat(value, v))
        {
            if (!value.is_number())
                return Mismatch(path, "a number", value, error);
            if (!IsFloatNumber(value))
            {
                error = Where(path) + ": " + value.dump() + " does not fit float";
                return false;
            }
            v = static_cast<float>(value.get<double>());
        }
        std::memcpy(raw, &v, 4);
        break;
    }
    case BasicKind::Double:
    {
        if (!value.is_number())
            return Mismatch(path, "a number", value, error);
        const double v = value.get<double>();
        std::memcpy(raw, &v, 8);
        break;
    }
    }
    writer.Write(raw, type->size);
    return true;
}

// The count is stored as a signed 32-bit number, the form ReadCount reads, so a larger size is an
// error rather than a wrapped count.
bool WriteCount(size_t size, ByteWriter& writer, const std::string& path, std::string& error)
{
    if (size > static_cast<size_t>(std::numeric_limits<SInt32>::max()))
    {
        error = Where(path) + " has too many elements";
        return false;
    }
    const SInt32 count = static_cast<SInt32>(size);
    writer.Write(&count, sizeof(count));
    return true;
}

// The mirror of DecodeNode: counts, element order and padding must match it step for step, or
// written data would not read back. After a failure the buffer holds the bytes written up to that
// point.
bool EncodeNode(const TypeTree& node, const json& value, ByteWriter& writer, const std::string& path,
                std::string& error)
{
    const NodeKind kind = Classify(node);
    switch (kind)
    {
    case NodeKind::Basic:
        if (!EncodeBasic(node, value, writer, path, error))
            return false;
        break;
    case NodeKind::String:
    {
        if (!value.is_string())
            return Mismatch(path, "a string", value, error);
        const std::string& text = value.get_ref<const std::string&>();
        if (!WriteCount(text.size(), writer, path, error))
            return false;
        writer.Write(text.data(), text.size());
        // With the count starting on a multiple of four, "abc" takes 4 + 3 = 7 bytes and gets one
        // byte of padding here.
        if (Aligns(node.m_Children.front()))
            writer.Align();
        break;
    }
    case NodeKind::Array:
    case NodeKind::ArrayWrapper:
    {
        if (!value.is_array())
            return Mismatch(path, "an array", value, error);
        const TypeTree& array = ArrayNode(node, kind);
        const TypeTree* element = TypeTreeValueCodec::ArrayElement(array);
        if (element == nullptr)
        {
            error = Where(path) + " is an array without an element type";
            return false;
        }
        if (!WriteCount(value.size(), writer, path, error))
            return false;
        for (size_t i = 0; i < value.size(); ++i)
        {
            if (!EncodeNode(*element, value[i], writer, ElementPath(path, i), error))
                return false;
        }
        if (&array != &node && Aligns(array))
            writer.Align();
        break;
    }
    case NodeKind::Reference:
    {
        if (!value.is_number_integer())
            return Mismatch(path, "an instance ID", value, error);
        // The merged or decoded ID goes first and the second number is always 0, so the field
        // takes 8 bytes.
        const SInt32 ids[2] = {static_cast<SInt32>(value.get<SInt64>()), 0};
        writer.Write(ids, sizeof(ids));
        break;
    }
    case NodeKind::Struct:
    {
        if (!value.is_object())
            return Mismatch(path, "an object", value, error);
        // Walks the layout, not the JSON, because the byte order is the layout's. A field without
        // a value is an error, as skipping it would shift everything behind it; a key the layout
        // does not know is ignored here.
        for (const TypeTree& child : node.m_Children)
        {
            const std::string name = child.m_Name.c_str();
            const json::const_iterator found = value.find(name);
            if (found == value.end())
            {
                error = Where(ChildPath(path, name)) + " has no value";
                return false;
            }
            if (!EncodeNode(child, *found, writer, ChildPath(path, name), error))
                return false;
        }
        break;
    }
    }
    if (Aligns(node))
        writer.Align();
    return true;
}

// ---------------------------------------------------------------------------
// Merging.

struct MergeContext
{
    TypeTreeValueCodec::ReferenceResolver& resolver;
    /// The field of the first fault, as deep as it was met.
    std::string failedPath;
    // Kept apart from the path because a fault at the root has an empty path, which could not be
    // told from no fault at all.
    bool failed = false;
};

// base null: no value to fall back on (array elements), so a struct must
// list every field.
bool MergeNode(const TypeTree& node, const json* base, const json& source, const std::string& path,
               MergeContext& context, json& out, std::string& error);

// Turns a source value into the form encoding expects, refusing what the field's type cannot hold.
// No base is needed, since a basic value is replaced whole.
bool MergeBasic(const TypeTree& node, const json& source, const std::string& path, json& out, std::string& error)
{
    const BasicType* type = FindBasicType(node);
    if (type == nullptr)
    {
        error = Where(path) + " has the type '" + std::string(node.m_Type.c_str()) + "', which the builder cannot write";
        return false;
    }
    switch (type->kind)
    {
    case BasicKind::Bool:
        if (!source.is_boolean())
            return Mismatch(path, "a boolean", source, error);
        out = source.get<bool>();
        return true;
    case BasicKind::Signed:
    case BasicKind::Unsigned:
    {
        // Flags (m_Enabled) and script booleans are stored as a byte.
        if (source.is_boolean() && type->kind == BasicKind::Unsigned && type->size == 1)
        {
            // Stored as a number because encoding accepts only integers for this kind. Wider
            // integers and signed bytes do not take a boolean.
            out = static_cast<UInt64>(source.get<bool>() ? 1 : 0);
            return true;
        }
        if (!source.is_number_integer())
            return Mismatch(path, "an integer", source, error);
        bool fits;
        if (source.is_number_unsigned())
            fits = source.get<UInt64>() <= type->maximum;
        else
        {
            // The minimum is tested first, and a negative value that passes it is accepted without
            // the cast, which would turn it into a huge number. For SInt8, -5 fits and -129 does
            // not; for UInt8, -1 already fails the minimum.
            const SInt64 value = source.get<SInt64>();
            fits = value >= type->minimum && (value < 0 || static_cast<UInt64>(value) <= type->maximum);
        }
        if (!fits)
        {
            error = Where(path) + ": " + source.dump() + " does not fit " + type->name;
            return false;
        }
        if (type->kind == BasicKind::Unsigned || source.is_number_unsigned())
            out = source.is_number_unsigned() ? source.get<UInt64>() : static_cast<UInt64>(source.get<SInt64>());
        else
            out = source.get<SInt64>();
        return true;
    }
    case BasicKind::Float:
    {
        float infinite = 0.0f;
        if (InfiniteFloat(source, infinite))
        {
            // The merged value holds the infinity as a number, whereas a decoded one holds the
            // word. InfiniteFloat reads both, so encoding takes either.
            out = static_cast<double>(infinite);
            return true;
        }
        if (!source.is_number())
            return Mismatch(path, "a number", source, error);
        if (!IsFloatNumber(source))
        {
            error = Where(path) + ": " + source.dump() + " does not fit float";
            return false;
        }
        // Rounds to float now, so the merged value is what the stored bytes will hold: 0.1 becomes
        // about 0.100000001.
        out = static_cast<double>(static_cast<float>(source.get<double>()));
        return true;
    }
    case BasicKind::Double:
        if (!source.is_number())
            return Mismatch(path, "a number", source, error);
        out = source.get<double>();
        return true;
    }
    return false;
}

/// Fails, noting path as the field of the fault unless a deeper one was noted.
bool FailAt(MergeContext& context, const std::string& path)
{
    // The innermost call fails first and the outer ones call this again while unwinding. A fault
    // in "a.b[2]" is thus noted before "a.b" and "a", which then leave it alone.
    if (!context.failed)
        context.failedPath = path;
    context.failed = true;
    return false;
}

/// The field of node a source names: by its name, or by an old name the
/// class (the node's type) still reads; null for neither.
const TypeTree* FieldNamed(const TypeTree& node, const std::string& name)
{
    for (const TypeTree& candidate : node.m_Children)
        if (name == candidate.m_Name.c_str())
            return &candidate;
    // A second pass, so that a field's current name wins over an old name that some earlier child
    // would accept.
    for (const TypeTree& candidate : node.m_Children)
        if (IsAllowedFieldRename(node.m_Type.c_str(), name, candidate.m_Name.c_str()))
            return &candidate;
    return nullptr;
}

// Merges by kind, without the special treatment of rotations. Only a struct makes use of the base;
// any other kind is replaced whole by the source. Faults may be returned without noting their
// path, which MergeNode then does.
bool MergeNodeHere(const TypeTree& node, const json* base, const json& source, const std::string& path,
                   MergeContext& context, json& out, std::string& error)
{
    const NodeKind kind = Classify(node);
    switch (kind)
    {
    case NodeKind::Basic:
        return MergeBasic(node, source, path, out, error);
    case NodeKind::String:
        if (!source.is_string())
            return Mismatch(path, "a string", source, error);
        out = source;
        return true;
    case NodeKind::Array:
    case NodeKind::ArrayWrapper:
    {
        if (!source.is_array())
            return Mismatch(path, "an array", source, error);
        const TypeTree* element = TypeTreeValueCodec::ArrayElement(ArrayNode(node, kind));
        if (element == nullptr)
        {
            error = Where(path) + " is an array without an element type";
            return false;
        }
        // A source array replaces the old one entirely, whatever its length. Its elements get no
        // base, since an index does not tell which old element is meant.
        out = json::array();
        for (size_t i = 0; i < source.size(); ++i)
        {
            json value;
            if (!MergeNode(*element, nullptr, source[i], ElementPath(path, i), context, value, error))
                return false;
            out.push_back(std::move(value));
        }
        return true;
    }
    case NodeKind::Reference:
    {
        if (source.is_null())
        {
            // A null source clears the reference: 0 is written as two zero numbers.
            out = 0;
            return true;
        }
        int instanceID = 0;
        std::string why;
        // The class name taken from the field's type goes along, so the resolver knows which class
        // the field refers to.
        if (!context.resolver.Resolve(source, TypeTreeValueCodec::ReferencedClassName(node), instanceID, why))
        {
            error = Where(path) + ": " + why;
            return false;
        }
        out = instanceID;
        return true;
    }
    case NodeKind::Struct:
    {
        if (!source.is_object())
            return Mismatch(path, "an object", source, error);
        // Starts from a copy of the base, so fields the source leaves out keep their values. With
        // base {x: 1, y: 2} and source {y: 5} the result is {x: 1, y: 5}.
        out = base != nullptr && base->is_object() ? *base : json::object();
        for (json::const_iterator field = source.begin(); field != source.end(); ++field)
        {
            const TypeTree* child = FieldNamed(node, field.key());
            // Uses the key as the source spells it, so messages point at the text that was given
            // even when it is an old name.
            const std::string childPath = ChildPath(path, field.key());
            if (child == nullptr)
            {
                error = "unknown field '" + childPath + "' (the class '" + std::string(node.m_Type.c_str()) +
                        "' has no such field)";
                return FailAt(context, childPath);
            }
            const std::string name = child->m_Name.c_str();
            // Both spellings lead to the same field, so without this check the order of the keys
            // would silently decide which value stays.
            if (name != field.key() && source.contains(name))
            {
                error = "field '" + childPath + "' is the old name of '" + ChildPath(path, name) +
                        "', which is given too";
                return FailAt(context, childPath);
            }
            // The field's present value serves as the base one level down. The merge result goes
            // into a separate value and is stored only afterwards, because the child still reads
            // the old one through this pointer.
            const json::const_iterator previous = out.find(name);
            json value;
            if (!MergeNode(*child, previous != out.end() ? &*previous : nullptr, field.value(), childPath, context,
                           value, error))
                return false;
            out[name] = std::move(value);
        }
        // Completes the check for structs without a full base, as encoding fails on any gap. The
        // message names the missing field, while the noted path is that of the struct, since this
        // return leaves the noting to MergeNode.
        for (const TypeTree& child : node.m_Children)
        {
            if (!out.contains(child.m_Name.c_str()))
            {
                error = "missing field '" + ChildPath(path, child.m_Name.c_str()) +
                        "' (array elements list every field)";
                return false;
            }
        }
        return true;
    }
    }
    return false;
}
// The entry for each node of the merge, nested ones included. It makes sure a failure has its path
// noted and handles rotations before and after the merge by kind.
bool MergeNode(const TypeTree& node, const json* base, const json& source, const std::string& path,
               MergeContext& context, json& out, std::string& error)
{
    // FailAt returns false, so the expression is true only when the merge succeeded, and the path
    // is noted only when it did not.
    if (node.m_Type != "Quaternionf")
        return MergeNodeHere(node, base, source, path, context, out, error) || FailAt(context, path);
    json expanded;
    // What this produces is merged in place of the source, so the checks by kind apply to the
    // expanded form.
    if (!ExpandEulerSource(source, expanded, error))
    {
        error = Where(path) + ": " + error;
        return FailAt(context, path);
    }
    if (!MergeNodeHere(node, base, expanded, path, context, out, error))
        return FailAt(context, path);
    // A Transform's rotation scales what lies below it unless it is of unit length.
    if (node.m_Name == "m_LocalRotation")
    {
        // Tests the merged value rather than the source, because a source that gives only some
        // components takes the others from the base, and the length depends on all of them.
        if (const std::string fault = UnitQuaternionFault(out); !fault.empty())
        {
            error = Where(path) + ": " + fault;
            return FailAt(context, path);
        }
    }
    return true;
}
} // namespace

// Succeeds only if the layout accounts for all the bytes. On failure the value may be partly
// filled and should not be used.
bool TypeTreeValueCodec::Decode(const TypeTree& tree, const dynamic_array<UInt8>& bytes, json& value,
                                std::string& error)
{
    ByteReader reader(bytes);
    if (!DecodeNode(tree, reader, std::string(), value, error))
        return false;
    // Bytes left over mean that the tree does not describe this data, even though each field could
    // be read.
    if (reader.Remaining() != 0)
    {
        error = "the layout describes " + std::to_string(reader.Position()) + " of " + std::to_string(bytes.size()) +
                " bytes";
        return false;
    }
    return true;
}

// Decodes, encodes the result again and compares, which shows that the JSON form loses nothing of
// this data. It is false, for example, for a boolean stored as 2, nonzero padding or a nonzero
// second number in a reference. The value may already be filled when this returns false, and the
// error stays unset if only the comparison failed.
bool TypeTreeValueCodec::DecodeExactly(const TypeTree& tree, const dynamic_array<UInt8>& bytes, json& value,
                                       std::string& error)
{
    dynamic_array<UInt8> again;
    return Decode(tree, bytes, value, error) && Encode(tree, value, again, error) && again.size() == bytes.size() &&
           std::equal(again.begin(), again.end(), bytes.begin());
}

bool TypeTreeValueCodec::Encode(const TypeTree& tree, const json& value, dynamic_array<UInt8>& bytes,
                                std::string& error)
{
    ByteWriter writer(bytes);
    return EncodeNode(tree, value, writer, std::string(), error);
}

// The base is left unchanged, as structs are copied before fields are replaced. It should be a
// full value of the same tree, such as Decode gives, or any field that neither side supplies is
// reported as missing.
bool TypeTreeValueCodec::Merge(const TypeTree& tree, const json& base, const json& source,
                               ReferenceResolver& resolver, json& merged, std::string& error, std::string* errorField)
{
    MergeContext context{resolver, std::string(), false};
    if (MergeNode(tree, &base, source, std::string(), context, merged, error))
        return true;
    // Written on failure only, and optional. An empty string means that the fault lies with the
    // object as a whole.
    if (errorField != nullptr)
        *errorField = context.failedPath;
    return false;
}

// Gives an empty string for a node that is not a reference or whose type lacks the closing
// bracket.
std::string TypeTreeValueCodec::ReferencedClassName(const TypeTree& node)
{
    if (!IsReferenceNode(node))
        return std::string();
    const std::string type = node.m_Type.c_str();
    if (type.size() < 6 || type.back() != '>')
        return std::string();
    // Drops the five characters in front and the bracket behind: "PPtr<Texture>" has 13
    // characters, so 13 - 6 = 7 are kept from index 5, "Texture".
    return type.substr(5, type.size() - 6);
}

// An array node has exactly two children, the count and then the element's layout. For any other
// shape the result is null, which the callers report as an error. The pointer refers into the tree
// and is valid only as long as the tree is.
const TypeTree* TypeTreeValueCodec::ArrayElement(const TypeTree& array)
{
    return array.m_Children.size() == 2 ? &array.m_Children.back() : nullptr;
}
