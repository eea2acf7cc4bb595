#pragma once
// The serialized fields of a script instance, transferred after the native
// fields of the component or script object that owns the instance, in the
// same stream and with the same transfer object. One overload per transfer
// kind, so a class's Transfer member template can call
// TransferScriptFields(transfer, ...) for whatever kind it is given.
//
// The fields and their order come from the script class's compiled command
// lists (SerializationCommandList.h), built once per script cache.
//
// The instance is the script instance's current address, read from its GC
// handle right before the call; the transfer pins it (and every nested object
// or array it works on) for the duration, so objects created while reading
// cannot move it. A null instance is allowed for the type tree only: the
// layout is then described from temporaries.

#include "Runtime/Mono/runtime/MonoIncludes.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class IDRemapTransfer;
class TypeTreeTransfer;
class MonoScriptCache;
class TypeTree;

/// Appends the script's fields, as child nodes of the transfer's current node.
void TransferScriptFields(TypeTreeTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache);
/// Writes the fields; "OnBeforeSerialize" runs first when the script has it.
void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache);
/// Reads the fields, which must be the last data of the object being read.
/// Before anything is stored the stored data is measured against the layout
/// of the current class: data written for another layout (a field added,
/// removed or of another type) is refused with an error, the fields keep
/// their values and the rest of the object's data is skipped. "OnAfterDeserialize"
/// runs after the last field is read.
void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache);
/// Passes every object reference of the fields to the transfer's functor.
void TransferScriptFields(IDRemapTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache);

/// The type tree of the script fields alone: a root "Base" node typed with the
/// class's name whose children are the fields. Instance may be null.
void GenerateScriptFieldsTypeTree(MonoObject* instance, MonoClass* klass, MonoScriptCache* cache, TypeTree& tree);

/// Reads script fields that were written with another layout, described by
/// storedLayout (a tree whose children are the stored fields, such as the one
/// GenerateScriptFieldsTypeTree gave when the data was written). Each stored
/// field whose name and type tree equal a current field's is read into it;
/// stored fields without a match are skipped, current fields without stored
/// data keep their values. False (reported) when the stored layout cannot be
/// walked over the data, which then leaves the instance untouched past that point.
bool ReadScriptFieldsWithLayout(BinaryReadTransfer& transfer, const TypeTree& storedLayout, MonoObject* instance,
                                MonoClass* klass, MonoScriptCache* cache);
