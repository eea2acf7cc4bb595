#pragma once
// Which managed objects scripts can still reach, for the unloading of unused
// assets. A state marks every managed object reachable from the roots it is
// given (the static fields of the classes in use outside the core library,
// then one root object at a time) and reports, in batches of 64, the newly
// marked objects that derive from its filter class, so that the caller keeps
// their engine objects. Each walk reports only what it marked itself.
//
// Built on the runtime's public embedding interface: references are found
// through the field metadata of each class (not the collector's layouts),
// the marks are a set beside the objects (not header bits), and the world
// keeps running. Every marked object is pinned through a GC handle until the
// state is freed, so a collection during the walk (another thread allocating,
// or the caller's callback) moves none of them and the addresses in the mark
// set stay theirs. Main thread, with the thread attached to the runtime.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstdint>

/// Reported words are object addresses; the lowest bit is set for objects of
/// a class registered with RegisterClassForAssetCollection.
using LivenessReportCallback = void (*)(const std::uintptr_t* objects, int count, void* userData);

constexpr int kLivenessReportBatch = 64;
constexpr std::uintptr_t kLivenessTaggedBit = 1;

class LivenessState;

/// filterClass null reports every marked object; initialCapacity is the
/// caller's estimate of the number of objects (at least 1000 is used).
LivenessState* liveness_state_new(MonoClass* filterClass, int initialCapacity, LivenessReportCallback callback,
                                  void* userData);
/// Marks what the static fields of the classes in use (ClassesInUse.h; the
/// core library's and thread statics left out) reach.
void liveness_walk_statics(LivenessState* state);
/// Marks what one object reaches; the root itself is not marked by this.
void liveness_walk_root(MonoObject* root, LivenessState* state);
/// Lets every pinned object go and frees the state; null does nothing.
void liveness_state_free(LivenessState* state);

/// Instances of the object's class are reported tagged from now on.
void RegisterClassForAssetCollection(MonoObject* object);
bool IsClassRegisteredForAssetCollection(MonoClass* klass);

/// An interface, or the class of a generic parameter of a type or a method.
bool class_is_interface_or_generic_parameter(MonoClass* klass);
bool class_is_abstract(MonoClass* klass);
