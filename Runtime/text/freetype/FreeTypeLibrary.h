#pragma once
// The one FreeType library of the process, made over the engine allocator
// (label Font) when the text module starts and destroyed when it stops.
// Only this folder's .cpp files include FreeType's headers. Main thread.

struct FT_LibraryRec_;

/// Makes the library and the system font lists; a failure is reported and
/// leaves fonts drawing nothing.
void InitFreeType();
void CleanupFreeType();
/// Null when FreeType could not start.
FT_LibraryRec_* GetFreeTypeLibrary();
