#pragma once
// The groups of the managed TerrainData's internal calls, each in a file of
// its own; RegisterTerrainDataInternalCalls registers them all.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

class TerrainData;

/// The receiver's engine asset; null (a null-reference exception raised) for none.
TerrainData* TerrainDataOf(MonoObject* self, ScriptingRaise& raise);
/// Whether a managed array holds exactly `count` elements; else an
/// ArgumentException naming what, and false. A null array raises a null-reference exception.
bool ArrayHoldsExactly(MonoArray* array, long long count, const char* what, ScriptingRaise& raise);

void RegisterTerrainDataSplatCalls(InternalCallRegistrar registrar);
void RegisterTerrainDataDetailCalls(InternalCallRegistrar registrar);
void RegisterTerrainDataTreeCalls(InternalCallRegistrar registrar);
