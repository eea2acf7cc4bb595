#pragma once
// The integer render states of a pass, numbered as shader texts write them and
// as the device takes them. Values resolved from properties are clamped to
// these ranges.

namespace Tintora
{
enum BlendFactor
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
    kBlendFactorMax = 10,
};

/// 5 to 20 are the sixteen logical operations, logical clear first.
enum BlendOperation
{
    kBlendOpAdd = 0,
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpLogicalClear = 5,
    kBlendOpLogicalOrInverted = 20,
    kBlendOperationMax = 20,
};

enum CompareFunction
{
    kCompareDisabled = 0,
    kCompareNever = 1,
    kCompareLess = 2,
    kCompareEqual = 3,
    kCompareLessEqual = 4,
    kCompareGreater = 5,
    kCompareNotEqual = 6,
    kCompareGreaterEqual = 7,
    kCompareAlways = 8,
    kCompareFunctionMax = 8,
};

enum StencilOperation
{
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncrSat = 3,
    kStencilDecrSat = 4,
    kStencilInvert = 5,
    kStencilIncrWrap = 6,
    kStencilDecrWrap = 7,
    kStencilOperationMax = 7,
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
    kCullModeMax = 2,
};

enum ColorWriteMask
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};
} // namespace Tintora
