// The custom binding table: registration fills the type's slot and the
// class list, and a type beyond the table is refused instead of written.

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Does nothing and fails every bind. The cache only stores and returns the pointer, so the tests
// need just its address.
class NullBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve&) const override { return 0; }
    void SetFloatValue(const GenericBoundCurve&, float) const override {}
    void SetPPtrValue(const GenericBoundCurve&, int) const override {}
    int GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool ParseAttribute(const std::string&, bool, GenericBinding&) const override { return false; }
    int BindCurve(Object&, const GenericBinding&, GenericBoundCurve&) const override { return kBindFailed; }
    std::string PropertyPathToAttribute(Object&, const std::string&) const override { return {}; }
    std::string AttributeToPropertyPath(const GenericBinding&) const override { return {}; }
};
} // namespace

// Class 25 registers two types and one binding object serves types 21 and 20, so neither a class
// nor a binding is limited to a single entry.
TEST(AnimationBindingCache, RegistrationFillsTheSlotAndTheClassList)
{
    AnimationBindingCache cache;
    NullBinding a, b;
    cache.RegisterIAnimationBinding(25, 21, &a);
    cache.RegisterIAnimationBinding(25, 22, &b);
    cache.RegisterIAnimationBinding(137, 20, &a);
    EXPECT_EQ(cache.GetCustomBinding(21), &a);
    EXPECT_EQ(cache.GetCustomBinding(22), &b);
    // A valid type that nobody registered: the slots start out null.
    EXPECT_EQ(cache.GetCustomBinding(0), nullptr);
    ASSERT_EQ(cache.GetCustomBindings().size(), 3u);
    // The list keeps the order of registration, so the third call is at index 2.
    EXPECT_EQ(cache.GetCustomBindings()[2].classID, 137);
    EXPECT_EQ(cache.FindCustomType(137), 20);
    // Class 25 also has type 22, but the earlier pair is found first.
    EXPECT_EQ(cache.FindCustomType(25), 21);
    EXPECT_EQ(cache.FindCustomType(4), -1);
    cache.Clear();
    // Clear has to empty both the slots and the list, so each is checked.
    EXPECT_EQ(cache.GetCustomBinding(21), nullptr);
    EXPECT_TRUE(cache.GetCustomBindings().empty());
}

// Tries both edges of the range: 25 is the first index past the table and -1 lies just below it.
TEST(AnimationBindingCache, ATypeOutsideTheTableIsReportedAndNotStored)
{
    AnimationBindingCache cache;
    NullBinding a;
    testsupport::LogCapture log;
    cache.RegisterIAnimationBinding(25, 25, &a);
    cache.RegisterIAnimationBinding(25, -1, &a);
    EXPECT_TRUE(cache.GetCustomBindings().empty());
    // The lookup has its own range check, so it answers null without reading past the array.
    EXPECT_EQ(cache.GetCustomBinding(25), nullptr);
    // One report for each refused registration; the lookup above adds none.
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("out of range"));
}
