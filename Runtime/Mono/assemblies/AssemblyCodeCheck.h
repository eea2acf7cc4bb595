#pragma once
// The check of an assembly's method bodies: the runtime asserts on a token
// of the wrong table or past its table when it compiles a method, so every
// token operand is checked against the tables its instruction may name,
// branches and exception clauses must stay inside their method, and an
// instruction no compiler emits is refused.

#include "Runtime/Mono/assemblies/AssemblyImage.h"
#include "Runtime/Mono/assemblies/AssemblyTableCheck.h"

#include <string>

namespace AssemblyImage
{
/// True when every IL body of the method table is sound; false with the
/// method (its row) and the fault in error. Needs tables that passed
/// CheckAssemblyTables.
bool CheckMethodBodies(const Bytes& file, const Metadata& metadata, const TableLayout& layout, std::string& error);
} // namespace AssemblyImage
