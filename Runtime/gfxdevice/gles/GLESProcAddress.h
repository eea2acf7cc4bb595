#pragma once
// Finding optional GL entry points by name. The program's own image is asked
// first (with libglvnd it exports the core ES 3 functions). Extension
// functions come only through eglGetProcAddress, which answers non-null even
// for names the driver lacks, so its answer is taken only for names of an
// extension the context lists.

namespace GLES
{
using ProcAddress = void (*)();
/// A stand-in for the lookup (tests: a driver that exports other names); null restores it.
using ProcAddressLookup = ProcAddress (*)(const char* name);

/// The function of that name, or null.
ProcAddress GetGLProcAddress(const char* name);
/// The name as given, then with "KHR", "OES", "EXT" and "NV" appended to the
/// whole name, in this order; the first found.
ProcAddress GetGLProcAddressWithSuffixes(const char* name);

void SetProcAddressLookupForTests(ProcAddressLookup lookup);
/// The extension whose listing lets eglGetProcAddress answer for the name;
/// null for names that are core or unknown here.
const char* GetExtensionOfEntryPoint(const char* name);
} // namespace GLES
