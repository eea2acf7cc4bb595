// Unscaled conversion from a 32-bit layout whose channels are whole bytes to
// a 32-, 24- or 8-bit layout whose channels are whole bytes too: every
// channel moves by a multiple of 8 bits, so the generic result
// (fill | mask & ((p >> right) << left) for each channel) comes from SSE2
// shifts, four pixels to a register. The channels that move alike are one
// shift and one mask; a rotation (RGBA and ARGB) needs no mask at all, nor
// do three bytes that stay where they are (RGBA to RGB).
//
// The 24- and 8-bit rows pack 16 converted pixels into whole registers
// before storing, so no store reaches past the row; the pixels left after the
// last block of 16 take the scalar formula.

#include "Runtime/image/blitter/BlitterPixelAccess.h"
#include "Runtime/image/blitter/BlitterRows.h"

#include <emmintrin.h>

#include <initializer_list>

#if !defined(__SSE2__)
#error "the whole-byte rows need SSE2"
#endif

using namespace BlitterPixels;

namespace
{
constexpr int kBlock = 16;

inline UInt32 MoveScalar(const BlitterByteMoves& moves, UInt32 p)
{
    UInt32 out = moves.fill;
    for (int i = 0; i < moves.count; ++i)
        out |= moves.moves[i].mask & Shl(Shr(p, moves.moves[i].right), moves.moves[i].left);
    return out;
}

/// Moves four pixels; Count is the number of moves, known to the compiler.
template <int Count>
struct MaskedMoves
{
    __m128i left[4], right[4], mask[4];
    __m128i fill;

    explicit MaskedMoves(const BlitterByteMoves& moves)
    {
        for (int i = 0; i < Count; ++i)
        {
            left[i] = _mm_cvtsi32_si128(static_cast<int>(moves.moves[i].left));
            right[i] = _mm_cvtsi32_si128(static_cast<int>(moves.moves[i].right));
            mask[i] = _mm_set1_epi32(static_cast<int>(moves.moves[i].mask));
        }
        fill = _mm_set1_epi32(static_cast<int>(moves.fill));
    }

    __m128i operator()(__m128i p) const
    {
        __m128i out = fill;
#pragma GCC unroll 4
        for (int i = 0; i < Count; ++i)
            out = _mm_or_si128(out, _mm_and_si128(mask[i], _mm_sll_epi32(_mm_srl_epi32(p, right[i]), left[i])));
        return out;
    }
};

struct RotateMove
{
    __m128i left, right;

    explicit RotateMove(UInt32 rotation)
        : left(_mm_cvtsi32_si128(static_cast<int>(rotation))), right(_mm_cvtsi32_si128(static_cast<int>(32 - rotation)))
    {
    }

    __m128i operator()(__m128i p) const { return _mm_or_si128(_mm_sll_epi32(p, left), _mm_srl_epi32(p, right)); }
};

/// The pixels as they are: their low three bytes are already the destination's.
struct KeepMove
{
    __m128i operator()(__m128i p) const { return p; }
};

/// The low three bytes of each lane as 12 bytes from byte 0 (the rest zero).
inline __m128i PackFour24(__m128i v)
{
    const __m128i first = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i second = _mm_set_epi32(0x00FFFFFF, 0, 0x00FFFFFF, 0);
    // Within each half: its first pixel | its second << 24, 48 bits.
    const __m128i halves = _mm_or_si128(_mm_and_si128(v, first), _mm_srli_epi64(_mm_and_si128(v, second), 8));
    return _mm_or_si128(_mm_move_epi64(halves), _mm_slli_si128(_mm_srli_si128(halves, 8), 6));
}

template <int DstBytes, class Move>
void WholeByteBlocks(const UInt8* src, UInt8* dst, int blocks, const Move& move)
{
    for (int b = 0; b < blocks; ++b, src += 4 * kBlock, dst += DstBytes * kBlock)
    {
        __m128i v[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            v[i] = move(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * i)));
        if constexpr (DstBytes == 4)
        {
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * i), v[i]);
        }
        else if constexpr (DstBytes == 3)
        {
            __m128i p[4];
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                p[i] = PackFour24(v[i]);
            // Four runs of 12 bytes as three registers.
            const __m128i out0 = _mm_or_si128(p[0], _mm_slli_si128(p[1], 12));
            const __m128i out1 = _mm_or_si128(_mm_srli_si128(p[1], 4), _mm_slli_si128(p[2], 8));
            const __m128i out2 = _mm_or_si128(_mm_srli_si128(p[2], 8), _mm_slli_si128(p[3], 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), out1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), out2);
        }
        else
        {
            // Every value is below 256: the signed packs keep it.
            const __m128i words0 = _mm_packs_epi32(v[0], v[1]);
            const __m128i words1 = _mm_packs_epi32(v[2], v[3]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(words0, words1));
        }
    }
}

template <int DstBytes>
void WholeByteRow(const BlitterConverter& c, const BlitterRowJob& job)
{
    const UInt8* src = static_cast<const UInt8*>(job.src);
    UInt8* dst = static_cast<UInt8*>(job.dst);
    const BlitterByteMoves& moves = c.byteMoves;
    const int blocks = job.count / kBlock;
    const bool keep = moves.count == 1 && moves.fill == 0 && moves.moves[0].left == 0 && moves.moves[0].right == 0 &&
                      moves.moves[0].mask == 0x00FFFFFFu;
    if (DstBytes == 3 && keep)
        WholeByteBlocks<3>(src, dst, blocks, KeepMove());
    else if (DstBytes == 4 && moves.rotation != 0)
        WholeByteBlocks<4>(src, dst, blocks, RotateMove(moves.rotation));
    else
        switch (moves.count)
        {
        case 0: WholeByteBlocks<DstBytes>(src, dst, blocks, MaskedMoves<0>(moves)); break;
        case 1: WholeByteBlocks<DstBytes>(src, dst, blocks, MaskedMoves<1>(moves)); break;
        case 2: WholeByteBlocks<DstBytes>(src, dst, blocks, MaskedMoves<2>(moves)); break;
        case 3: WholeByteBlocks<DstBytes>(src, dst, blocks, MaskedMoves<3>(moves)); break;
        default: WholeByteBlocks<DstBytes>(src, dst, blocks, MaskedMoves<4>(moves)); break;
        }
    for (int k = blocks * kBlock; k < job.count; ++k)
        Store<DstBytes>(dst + k * DstBytes, MoveScalar(moves, Load<4>(src + 4 * k)));
}
} // namespace

BlitterByteMoves GroupBlitterByteMoves(const BlitterConverter& c)
{
    BlitterByteMoves grouped;
    grouped.fill = c.alphaFill;
    for (const BlitterChannelShift* shift : {&c.r, &c.g, &c.b, &c.a})
    {
        if (shift->mask == 0)
            continue;
        int i = 0;
        while (i < grouped.count && (grouped.moves[i].left != shift->left || grouped.moves[i].right != shift->right))
            ++i;
        if (i == grouped.count)
            grouped.moves[grouped.count++] = {shift->left, shift->right, 0};
        grouped.moves[i].mask |= shift->mask;
    }
    if (grouped.count == 2 && grouped.fill == 0 && (grouped.moves[0].mask | grouped.moves[1].mask) == 0xFFFFFFFFu)
    {
        for (int i = 0; i < 2; ++i)
        {
            const BlitterChannelShift& m = grouped.moves[i];
            const BlitterChannelShift& other = grouped.moves[1 - i];
            if (m.right == 0 && m.left != 0 && other.left == 0 && other.right == 32 - m.left &&
                m.mask == Shl(0xFFFFFFFFu, m.left))
                grouped.rotation = m.left;
        }
    }
    return grouped;
}

const BlitterRowFunc kBlitterWholeByteRows[4] = {WholeByteRow<1>, nullptr, WholeByteRow<3>, WholeByteRow<4>};
