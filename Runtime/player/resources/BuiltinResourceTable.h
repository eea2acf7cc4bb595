#pragma once
// The rows of the built-in resource table: the class an entry is registered
// with, its local file ID in the built-in resource file and its file name.

#include <cstddef>

struct BuiltinResourceRow
{
    const char* className;
    int fileID;
    const char* name;
};

extern const BuiltinResourceRow kBuiltinResourceRows[];
extern const size_t kBuiltinResourceRowCount;
