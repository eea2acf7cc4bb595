/*
 * Describes the metadata tables as data, so that the table check can walk any of them with one
 * loop. ColumnsOf gives the columns of a table in row order, and CodedIndexOf explains the columns
 * whose value picks its table by a tag. Both look their entry up by position, so the order of the
 * lists must match the Table and Coded enumerations exactly. Byte widths are absent because they
 * vary with the heap flags and row counts of each assembly.
 */
#include "Runtime/Mono/assemblies/AssemblyTableSchema.h"

#include <array>
#include <cstddef>

namespace AssemblyImage
{
namespace
{
// Shorthands that keep the schema readable as one line per table. These five kinds refer to no
// table, so their table and coded members keep defaults that the table check does not read.
constexpr Column U16{Kind::U16};
constexpr Column U32{Kind::U32};
constexpr Column Str{Kind::String};
constexpr Column Guid{Kind::Guid};
constexpr Column Blob{Kind::Blob};
constexpr Column Index(uint8_t table) { return {Kind::Index, table}; }
// Differs from Index in what is accepted: a list start may lie one past the table's last row,
// which is how an empty run at the end is written, and may not fall below the previous row's
// start.
constexpr Column List(uint8_t table) { return {Kind::List, table}; }
// The table stays kNoTable because the target is known only once a value's tag has been read.
constexpr Column Code(Coded coded) { return {Kind::CodedIndex, kNoTable, coded}; }

} // namespace

// The kind is used as an array index without a bounds check, so it must be one of the declared
// enumerators. The reference stays valid for the rest of the program, and callers may keep it.
const CodedIndex& CodedIndexOf(Coded kind)
{
    // One entry per Coded enumerator, in the same order. Within an entry, a table's position is
    // its tag, so reordering tables changes the meaning of every value: under HasConstant, 0x16
    // has tag 2 and row 5, the fifth Property. The kNoTable entries of CustomAttributeType hold
    // the places of unused tags, keeping MethodDef at 2 and MemberRef at 3. The leading number is
    // the tag's width in bits and may allow more tags than there are tables; the check refuses the
    // surplus.
    static const std::array<CodedIndex, 13> indexes = {{
        {2, {kTypeDef, kTypeRef, kTypeSpec}},
        {2, {kField, kParam, kProperty}},
        {5, {kMethodDef, kField, kTypeRef, kTypeDef, kParam, kInterfaceImpl, kMemberRef, kModule, kDeclSecurity,
             kProperty, kEvent, kStandAloneSig, kModuleRef, kTypeSpec, kAssembly, kAssemblyRef, kFile, kExportedType,
             kManifestResource, kGenericParam, kGenericParamConstraint, kMethodSpec}},
        {1, {kField, kParam}},
        {2, {kTypeDef, kMethodDef, kAssembly}},
        {3, {kTypeDef, kTypeRef, kModuleRef, kMethodDef, kTypeSpec}},
        {1, {kEvent, kProperty}},
        {1, {kMethodDef, kMemberRef}},
        {1, {kField, kMethodDef}},
        {2, {kFile, kAssemblyRef, kExportedType}},
        {3, {kNoTable, kNoTable, kMethodDef, kMemberRef, kNoTable}},
        {2, {kModule, kModuleRef, kAssemblyRef, kTypeRef}},
        {1, {kTypeDef, kMethodDef}},
    }};
    return indexes[static_cast<size_t>(kind)];
}

// Expects a number from 0 to below kTableCount and does not test it. Run's row loop stays within
// that range, having refused any higher table in the mask.
const std::vector<Column>& ColumnsOf(int table)
{
    using C = Coded;
    // The position of a line is its table number, so even rarely used tables must keep their
    // place. Column order matters twice: it fixes where each value lies in the row, and
    // SignatureKindFits names signature columns by position, such as 2 for Field. The check also
    // has fixed room, for 16 columns per table, with list columns among the first eight. A Param
    // row, for instance, takes 2 + 2 + 2 bytes with narrow string indexes and 2 + 2 + 4 with wide
    // ones.
    static const std::array<std::vector<Column>, kTableCount> schema = {{
        {U16, Str, Guid, Guid, Guid},                                           // Module
        {Code(C::ResolutionScope), Str, Str},                                   // TypeRef
        {U32, Str, Str, Code(C::TypeDefOrRef), List(kField), List(kMethodDef)}, // TypeDef
        {Index(kField)},                                                        // FieldPtr
        {U16, Str, Blob},                                                       // Field
        {Index(kMethodDef)},                                                    // MethodPtr
        {U32, U16, U16, Str, Blob, List(kParam)},                               // MethodDef
        {Index(kParam)},                                                        // ParamPtr
        {U16, U16, Str},                                                        // Param
        {Index(kTypeDef), Code(C::TypeDefOrRef)},                               // InterfaceImpl
        {Code(C::MemberRefParent), Str, Blob},                                  // MemberRef
        {U16, Code(C::HasConstant), Blob},                                      // Constant (type byte and padding)
        {Code(C::HasCustomAttribute), Code(C::CustomAttributeType), Blob},     // CustomAttribute
        {Code(C::HasFieldMarshal), Blob},                                       // FieldMarshal
        {U16, Code(C::HasDeclSecurity), Blob},                                  // DeclSecurity
        {U16, U32, Index(kTypeDef)},                                            // ClassLayout
        {U32, Index(kField)},                                                   // FieldLayout
        {Blob},                                                                 // StandAloneSig
        {Index(kTypeDef), List(kEvent)},                                        // EventMap
        {Index(kEvent)},                                                        // EventPtr
        {U16, Str, Code(C::TypeDefOrRef)},                                      // Event
        {Index(kTypeDef), List(kProperty)},                                     // PropertyMap
        {Index(kProperty)},                                                     // PropertyPtr
        {U16, Str, Blob},                                                       // Property
        {U16, Index(kMethodDef), Code(C::HasSemantics)},                        // MethodSemantics
        {Index(kTypeDef), Code(C::MethodDefOrRef), Code(C::MethodDefOrRef)},    // MethodImpl
        {Str},                                                                  // ModuleRef
        {Blob},                                                                 // TypeSpec
        {U16, Code(C::MemberForwarded), Str, Index(kModuleRef)},                // ImplMap
        {U32, Index(kField)},                                                   // FieldRVA
        {U32, U32},                                                             // EncLog
        {U32},                                                                  // EncMap
        {U32, U16, U16, U16, U16, U32, Blob, Str, Str},                         // Assembly
        {U32},                                                                  // AssemblyProcessor
        {U32, U32, U32},                                                        // AssemblyOS
        {U16, U16, U16, U16, U32, Blob, Str, Str, Blob},                        // AssemblyRef
        {U32, Index(kAssemblyRef)},                                             // AssemblyRefProcessor
        {U32, U32, U32, Index(kAssemblyRef)},                                   // AssemblyRefOS
        {U32, Str, Blob},                                                       // File
        {U32, U32, Str, Str, Code(C::Implementation)},                          // ExportedType
        {U32, U32, Str, Code(C::Implementation)},                               // ManifestResource
        {Index(kTypeDef), Index(kTypeDef)},                                     // NestedClass
        {U16, U16, Code(C::TypeOrMethodDef), Str},                              // GenericParam
        {Code(C::MethodDefOrRef), Blob},                                        // MethodSpec
        {Index(kGenericParam), Code(C::TypeDefOrRef)},                          // GenericParamConstraint
    }};
    // Returned by reference to the static schema, so asking again for a table copies no columns.
    return schema[static_cast<size_t>(table)];
}

/// Little-endian reads that fail instead of running past the end.
} // namespace AssemblyImage
