#pragma once
// Engine start's registration of every class: the core classes' stubs in a
// fixed order, then the engine modules' classes.

#include "Runtime/objects/model/Object.h"

/// Registers the core classes, then has the module list register the modules' classes.
void RegisterAllClasses();

/// The engine module list's class registration (scripting, terrain, animation,
/// audio, navigation and the physics modules). Until one is installed, the
/// module classes are registered from the class table.
using RegisterModuleClassesFunction = void (*)();
void SetRegisterModuleClassesFunction(RegisterModuleClassesFunction function);

/// The registration stub of a class: its own when it has a C++ type, else one
/// that registers the class table's data (no factory). Null for an ID the table lacks.
using ClassRegistrationStub = void (*)();
ClassRegistrationStub GetClassRegistrationStub(int classID);
/// The register-type-info callback the stub installs; Object's for ID 0.
ClassCallback GetRegisterClassInfoFunction(int classID);

/// A class of a module above the object model that has a C++ type (the
/// player's managers, say): its stub and register-type-info take the place
/// of the class table's, in the core order and when it is registered as a
/// base. Call before RegisterAllClasses; an ID outside the class-ID range is
/// reported and ignored.
void AddModuleNativeClass(int classID, ClassRegistrationStub stub, ClassCallback registerClassInfo);

/// Runs the stub of every table class that has no registry entry yet, in ID order.
void RegisterRemainingTableClasses();
