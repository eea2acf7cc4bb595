#pragma once
// The list behind `databuild --classes`: every class the builder can write,
// with its class ID and its serialized fields and their types, read from the
// class's own type tree, so the list is always the engine's.

#include <string>

/// One block per class: "Transform (4)", then a line per field, nested
/// fields indented. A class is listed when it can be made and its type tree
/// describes the bytes it writes. The engine must be up (DataBuilderEngine.h).
std::string DescribeBuildableClasses();
