#pragma once
// Helpers for tests that pin a class's stored form: its type tree as a flat
// table of rows, the byte stream it should write, and a reference walk that
// records what it is shown.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class Object;
class TypeTree;

/// One type-tree node. Alignment bits are left out of the flags: the byte
/// stream shows alignment more plainly.
struct FieldRow
{
    int depth;
    std::string name;
    std::string type;
    int byteSize;
    UInt32 metaFlags;

    friend bool operator==(const FieldRow&, const FieldRow&) = default;
    friend std::ostream& operator<<(std::ostream& out, const FieldRow& row);
};

/// The nodes depth first, the root at depth 0. The inside of a string (its
/// char array) is the serializer's business and is not listed.
std::vector<FieldRow> FlattenTypeTree(const TypeTree& tree);
/// The same for the object's own type tree.
std::vector<FieldRow> FlattenTypeTree(Object& object);

/// Builds the bytes a binary write should produce, in the host's byte order.
class ExpectedStream
{
public:
    ExpectedStream& Int(SInt32 value) { return Raw(value); }
    ExpectedStream& UInt(UInt32 value) { return Raw(value); }
    ExpectedStream& Float(float value) { return Raw(value); }
    ExpectedStream& Bool(bool value) { return Raw(static_cast<UInt8>(value ? 1 : 0)); }
    /// Count and bytes, then alignment.
    ExpectedStream& String(const std::string& text);
    /// Zero bytes up to the next multiple of 4.
    ExpectedStream& Align();
    /// An in-memory reference: the instance ID and a 0 path ID.
    ExpectedStream& Reference(SInt32 instanceID) { return Int(instanceID).Int(0); }

    const std::vector<UInt8>& Bytes() const { return m_Bytes; }

private:
    template <class T>
    ExpectedStream& Raw(T value)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        return *this;
    }

    std::vector<UInt8> m_Bytes;
};

/// The object's fields through WriteObjectToBuffer.
std::vector<UInt8> WriteObjectBytes(Object& object);
/// Reads the bytes into the object through ReadObjectFromBuffer.
void ReadObjectBytes(Object& object, const std::vector<UInt8>& bytes);

/// Records every reference it is shown and answers with the ID plus 1000.
class RecordingIDFunctor : public GenerateIDFunctor
{
public:
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override
    {
        m_Seen.emplace_back(instanceID, metaFlags);
        return instanceID + 1000;
    }

    std::vector<std::pair<int, TransferMetaFlags>> m_Seen;
};

/// Walks the object's references with the functor, writing its answers back.
void RemapObjectReferences(Object& object, GenerateIDFunctor& functor);
