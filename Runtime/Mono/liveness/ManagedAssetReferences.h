#pragma once
// What managed code keeps of the engine's objects, as the player's unloading
// of unused assets asks for it: after a full collection, a liveness walk from
// the static fields of the loaded classes, then from every object the engine
// keeps through its own strong handles (running coroutines among them), then
// from the script instance of every loaded script behaviour. Each engine
// object wrapper it reaches gives its instance ID.
//
// The pass asks once, before it marks; so the script instances of every
// loaded behaviour are roots, not only those of the behaviours the pass
// keeps: an asset that only a behaviour being unloaded references goes in
// the next pass rather than this one.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/dynamic_array.h"

/// Appends the instance IDs; nothing without a running runtime. Main thread.
void CollectManagedAssetReferences(dynamic_array<int>& instanceIDs);

/// Objects of classes registered for asset collection are not engine
/// objects; their handler appends the instance IDs they use.
using TaggedAssetReferenceHandler = void (*)(MonoObject* object, dynamic_array<int>& instanceIDs);
/// Null drops them (the default).
void SetTaggedAssetReferenceHandler(TaggedAssetReferenceHandler handler);

/// Makes CollectManagedAssetReferences the unloading pass's source of
/// managed references; its other hooks stay.
void InstallManagedAssetReferences();
