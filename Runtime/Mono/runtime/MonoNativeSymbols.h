#pragma once
// The runtime's side of the shell's start-up registration: the managed
// modules compiled ahead of time and the native entries that managed
// plug-in bindings call by name ([DllImport("__Internal")]).
//
// The build runs the assemblies with the JIT, so there are no ahead-of-time
// modules to hand over. A native entry is bound through the runtime's
// library map: "__Internal" with that name is mapped to a library the
// runtime cannot open, whose loader fallback answers from the registered
// table; names not registered still resolve against the program itself.

/// Nothing to register in a JIT build; any module information is ignored.
void RegisterMonoAotModule(const void* moduleInfo);

/// Binds name (the entry point of "__Internal") to the function. May run
/// before the runtime starts; the runtime's start applies what came before.
/// A second registration of a name replaces the first.
void RegisterMonoNativeSymbol(const char* name, const void* function);

/// Runtime start: installs the loader fallback and maps every registered name.
void InstallMonoNativeSymbols();
