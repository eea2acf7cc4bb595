#pragma once
// Visits every object reference of an object and hands its instance ID, with
// the meta flags in force, to a GenerateIDFunctor; with write-back on, the
// functor's answer replaces the reference. Fields that cannot hold a
// reference are skipped at compile time.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>

class IDRemapTransfer : public TransferBase
{
public:
    explicit IDRemapTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags, bool writeBack = false);

    static constexpr bool IsRemapPPtrTransfer() { return true; }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }
    /// Whether the functor's results are stored into the references.
    bool IsWriteBack() const { return m_WriteBack; }

    /// Pushes (flags | current) and makes it current.
    void PushMetaFlag(TransferMetaFlags flags);
    /// Back to the flags in force before the matching push.
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMetaFlags; }

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if constexpr (SerializeTraits<T>::MightContainPPtr())
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Transfer(data, name, metaFlags);
    }

    template <class T>
    void TransferBasicData(T&)
    {
    }
    void TransferString(std::string&) {}
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferFlags)
    {
        for (auto& element : data)
            Transfer(element, "data");
    }
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferFlags)
    {
        // Keys are const inside the container: they are shown to the functor,
        // but only mapped values take its answer.
        using Element = typename ContainerElement<Container>::type;
        for (auto& stored : data)
        {
            if constexpr (requires { stored.second; })
            {
                auto key = stored.first;
                Transfer(key, "first");
                Transfer(stored.second, "second");
            }
            else
            {
                Element copy(stored);
                Transfer(copy, "data");
            }
        }
    }

    /// Hands the reference to the functor; stores the answer when writing back.
    void TransferPPtr(int& instanceID, const char* className);

    void TransferTypeless(unsigned*, const char*, TransferMetaFlags = kNoTransferFlags) {}
    void TransferTypelessData(unsigned, void*, TransferMetaFlags = kNoTransferFlags) {}
    void Align() {}

private:
    GenerateIDFunctor* m_GenerateIDFunctor = nullptr;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
