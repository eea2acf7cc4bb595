#include "Runtime/core/utilities/WalkSnapshot.h"

#include "Runtime/core/memory/tests/HeapCallHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Named
{
    char name;
};

std::string Names(const WalkSnapshot<Named>& walk)
{
    std::string names;
    for (const Named* item : walk)
        names.push_back(item->name);
    return names;
}
} // namespace

// The walk goes over the list as it was, whatever its steps do to the list,
// and a walk inside a walk (made deeper than any before, so the storage
// grows meanwhile) leaves the outer walk's copy as it was.
TEST(WalkSnapshot, AWalkKeepsItsCopyWhileTheListAndInnerWalksChange)
{
    Named a{'a'}, b{'b'}, c{'c'}, d{'d'};
    std::vector<Named*> outer = {&a, &b, &c};
    std::vector<Named*> inner = {&d, &a};
    std::string walked;
    std::string innerWalks;
    const WalkSnapshot<Named> walk(outer);
    for (Named* item : walk)
    {
        walked.push_back(item->name);
        if (item == &a)
            outer.erase(outer.begin() + 1);
        outer.push_back(&d);
        const WalkSnapshot<Named> first(inner);
        const WalkSnapshot<Named> second(outer);
        innerWalks += Names(first) + "/" + std::to_string(Names(second).size()) + " ";
    }
    EXPECT_EQ(walked, "abc");
    EXPECT_EQ(innerWalks, "da/3 da/4 da/5 ");
    EXPECT_EQ(Names(walk), "abc");
}

TEST(WalkSnapshot, ASteadyWalkTakesNothingFromTheHeap)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    Named items[8] = {{'0'}, {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'}, {'7'}};
    std::vector<Named*> list;
    for (Named& item : items)
        list.push_back(&item);
    const auto walkTwoDeep = [&] {
        size_t seen = 0;
        for (Named* item : WalkSnapshot<Named>(list))
            for (Named* again : WalkSnapshot<Named>(list))
                seen += item != nullptr && again != nullptr;
        return seen;
    };
    EXPECT_EQ(walkTwoDeep(), 64u);
    size_t seen = 0;
    const long calls = heapcalls::CallsDuring([&] { seen = walkTwoDeep(); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seen, 64u);
}
