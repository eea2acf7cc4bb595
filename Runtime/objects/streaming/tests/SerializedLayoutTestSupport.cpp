/*
 * Turns an object's stored form into values that a test can compare with literals: flat rows for
 * its type tree, and plain byte vectors for what it writes and reads. The object overload of
 * FlattenTypeTree generates a tree and hands it to the tree overload, so both give rows in the
 * same preorder. Temporary buffers and trees live only inside a call; what is returned is an
 * independent copy.
 */
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

namespace
{
void AddRows(const TypeTree& node, int depth, std::vector<FieldRow>& rows)
{
    rows.push_back(FieldRow{depth, node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize,
                            node.m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)});
    // The string's own row is already pushed; returning here leaves out only its children.
    if (std::string(node.m_Type.c_str()) == "string")
        return;
    for (const TypeTree& child : node.m_Children)
        AddRows(child, depth + 1, rows);
}
} // namespace

std::ostream& operator<<(std::ostream& out, const FieldRow& row)
{
    return out << "{" << row.depth << ", \"" << row.name << "\", \"" << row.type << "\", " << row.byteSize << ", 0x"
               << std::hex << row.metaFlags << std::dec << "}";
}

std::vector<FieldRow> FlattenTypeTree(const TypeTree& tree)
{
    std::vector<FieldRow> rows;
    AddRows(tree, 0, rows);
    return rows;
}

std::vector<FieldRow> FlattenTypeTree(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree);
    return FlattenTypeTree(tree);
}

ExpectedStream& ExpectedStream::String(const std::string& text)
{
    Int(static_cast<SInt32>(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    return Align();
}

ExpectedStream& ExpectedStream::Align()
{
    // Padding counts from the start of the whole stream, not of the last field: a count of 4 bytes
    // plus "abc" makes 7, so one zero follows, while a size of 8 gets none.
    while (m_Bytes.size() % 4 != 0)
        m_Bytes.push_back(0);
    return *this;
}

std::vector<UInt8> WriteObjectBytes(Object& object)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(object, buffer);
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

void ReadObjectBytes(Object& object, const std::vector<UInt8>& bytes)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    ReadObjectFromBuffer(object, buffer);
}

void RemapObjectReferences(Object& object, GenerateIDFunctor& functor)
{
    IDRemapTransfer transfer(kNoTransferInstructionFlags, true);
    transfer.SetGenerateIDFunctor(&functor);
    object.VirtualTransferRemap(transfer);
}
