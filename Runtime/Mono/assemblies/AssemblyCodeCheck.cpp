/*
 * Checks the method bodies of an assembly image straight from its bytes. Run goes through the
 * method table and passes IL bodies to CheckBody, which reads the header, lets CheckCode step
 * through the instructions and, where the header announces them, lets CheckClauses go through the
 * exception sections. TokenFits serves these three by testing a metadata token against the table
 * sizes. The first fault ends the walk, and its text travels back to Run, which puts the method's
 * number in front. Metadata and layout must be filled beforehand, since offsets and row counts are
 * taken from them as they are.
 */
#include "Runtime/Mono/assemblies/AssemblyCodeCheck.h"

#include <array>
#include <initializer_list>

namespace AssemblyImage
{
namespace
{
// What follows an opcode in the code bytes. CheckCode recognises tokens by the range from Method
// to AnyToken, so the token kinds must stay together and the others outside that range.
enum class Operand : uint8_t
{
    None, Byte, Short, Int, Long, Branch8, Branch32, Switch,
    Method, Field, Type, Signature, String, AnyToken,
    Unknown,
};

// An opcode not listed gives Unknown, which CheckCode refuses. That includes the prefix 0xFE, for
// which CheckCode replaces this answer with one taken from the second byte.
constexpr Operand OperandOf(uint8_t op)
{
    if (op <= 0x0D || (op >= 0x14 && op <= 0x1E) || (op >= 0x24 && op <= 0x26) || (op >= 0x2A && op <= 0x2A) ||
        (op >= 0x46 && op <= 0x6E) || (op >= 0x76 && op <= 0x78) || op == 0x7A || (op >= 0x82 && op <= 0x8B) ||
        op == 0x8E || (op >= 0x90 && op <= 0xA2) || (op >= 0xB3 && op <= 0xBA) || op == 0xC3 ||
        (op >= 0xD1 && op <= 0xDC) || op == 0xDF || op == 0xE0)
        return Operand::None;
    if (op >= 0x0E && op <= 0x13)
        return Operand::Byte;
    switch (op)
    {
    case 0x1F: return Operand::Byte;
    case 0x20: case 0x22: return Operand::Int;
    case 0x21: case 0x23: return Operand::Long;
    case 0x27: case 0x28: case 0x6F: case 0x73: return Operand::Method;
    case 0x29: return Operand::Signature;
    case 0x45: return Operand::Switch;
    case 0x70: case 0x71: case 0x74: case 0x75: case 0x79: case 0x81: case 0x8C: case 0x8D: case 0x8F:
    case 0xA3: case 0xA4: case 0xA5: case 0xC2: case 0xC6: return Operand::Type;
    case 0x72: return Operand::String;
    case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F: case 0x80: return Operand::Field;
    case 0xD0: return Operand::AnyToken;
    case 0xDD: return Operand::Branch32;
    case 0xDE: return Operand::Branch8;
    default: break;
    }
    // The thirteen short branches; the thirteen long ones follow below, so 0x2B carries a one-byte
    // distance and 0x38 a four-byte one.
    if (op >= 0x2B && op <= 0x37)
        return Operand::Branch8;
    if (op >= 0x38 && op <= 0x44)
        return Operand::Branch32;
    return Operand::Unknown;
}

/// Every one-byte opcode's operand, looked up once an instruction.
constexpr std::array<Operand, 256> kOperands = [] {
    std::array<Operand, 256> operands{};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int op = 0; op < 256; ++op)
        operands[op] = OperandOf(static_cast<uint8_t>(op));
    return operands;
}();

// Holds references only, so the file, metadata and layout must outlive it; CheckMethodBodies uses
// it as a temporary within one statement.
class MethodBodyCheck
{
public:
    MethodBodyCheck(const Bytes& file, const Metadata& metadata, const TableLayout& layout)
        : m_File(file), m_Metadata(metadata), m_Rows(layout.rows), m_TableOffsets(layout.offsets),
          m_RowSizes(layout.rowSizes)
    {
    }

    // Second bytes need their own table because the numbers overlap: 0x06 alone has no operand,
    // but after 0xFE it takes a method token.
    static Operand OperandOfPrefixed(uint8_t op)
    {
        switch (op)
        {
        case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x0F: case 0x11: case 0x13:
        case 0x14: case 0x17: case 0x18: case 0x1A: case 0x1D: case 0x1E: return Operand::None;
        case 0x06: case 0x07: return Operand::Method;
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: return Operand::Short;
        case 0x12: case 0x19: return Operand::Byte;
        case 0x15: case 0x16: case 0x1C: return Operand::Type;
        default: return Operand::Unknown;
        }
    }

    // The top byte of a token names the table and the lower 24 bits the row: 0x06000003 is table
    // 6, row 3. For a string the lower bits are an offset into the user string heap instead.
    bool TokenFits(Operand operand, uint32_t token) const
    {
        const uint32_t table = token >> 24;
        const uint32_t row = token & 0xFFFFFF;
        if (operand == Operand::String)
        {
            // The runtime copies a loaded string by its length prefix: the entry must lie whole in its heap.
            const uint8_t* data = nullptr;
            uint32_t length = 0;
            return table == 0x70 && HeapEntryAt(m_File, m_Metadata.userStrings, row, data, length);
        }
        constexpr auto among = [](std::initializer_list<uint32_t> tables) {
            uint64_t mask = 0;
            for (uint32_t table : tables)
                mask |= 1ull << table;
            return mask;
        };
        uint64_t kinds = 0;
        switch (operand)
        {
        case Operand::Method: kinds = among({kMethodDef, kMemberRef, kMethodSpec}); break;
        case Operand::Field: kinds = among({kField, kMemberRef}); break;
        case Operand::Type: kinds = among({kTypeDef, kTypeRef, kTypeSpec}); break;
        case Operand::Signature: kinds = among({kStandAloneSig}); break;
        case Operand::AnyToken:
            kinds = among({kTypeDef, kTypeRef, kTypeSpec, kMethodDef, kMemberRef, kMethodSpec, kField});
            break;
        default: break;
        }
        // The range test comes first because a shift by 64 or more is undefined, and the row count
        // is read only once the kind matches. Rows count from 1: in a table of 5 rows, 1 to 5 fit
        // while 0 and 6 do not.
        return table < 64 && ((kinds >> table) & 1) != 0 && row >= 1 && row <= m_Rows[table];
    }

    /// Walks one method's instructions; false with the fault.
    bool CheckCode(const uint8_t* code, uint32_t size, std::string& fault) const
    {
        const Bytes bytes(code, size);
        size_t at = 0;
        while (at < size)
        {
            // Kept so that a fault names the instruction's first byte, not the place reached after
            // its operand.
            const size_t start = at;
            uint8_t op = code[at++];
            Operand operand = kOperands[op];
            if (op == 0xFE)
            {
                if (at >= size)
                {
                    fault = "an instruction cut short";
                    return false;
                }
                operand = OperandOfPrefixed(code[at++]);
            }
            uint32_t value = 0;
            int64_t branch = 0;
            switch (operand)
            {
            case Operand::Unknown:
                fault = "an unknown instruction at " + std::to_string(start);
                return false;
            case Operand::None: break;
            case Operand::Byte:
            case Operand::Branch8:
                if (at + 1 > size)
                {
                    fault = "an instruction cut short";
                    return false;
                }
                branch = static_cast<int8_t>(code[at]);
                at += 1;
                break;
            // The value is not needed, so only the position moves; the size test after the switch
            // catches an operand that runs past the end.
            case Operand::Short: at += 2; break;
            case Operand::Long: at += 8; break;
            case Operand::Switch:
            {
                uint32_t count = 0;
                // Dividing the space left avoids overflow from a huge count. The space still
                // includes the count itself: with 12 bytes left, 3 targets pass here but move 16
                // bytes on and fail the size test below, while 2 targets use exactly 12.
                if (!bytes.U32(at, count) || count > (size - at) / 4)
                {
                    fault = "a switch cut short";
                    return false;
                }
                at += 4 + static_cast<size_t>(count) * 4;
                break;
            }
            // Integers, long branches and tokens all take four bytes. The token test uses the
            // unsigned value, the branch test the signed one.
            default:
                if (!bytes.U32(at, value))
                {
                    fault = "an instruction cut short";
                    return false;
                }
                at += 4;
                branch = static_cast<int32_t>(value);
                break;
            }
            if (at > size)
            {
                fault = "an instruction cut short";
                return false;
            }
            // Distances count from the next instruction, which is where the position now stands. A
            // short branch at 0 leaves it at 2, so 0xFE (-2) leads to 0 and passes, while 0xFD
            // (-3) leads to -1 and is refused.
            if ((operand == Operand::Branch8 || operand == Operand::Branch32) &&
                (static_cast<int64_t>(at) + branch < 0 || static_cast<int64_t>(at) + branch >= size))
            {
                fault = "a branch out of the method at " + std::to_string(start);
                return false;
            }
            if (operand >= Operand::Method && operand <= Operand::AnyToken && !TokenFits(operand, value))
            {
                fault = "a token of the wrong kind or past its table at " + std::to_string(start);
                return false;
            }
        }
        return true;
    }

    bool Run(std::string& error) const
    {
        // The loop counts rows from 0 but tokens count from 1, so the message adds one and can be
        // matched with a method token. An RVA of 0 means the method has no body.
        for (uint32_t row = 0; row < m_Rows[kMethodDef]; ++row)
        {
            const size_t at = m_TableOffsets[kMethodDef] + row * m_RowSizes[kMethodDef];
            uint32_t rva = 0, implFlags = 0;
            m_File.U32(at, rva);
            m_File.U16(at + 4, implFlags);
            // Only IL bodies (code type 0) are the runtime's to compile.
            if (rva == 0 || (implFlags & 0x3) != 0)
                continue;
            std::string fault;
            if (!CheckBody(rva, fault))
            {
                error = "method " + std::to_string(row + 1) + ": " + fault;
                return false;
            }
        }
        return true;
    }

    bool CheckBody(uint32_t rva, std::string& fault) const
    {
        size_t header = 0;
        if (!OffsetOfRVA(m_File, m_Metadata.sectionTable, m_Metadata.sectionCount, rva, 1, header))
        {
            fault = "its body lies outside the file";
            return false;
        }
        const uint8_t first = *m_File.At(header);
        uint32_t codeSize = 0;
        size_t headerSize = 1;
        uint32_t localsToken = 0;
        uint32_t flags = first;
        // A tiny header is one byte with the code size in its upper six bits: 0x2A ends in binary
        // 10 and gives 10 bytes of code. It has no locals token and no exception clauses.
        if ((first & 0x3) == 0x2)
            codeSize = first >> 2;
        else if ((first & 0x3) == 0x3)
        {
            // The earlier lookup vouched for a single byte, so the address is resolved again for
            // the full 12 bytes of a fat header.
            if (!OffsetOfRVA(m_File, m_Metadata.sectionTable, m_Metadata.sectionCount, rva, 12, header) ||
                !m_File.U16(header, flags) || !m_File.U32(header + 4, codeSize) || !m_File.U32(header + 8, localsToken))
            {
                fault = "its header is cut short";
                return false;
            }
            // The top four bits count the header in four-byte units: flags of 0x3013 give 3, thus
            // 12 bytes, the least that holds the fields read above.
            headerSize = (flags >> 12) * 4;
            if (headerSize < 12)
            {
                fault = "its header is of an unknown size";
                return false;
            }
            if (localsToken != 0 && !TokenFits(Operand::Signature, localsToken))
            {
                fault = "its locals are not a signature";
                return false;
            }
        }
        else
        {
            fault = "its header is of an unknown kind";
            return false;
        }
        size_t code = 0;
        // The sum is taken in 64 bits so that a huge code size cannot wrap round to a small
        // address. CheckBody relies on this bound again when it adds the same numbers to find the
        // exception clauses.
        if (static_cast<uint64_t>(rva) + headerSize + codeSize > 0xFFFFFFFFull ||
            !OffsetOfRVA(m_File, m_Metadata.sectionTable, m_Metadata.sectionCount,
                         rva + static_cast<uint32_t>(headerSize), codeSize, code))
        {
            fault = "its code lies outside the file";
            return false;
        }
        if (!CheckCode(m_File.At(code), codeSize, fault))
            return false;
        // Exception clauses follow, aligned, when the fat header says so.
        if ((first & 0x3) == 0x3 && (flags & 0x8))
            return CheckClauses(rva + static_cast<uint32_t>(headerSize) + codeSize, codeSize, fault);
        return true;
    }

    bool CheckClauses(uint32_t rva, uint32_t codeSize, std::string& fault) const
    {
        // Sections can chain to one another, so the limit of 64 bounds the work on a crafted or
        // damaged chain.
        for (int sections = 0; sections < 64; ++sections)
        {
            // Sections start on a four-byte boundary: code that ends at 0x2051 puts the next one
            // at 0x2054.
            rva = (rva + 3) & ~3u;
            size_t at = 0;
            uint32_t kind = 0;
            if (!OffsetOfRVA(m_File, m_Metadata.sectionTable, m_Metadata.sectionCount, rva, 4, at) ||
                !m_File.U32(at, kind))
            {
                fault = "its exception clauses lie outside the file";
                return false;
            }
            // The fat form has a 24-bit size and 24-byte clauses, the small form an 8-bit size and
            // 12-byte clauses. The size includes the four-byte section header.
            const bool fat = kind & 0x40;
            const uint32_t dataSize = fat ? (kind >> 8) : ((kind >> 8) & 0xFF);
            const uint32_t clauseSize = fat ? 24 : 12;
            if (dataSize < 4 || !OffsetOfRVA(m_File, m_Metadata.sectionTable, m_Metadata.sectionCount, rva, dataSize, at))
            {
                fault = "its exception clauses lie outside the file";
                return false;
            }
            if (kind & 0x1)
            {
                // Starts after the header and takes whole clauses only: a small section of 28
                // bytes holds two, at 4 and 16. The range was resolved for all of dataSize, so the
                // reads inside stay within the file.
                for (uint32_t clause = 4; clause + clauseSize <= dataSize; clause += clauseSize)
                {
                    uint32_t flags = 0, tryOffset = 0, tryLength = 0, handlerOffset = 0, handlerLength = 0, token = 0;
                    const size_t c = at + clause;
                    if (fat)
                    {
                        m_File.U32(c, flags), m_File.U32(c + 4, tryOffset), m_File.U32(c + 8, tryLength);
                        m_File.U32(c + 12, handlerOffset), m_File.U32(c + 16, handlerLength), m_File.U32(c + 20, token);
                    }
                    else
                    {
                        m_File.U16(c, flags), m_File.U16(c + 2, tryOffset), tryLength = *m_File.At(c + 4);
                        m_File.U16(c + 5, handlerOffset), handlerLength = *m_File.At(c + 7), m_File.U32(c + 8, token);
                    }
                    // Offsets are relative to the method's code, and the sums are widened so they
                    // cannot wrap. The last field depends on the flags: 0 is a typed catch and
                    // needs a type token, 1 is a filter and holds a code offset.
                    if (static_cast<uint64_t>(tryOffset) + tryLength > codeSize ||
                        static_cast<uint64_t>(handlerOffset) + handlerLength > codeSize ||
                        (flags == 0 && !TokenFits(Operand::Type, token)) || (flags == 1 && token > codeSize))
                    {
                        fault = "an exception clause outside the method";
                        return false;
                    }
                }
            }
            // Bit 0x80 announces another section; without it the chain ends and the clauses have
            // passed.
            if (!(kind & 0x80))
                return true;
            rva += dataSize;
        }
        fault = "too many exception clause sections";
        return false;
    }

private:
    const Bytes& m_File;
    const Metadata& m_Metadata;
    const std::array<uint32_t, kTableCount>& m_Rows;
    const std::array<size_t, kTableCount>& m_TableOffsets;
    const std::array<size_t, kTableCount>& m_RowSizes;
};
} // namespace

bool CheckMethodBodies(const Bytes& file, const Metadata& metadata, const TableLayout& layout, std::string& error)
{
    return MethodBodyCheck(file, metadata, layout).Run(error);
}
} // namespace AssemblyImage
