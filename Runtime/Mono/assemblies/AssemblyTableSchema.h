#pragma once
// The layout of an assembly's metadata tables: which tables there are, the
// columns of each, and the coded indexes that name a row of one of several
// tables. Used by the checks that run before the scripting runtime sees an
// assembly.

#include <cstdint>
#include <vector>

namespace AssemblyImage
{
enum Table : uint8_t
{
    kModule = 0x00, kTypeRef = 0x01, kTypeDef = 0x02, kFieldPtr = 0x03, kField = 0x04, kMethodPtr = 0x05,
    kMethodDef = 0x06, kParamPtr = 0x07, kParam = 0x08, kInterfaceImpl = 0x09, kMemberRef = 0x0A,
    kConstant = 0x0B, kCustomAttribute = 0x0C, kFieldMarshal = 0x0D, kDeclSecurity = 0x0E, kClassLayout = 0x0F,
    kFieldLayout = 0x10, kStandAloneSig = 0x11, kEventMap = 0x12, kEventPtr = 0x13, kEvent = 0x14,
    kPropertyMap = 0x15, kPropertyPtr = 0x16, kProperty = 0x17, kMethodSemantics = 0x18, kMethodImpl = 0x19,
    kModuleRef = 0x1A, kTypeSpec = 0x1B, kImplMap = 0x1C, kFieldRVA = 0x1D, kEncLog = 0x1E, kEncMap = 0x1F,
    kAssembly = 0x20, kAssemblyProcessor = 0x21, kAssemblyOS = 0x22, kAssemblyRef = 0x23,
    kAssemblyRefProcessor = 0x24, kAssemblyRefOS = 0x25, kFile = 0x26, kExportedType = 0x27,
    kManifestResource = 0x28, kNestedClass = 0x29, kGenericParam = 0x2A, kMethodSpec = 0x2B,
    kGenericParamConstraint = 0x2C,
    kTableCount = 0x2D,
    kNoTable = 0xFF,
};

enum class Coded : uint8_t
{
    TypeDefOrRef, HasConstant, HasCustomAttribute, HasFieldMarshal, HasDeclSecurity, MemberRefParent,
    HasSemantics, MethodDefOrRef, MemberForwarded, Implementation, CustomAttributeType, ResolutionScope,
    TypeOrMethodDef,
};

struct CodedIndex
{
    int tagBits;
    std::vector<uint8_t> tables; // kNoTable: a tag no row may use
};

enum class Kind : uint8_t
{
    U16, U32, String, Guid, Blob,
    Index, // a row of `table`, 0 for none
    List,  // the first row of a run in `table`: up to one past its last row
    CodedIndex,
};

struct Column
{
    Kind kind;
    uint8_t table = kNoTable;
    Coded coded = Coded::TypeDefOrRef;
};

/// The coded index of that kind: its tag bits and the tables its tags name.
const CodedIndex& CodedIndexOf(Coded kind);
/// The columns of a known table (below kTableCount), in row order.
const std::vector<Column>& ColumnsOf(int table);
} // namespace AssemblyImage
