// A counted copy is one block: {32-bit count, 16-bit label, padding, the
// characters, NUL}. The count is a full word so that a name shared by more
// than 65535 objects cannot run into the label; the header stays 8 bytes,
// which keeps the characters at an even address for the tag bit.

#include "Runtime/objects/model/PooledString.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>

namespace
{
struct CopyHeader
{
    std::atomic<std::uint32_t> count;
    std::uint16_t label;
    std::uint16_t padding;
};
static_assert(sizeof(CopyHeader) == 8, "the characters follow an 8-byte header");

alignas(8) const char kEmptyString[] = "";
alignas(8) const char kTextMeshString[] = "TextMesh";
const char* const kCommonStrings[] = {kEmptyString, kTextMeshString};

CopyHeader* HeaderOf(std::uintptr_t word)
{
    char* characters = reinterpret_cast<char*>(word & ~std::uintptr_t(1));
    return reinterpret_cast<CopyHeader*>(characters - sizeof(CopyHeader));
}

// A name in the word: the tag in the low byte (a pointer's low three bits are
// clear, a copy's are 001), the characters in the bytes after it, zero-filled.
static_assert(std::endian::native == std::endian::little, "the tag is the word's first byte");
constexpr std::uintptr_t kInlineTag = 2;

bool IsInline(std::uintptr_t word)
{
    return (word & 3u) == kInlineTag;
}

std::uintptr_t MakeInline(const char* text, size_t length)
{
    std::uintptr_t word = kInlineTag;
    std::memcpy(reinterpret_cast<char*>(&word) + 1, text, length);
    return word;
}

std::uintptr_t MakeCopy(const char* text, size_t length, MemoryLabel label)
{
    void* block = AllocateLabelled(sizeof(CopyHeader) + length + 1, 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    if (block == nullptr)
        return reinterpret_cast<std::uintptr_t>(kEmptyString);
    CopyHeader* header = new (block) CopyHeader;
    header->count.store(1, std::memory_order_relaxed);
    header->label = static_cast<std::uint16_t>(label);
    header->padding = 0;
    char* characters = static_cast<char*>(block) + sizeof(CopyHeader);
    std::memcpy(characters, text, length + 1);
    return reinterpret_cast<std::uintptr_t>(characters) | 1u;
}
} // namespace

PooledString::PooledString() : m_Word(reinterpret_cast<std::uintptr_t>(kEmptyString))
{
}

PooledString::PooledString(const PooledString& other) : m_Word(0)
{
    Share(other.m_Word);
}

PooledString& PooledString::operator=(const PooledString& other)
{
    Share(other.m_Word);
    return *this;
}

void PooledString::Share(std::uintptr_t word)
{
    // Count the new reference before dropping the old one: both may be the same block.
    if ((word & 1u) != 0)
        HeaderOf(word)->count.fetch_add(1, std::memory_order_acq_rel);
    Release();
    m_Word = word;
}

void PooledString::Set(const char* text, MemoryLabel label)
{
    if (text == nullptr)
        text = kEmptyString;
    // Build the new value first: text may point into the current copy.
    const char* common = FindCommonString(text);
    std::uintptr_t word;
    if (common != nullptr)
        word = reinterpret_cast<std::uintptr_t>(common);
    else if (const size_t length = std::strlen(text); length <= kInlineLength)
        word = MakeInline(text, length);
    else
        word = MakeCopy(text, length, label);
    Release();
    m_Word = word;
}

void PooledString::SetEmpty()
{
    Release();
    m_Word = reinterpret_cast<std::uintptr_t>(kEmptyString);
}

void PooledString::Release()
{
    if ((m_Word & 1u) != 0)
    {
        CopyHeader* header = HeaderOf(m_Word);
        if (header->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            const MemoryLabel label = header->label;
            header->~CopyHeader();
            FreeLabelled(header, label);
        }
    }
    m_Word = 0;
}

const char* PooledString::c_str() const
{
    if (m_Word == 0)
        return kEmptyString;
    if (IsInline(m_Word))
        return reinterpret_cast<const char*>(&m_Word) + 1;
    return reinterpret_cast<const char*>(m_Word & ~std::uintptr_t(1));
}

std::uint32_t PooledString::GetReferenceCount() const
{
    return IsOwnedCopy() ? HeaderOf(m_Word)->count.load(std::memory_order_acquire) : 0;
}

MemoryLabel PooledString::GetCopyLabel() const
{
    return IsOwnedCopy() ? static_cast<MemoryLabel>(HeaderOf(m_Word)->label) : -1;
}

const char* PooledString::FindCommonString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    for (const char* common : kCommonStrings)
    {
        if (std::strcmp(common, text) == 0)
            return common;
    }
    return nullptr;
}
