#pragma once
// The check of every row of an assembly's metadata tables: each heap index
// inside its heap (strings terminated, blobs whole, signatures of the kind
// their column asks for), each row and coded index inside its table, each
// list run after the previous row's.

#include "Runtime/Mono/assemblies/AssemblyImage.h"
#include "Runtime/Mono/assemblies/AssemblyTableSchema.h"

#include <array>
#include <string>

namespace AssemblyImage
{
/// Where the rows of each table lie, for the checks that read them.
struct TableLayout
{
    std::array<uint32_t, kTableCount> rows{};
    /// File offsets of each table's first row.
    std::array<size_t, kTableCount> offsets{};
    std::array<size_t, kTableCount> rowSizes{};
};

/// True, with the layout filled in, when every row of every table is sound;
/// false with the table, row, column and fault in error.
bool CheckAssemblyTables(const Bytes& file, const Metadata& metadata, TableLayout& layout, std::string& error);
} // namespace AssemblyImage
