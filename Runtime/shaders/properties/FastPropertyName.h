#pragma once
// A shader property name as files store it: the text is written, the ID is
// what lives in memory. The key of saved material properties and of compute
// shader parameters.

#include "Runtime/shaders/properties/PropertyNames.h"

#include <string>
#include <string_view>

struct FastPropertyName
{
    /// -1 until a name is given.
    ShaderPropertyID index = Tintora::kNoProperty;

    FastPropertyName() = default;
    explicit FastPropertyName(std::string_view name) : index(Tintora::GetPropertyID(name)) {}

    void Init(std::string_view name) { index = Tintora::GetPropertyID(name); }
    /// "<noninit>" when no name was given.
    const char* GetName() const { return Tintora::GetPropertyName(index); }
    bool IsValid() const { return index != Tintora::kNoProperty; }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    /// By ID: the order of first use, not of names.
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

    static const char* GetTypeString() { return "FastPropertyName"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if constexpr (!TransferFunction::IsReading())
            name = GetName();
        transfer.Transfer(name, "name");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            Init(name);
    }
};
