#pragma once
// What every transfer kind answers to the transfer functions of the classes:
// which kind it is, its option word and the optional hooks that only some
// kinds act on. The kind queries are static constexpr so transfer functions
// can branch on them at compile time.

#include "Runtime/objects/serialize/ResourceImage.h"
#include "Runtime/objects/serialize/SerializeTraits.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

class TransferBase
{
public:
    explicit TransferBase(TransferInstructionFlags flags = kNoTransferInstructionFlags) : m_Flags(flags) {}

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void SetFlags(TransferInstructionFlags flags) { m_Flags = flags; }
    /// References in the stream are (file ID, path ID) pairs.
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool ConvertEndianess() const { return (m_Flags & kSwapEndianess) != 0; }
    bool IsCopyingBetweenObjects() const { return (m_Flags & kPerformCopyBetweenObjects) != 0; }

    /// Layout version of the current field; only type trees record it.
    void SetVersion(int) {}
    /// Only the binary reader serves the next array from a resource image.
    void EnableResourceImage(ResourceImageGroup) {}
    bool ReadStreamedResourceInfo(StreamedResourceInfo&) { return false; }
    /// Only the binary writer puts a streamed location (size, offset) in place of the data.
    bool WriteStreamedResourceInfo(const StreamedResourceInfo&) { return false; }

    /// A pointer the transfer functions of one class family share while reading
    /// or writing (an allocator for the structures they create, say). Not owned.
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

protected:
    TransferInstructionFlags m_Flags;
    void* m_UserData = nullptr;
};

/// The kinds that do nothing with a field's name or type string: every
/// field goes straight to its type's traits, with the derived kind.
template <class Derived>
class NamelessTransferBase : public TransferBase
{
public:
    using TransferBase::TransferBase;

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, static_cast<Derived&>(*this));
    }
    template <class T>
    void TransferWithTypeString(T& data, const char*, const char*, TransferMetaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, static_cast<Derived&>(*this));
    }
};

#ifndef TRANSFER
#define TRANSFER(x) transfer.Transfer(x, #x)
#endif
