#pragma once
// Shader program source kept as a text asset of its own class, so that files
// holding such assets load. Nothing reads its text; its two names stay empty.

#include "Runtime/objects/assets/TextAsset.h"

#include <string>

class CGProgram : public TextAsset
{
    REGISTER_DERIVED_CLASS(CGProgram, TextAsset)

    CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    /// Empty: no name is declared in the source.
    const std::string& GetDeclaredName() const { return m_DeclaredName; }

private:
    std::string m_ProgramName;
    std::string m_DeclaredName;
};

void RegisterClass_CGProgram();
