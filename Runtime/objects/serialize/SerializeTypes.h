#pragma once
// Fixed-width names the transfer functions spell their fields with, and the
// two flag words every transfer carries: the options of the whole run and the
// meta flags of one field.

#include <cstdint>

#include "Runtime/core/utilities/BaseTypes.h"

/// Options of a transfer run (GetFlags), one 32-bit word.
using TransferInstructionFlags = UInt32;
constexpr TransferInstructionFlags kNoTransferInstructionFlags = 0;
/// References in the stream are (file ID, path ID) pairs of a serialized file.
constexpr TransferInstructionFlags kReadWriteFromSerializedFile = 0x1;
/// Type-tree building leaves fields marked kUnnumberedFieldMask without an index.
constexpr TransferInstructionFlags kSkipUnnumberedFields = 0x20;
/// Set for every object read from a serialized file.
constexpr TransferInstructionFlags kLoadFromSerializedFile = 0x100;
/// The data is in the other byte order.
constexpr TransferInstructionFlags kSwapEndianess = 0x200;
/// Copying fields between two live objects: owner links are skipped.
constexpr TransferInstructionFlags kPerformCopyBetweenObjects = 0x4000;
/// The object is being read on the loading thread.
constexpr TransferInstructionFlags kLoadingOnLoadingThread = 0x800000;
/// The object comes from a built-in resource file.
constexpr TransferInstructionFlags kBuiltinResourceFile = 0x1000000;

/// Meta flags of one field, handed in by the transfer functions.
using TransferMetaFlags = UInt32;
constexpr TransferMetaFlags kNoTransferFlags = 0;
constexpr TransferMetaFlags kHideInEditorMask = 0x1;
/// Shown but not editable in the editor.
constexpr TransferMetaFlags kNotEditableMask = 0x10;
/// A reference the reference collector follows.
constexpr TransferMetaFlags kStrongPPtrMask = 0x40;
/// An integer field that holds a truth value (animation binds such a UInt8
/// as a bool).
constexpr TransferMetaFlags kTreatIntegerValueAsBoolean = 0x100;
/// Not numbered in type trees built with kSkipUnnumberedFields.
constexpr TransferMetaFlags kUnnumberedFieldMask = 0x1000;
/// The stream is aligned to 4 bytes after this field.
constexpr TransferMetaFlags kAlignBytesFlag = 0x4000;
/// Some descendant carries kAlignBytesFlag.
constexpr TransferMetaFlags kAnyChildUsesAlignBytesFlag = 0x8000;
/// A small compound value written on one line in text forms.
constexpr TransferMetaFlags kTransferUsingFlowMappingStyle = 0x200000;
/// Animation never binds the field.
constexpr TransferMetaFlags kDontAnimateMask = 0x800000;
