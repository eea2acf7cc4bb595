#pragma once
// Builds a TypeTree by running a class's transfer function: every field opens
// a node under the current one, fixed-size leaves give their byte size, and
// closing a node adds its size to its father (-1, variable, is sticky).

#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <string>
#include <type_traits>

class Object;

class TypeTreeTransfer : public TransferBase
{
public:
    /// Fills root. objectBase and objectSize describe the object whose field
    /// offsets are recorded (null and 0: none are).
    TypeTreeTransfer(TypeTree& root, TransferInstructionFlags flags, void* objectBase = nullptr,
                     size_t objectSize = 0);

    static constexpr bool IsBuildingTypeTree() { return true; }

    void BeginField(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags);
    void EndField();
    /// An array node with its "size" child ("int", 4 bytes); the caller declares
    /// one element field ("data") and calls EndArray.
    void BeginArray(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags);
    void EndArray();
    void SetVersion(int version);
    /// Marks 4-byte alignment after the current node's last child.
    void Align();

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName,
                                TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        BeginField(name, typeName, static_cast<void*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    template <class T>
    void TransferBasicData(T&)
    {
        if (m_Current != nullptr)
            m_Current->m_ByteSize = static_cast<SInt32>(sizeof(T));
    }
    void TransferString(std::string& data);
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags);
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferSTLStyleArray(data, metaFlags);
    }

    /// Names the current node "PPtr<className>" and declares "m_FileID" and
    /// "m_PathID" under it.
    void TransferPPtr(int& instanceID, const char* className);

    /// A raw byte blob: an array of "UInt8" typed "TypelessData", then alignment.
    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags metaFlags = kNoTransferFlags);

    TypeTree* GetCurrent() const { return m_Current; }
    bool IsInsideTypelessData() const { return m_InsideTypelessData; }

private:
    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    char* m_ObjectBase;
    size_t m_ObjectSize;
    SInt32 m_NextIndex = 0;
    bool m_InsideTypelessData = false;
};

template <class Container>
void TypeTreeTransfer::TransferSTLStyleArray(Container&, TransferMetaFlags metaFlags)
{
    // One element describes them all; a temporary lies outside the object, so
    // its nodes carry no offset.
    typename ContainerElement<Container>::type element{};
    BeginArray("Array", "Array", nullptr, metaFlags);
    TransferNested(element, "data", *this);
    EndArray();
}

/// Resets tree and fills it with the layout of object: a "Base" node typed with
/// the class name, holding the fields of every class from Object down.
void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags = kNoTransferInstructionFlags);

/// The same for a plain struct with a Transfer member template.
template <class T>
void GenerateTypeTree(T& data, const char* typeName, TypeTree& tree,
                      TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, flags, &data, sizeof(T));
    transfer.BeginField("Base", typeName, &data, kNoTransferFlags);
    SerializeTraits<T>::Transfer(data, transfer);
    transfer.EndField();
}
