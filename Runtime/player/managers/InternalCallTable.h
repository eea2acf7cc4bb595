#pragma once
// The engine functions behind script calls, each paired with the full name a
// script runtime binds it under ("VeltoEngine." + class + "::" + member). The
// runtime's start-up hands every pair to its add-internal-call entry.

/// Stored as one pointer type; the runtime calls it with its real signature.
using InternalCallFunction = void (*)();

/// Receives one (full name, function) pair.
using InternalCallRegistrar = void (*)(const char* name, InternalCallFunction function);

/// A function of any signature as the table stores it.
template <class Function>
InternalCallFunction ToInternalCallFunction(Function* function)
{
    return reinterpret_cast<InternalCallFunction>(function);
}
