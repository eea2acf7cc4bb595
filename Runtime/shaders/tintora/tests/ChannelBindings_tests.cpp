/*
 * Pins how channel names resolve, which pairs of target and source a checked bind accepts, and how
 * the map and the masks change. A binding set is indexed by source: sourceMap holds the target of
 * a source, and the two masks hold one bit per bound source and per known target. The last test
 * builds up one set step by step, so the order of its calls matters.
 */
#include "Runtime/shaders/tintora/ChannelBindings.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <gtest/gtest.h>

using namespace Tintora;

TEST(ChannelBindings, ChannelNamesInAnyCase)
{
    EXPECT_EQ(ShaderChannelFromName("Vertex"), kChannelVertex);
    EXPECT_EQ(ShaderChannelFromName("texcoord1"), kChannelTexCoord1);
    // Texture coordinate channels stop at 1, so this name is as unknown as the empty one.
    EXPECT_EQ(ShaderChannelFromName("TEXCOORD2"), kChannelNone);
    EXPECT_EQ(ShaderChannelFromName("tangent"), kChannelTangent);
    EXPECT_EQ(ShaderChannelFromName(""), kChannelNone);
}

TEST(ChannelBindings, OnlyMatchingSourcesAndAttributesBind)
{
    struct Case
    {
        int target;
        int source;
        bool valid;
    };
    // A generic attribute may feed a channel or an unknown target, and source none passes the
    // check too; a vertex source for an unknown target does not.
    const Case cases[] = {
        {kChannelVertex, kSourceVertex, true},       {kChannelVertex, kSourceNormal, false},
        {kChannelNormal, kSourceNormal, true},       {kChannelNormal, kSourceTexCoord, false},
        {kChannelColor, kSourceColor, true},         {kChannelColor, kSourceVertex, false},
        {kChannelTexCoord0, kSourceTexCoord, true},  {kChannelTexCoord1, kSourceTexCoord7, true},
        {kChannelTangent, kSourceTexCoord0, true},   {kChannelTangent, kSourceNormal, false},
        {kChannelNone, kSourceAttr0, true},          {kChannelVertex, kSourceAttr15, true},
        {kChannelNone, kSourceVertex, false},        {kChannelColor, kSourceNone, true},
    };
    for (const Case& c : cases)
    {
        // Fresh objects for each pair, so an earlier refusal cannot count against the next one.
        ShaderErrors errors;
        ChannelBindings bindings;
        AddChannelBinding(bindings, c.target, c.source, true, errors);
        EXPECT_EQ(errors.HasErrors(), !c.valid) << c.target << " from " << c.source;
        if (!c.valid)
        {
            EXPECT_EQ(errors.GetErrors().begin()->message,
                      "Invalid channel binding (" + std::to_string(c.target) + " to " + std::to_string(c.source) + ")");
            EXPECT_EQ(errors.GetErrors().begin()->line, 0);
            EXPECT_EQ(bindings, ChannelBindings()) << "a refused pair changes nothing";
        }
    }
}

TEST(ChannelBindings, MasksOfSourcesAndTargets)
{
    ShaderErrors errors;
    ChannelBindings bindings;
    AddChannelBinding(bindings, kChannelColor, kSourceNone, true, errors);
    EXPECT_EQ(bindings.sourceMask, 0u) << "source 0 marks only its target";
    EXPECT_EQ(bindings.targetMask, 1u << kChannelColor);

    AddChannelBinding(bindings, kChannelNone, kSourceAttr0 + 2, true, errors);
    // -1 marks the unknown target, yet the source still counts as bound and gets its bit.
    EXPECT_EQ(bindings.sourceMap[kSourceAttr0 + 2], -1);
    EXPECT_EQ(bindings.sourceMask, 1u << (kSourceAttr0 + 2));
    EXPECT_EQ(bindings.targetMask, 1u << kChannelColor) << "no bit for an unknown target";

    // Unchecked, as program lines bind.
    AddChannelBinding(bindings, kChannelVertex, kSourceNormal, false, errors);
    // The table above refuses this same pair; passing false skips that check.
    EXPECT_EQ(bindings.sourceMap[kSourceNormal], kChannelVertex);
    EXPECT_FALSE(errors.HasErrors());

    // Merging copies bound sources only: the unknown-target attribute stays behind.
    ChannelBindings merged;
    MergeChannelBindings(merged, bindings);
    EXPECT_EQ(merged.sourceMap[kSourceNormal], kChannelVertex);
    EXPECT_EQ(merged.sourceMask, 1u << kSourceNormal);
    // The colour bit came from source none, which has no bit in the source mask, so merging does
    // not carry it over.
    EXPECT_EQ(merged.targetMask, 1u << kChannelVertex);
}
