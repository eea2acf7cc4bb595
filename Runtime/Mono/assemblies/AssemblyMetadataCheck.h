#pragma once
// A check of an assembly's bytes before the scripting runtime sees them. The
// runtime asserts (and so ends the process) on a metadata table whose string,
// blob or row indexes point past their heap or table, which one flipped byte
// of a Data folder's assembly gives; this walks the PE headers, the metadata
// streams and every row of every table and refuses such an image with the
// reason instead. It reads only the bytes it is given, whatever they hold.

#include <cstddef>
#include <cstdint>
#include <string>

/// True when the metadata of the assembly image in [bytes, bytes + size) is
/// consistent: headers inside the file, known tables only, every heap index
/// inside its heap (strings terminated, blobs whole) and every row index and
/// coded index inside its table. False with the reason in error otherwise.
bool CheckAssemblyMetadata(const uint8_t* bytes, size_t size, std::string& error);
