/*
 * Turns nested begin and end calls into a tree, with m_Current as the cursor: beginning a field
 * moves down to a new node, ending it adds its size to the father and moves back up. A leaf's size
 * is set between the two calls, so they must be paired. Array nodes are forced to -1 when closed,
 * and that value spreads to every enclosing node.
 */
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/PPtr.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, TransferInstructionFlags flags, void* objectBase, size_t objectSize)
    : TransferBase(flags), m_Root(root), m_ObjectBase(static_cast<char*>(objectBase)), m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginField(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags)
{
    TypeTree* node;
    if (m_Current == nullptr)
    {
        // With no node open, the field is the root itself, filled in place and with no father to
        // inherit flags from.
        node = &m_Root;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_Current->AddChild();
        // Everything but "some child aligns" is inherited from the father.
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
    }
    node->m_Type = typeName != nullptr ? typeName : "";
    node->m_Name = name != nullptr ? name : "";
    // Starts at 0 rather than -1 so that the children's sizes can be summed.
    node->m_ByteSize = 0;

    // A skipped field uses up no number: numbered, skipped, numbered gives 0, -1, 1.
    if ((node->m_MetaFlag & kUnnumberedFieldMask) != 0 && (m_Flags & kSkipUnnumberedFields) != 0)
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;

    if (data != nullptr && m_ObjectBase != nullptr)
    {
        const std::ptrdiff_t offset = static_cast<char*>(data) - m_ObjectBase;
        // Data outside the object, such as a temporary, keeps offset -1; an object size of 0
        // rejects every address.
        if (offset >= 0 && static_cast<size_t>(offset) < m_ObjectSize)
            node->m_ByteOffset = static_cast<SInt32>(offset);
    }
    node->m_DirectPtr = data;
    m_Current = node;
}

void TypeTreeTransfer::EndField()
{
    if (m_Current == nullptr)
        return;
    TypeTree* child = m_Current;
    TypeTree* father = child->m_Father;
    // The root has no father (a copied tree may, but that is not ours to grow).
    if (child == &m_Root || father == nullptr)
    {
        m_Current = nullptr;
        return;
    }
    // Children of 4 and 8 bytes give 12; one child of -1 makes the father -1, and later siblings
    // cannot change it back.
    if (child->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else if (father->m_ByteSize != -1)
        father->m_ByteSize += child->m_ByteSize;
    if ((child->m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0)
        father->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    m_Current = father;
}

void TypeTreeTransfer::BeginArray(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags)
{
    // The array node itself gets no address; data goes to the "size" child.
    BeginField(name, typeName, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginField("size", "int", data, kNoTransferFlags);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeTransfer::EndArray()
{
    // Replaces the sum of the count and one element, as the real length varies; EndField then
    // passes -1 up.
    if (m_Current != nullptr)
        m_Current->m_ByteSize = -1;
    EndField();
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_Current != nullptr)
        m_Current->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    // Padding follows the last child, so that closed node takes the flag. The current node only
    // notes that a child aligns, which EndField carries upwards.
    m_Current->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::TransferString(std::string&)
{
    BeginArray("Array", "Array", nullptr, kHideInEditorMask);
    BeginField("data", "char", nullptr, kNoTransferFlags);
    m_Current->m_ByteSize = 1;
    EndField();
    EndArray();
    // EndArray has made the string's node current again, so this marks its "Array" child.
    Align();
}

void TypeTreeTransfer::TransferPPtr(int& instanceID, const char* className)
{
    // Replaces the type name given to BeginField, since the target class is known only here.
    if (m_Current != nullptr)
        m_Current->m_Type = MakePPtrTypeString(className).c_str();
    // One int in memory stands for two in the stream, so the node sums to 8 bytes and only this
    // half has an address.
    BeginField("m_FileID", "int", &instanceID, kHideInEditorMask);
    m_Current->m_ByteSize = 4;
    EndField();
    BeginField("m_PathID", "int", nullptr, kHideInEditorMask);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeTransfer::TransferTypeless(unsigned*, const char* name, TransferMetaFlags metaFlags)
{
    BeginArray(name, "TypelessData", nullptr, metaFlags);
    BeginField("data", "UInt8", nullptr, metaFlags);
    m_Current->m_ByteSize = 1;
    EndField();
    // Stays set after the array is closed, until TransferTypelessData clears it.
    m_InsideTypelessData = true;
    EndArray();
    Align();
}

void TypeTreeTransfer::TransferTypelessData(unsigned, void*, TransferMetaFlags)
{
    m_InsideTypelessData = false;
}

void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags)
{
    tree.Reset();
    // Without class information the size is 0 and no field gets an offset.
    const ClassTypeInfo* info = Object::FindClassTypeInfo(object.GetClassID());
    TypeTreeTransfer transfer(tree, flags, &object, info != nullptr ? info->objectSize : 0);
    object.BuildTypeTree(transfer);
}
