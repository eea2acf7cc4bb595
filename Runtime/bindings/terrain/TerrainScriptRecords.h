#pragma once
// The terrain's prototype records as scripts see them: the managed
// SplatPrototype, TreePrototype and DetailPrototype classes, read and written
// field by field at the offsets the runtime gives for their storage fields.
// A list from a script converts whole before anything changes: a null
// element raises a null-reference exception with "(null)" and answers false.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/terrain/details/DetailPrototype.h"
#include "Runtime/terrain/splats/SplatPrototype.h"
#include "Runtime/terrain/trees/TreeInstance.h"

#include <vector>

MonoArray* SplatPrototypesToScript(const std::vector<SplatPrototype>& prototypes);
MonoArray* TreePrototypesToScript(const std::vector<TreePrototype>& prototypes);
MonoArray* DetailPrototypesToScript(const std::vector<DetailPrototype>& prototypes);

/// A null array gives an empty list.
bool SplatPrototypesFromScript(MonoArray* array, std::vector<SplatPrototype>& out, ScriptingRaise& raise);
bool TreePrototypesFromScript(MonoArray* array, std::vector<TreePrototype>& out, ScriptingRaise& raise);
/// Each record starts as the engine's default, so the field scripts lack
/// (the lightmap factor) is 1 in every record.
bool DetailPrototypesFromScript(MonoArray* array, std::vector<DetailPrototype>& out, ScriptingRaise& raise);
