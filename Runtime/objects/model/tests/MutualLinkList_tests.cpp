// Two-way links between lists and nodes stay consistent on both sides
// through links, moves and destruction. (The broadcast to partners is
// tested with the level tests' message rig.)

#include "Runtime/objects/model/MutualLinkList.h"

#include <gtest/gtest.h>

namespace
{
/// Every link of the list has a partner entry that points back at it.
void ExpectLinksConsistent(const MutualLinkList& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        const MutualLinkList::LinkEntry& link = list.GetLink(i);
        // A negative backIndex marks a partner that is a node; otherwise it is the position of the
        // matching entry in the partner list. The sign alone decides which of the two casts is
        // valid.
        if (link.backIndex < 0)
        {
            const MutualLinkNode* node = static_cast<const MutualLinkNode*>(link.partner);
            EXPECT_EQ(node->GetList(), &list);
            EXPECT_EQ(node->GetIndex(), static_cast<int>(i));
            continue;
        }
        const MutualLinkList* partner = static_cast<const MutualLinkList*>(link.partner);
        // Asserted, not just expected, because GetLink must not be called with a position past the
        // end.
        ASSERT_LT(static_cast<size_t>(link.backIndex), partner->GetCount());
        const MutualLinkList::LinkEntry& back = partner->GetLink(static_cast<size_t>(link.backIndex));
        EXPECT_EQ(back.partner, &list);
        EXPECT_EQ(back.backIndex, static_cast<int>(i));
    }
}
} // namespace

TEST(MutualLinkList, LinkedListsPointAtEachOtherUntilOneUnlinksAll)
{
    MutualLinkList a(nullptr), b(nullptr), c(nullptr);
    MutualLinkNode node(nullptr);
    MutualLinkList::Link(a, b);
    MutualLinkList::Link(c, b);
    a.AddNode(node);
    // Links the same pair again from the other side. After a.UnlinkAll, b must hold no entry for
    // a, however the repeat was stored.
    MutualLinkList::Link(b, a);
    for (const MutualLinkList* list : {&a, &b, &c})
        ExpectLinksConsistent(*list);

    a.UnlinkAll();
    EXPECT_EQ(a.GetCount(), 0u);
    ASSERT_EQ(b.GetCount(), 1u);
    // The link to c survives, and c's stored position must still match its place in b.
    EXPECT_EQ(b.GetLink(0).partner, &c);
    EXPECT_EQ(node.GetList(), nullptr);
    EXPECT_EQ(node.GetIndex(), -1);
    ExpectLinksConsistent(b);
    ExpectLinksConsistent(c);
}

TEST(MutualLinkList, ANodeMovedToAnotherListLeavesTheFirstConsistent)
{
    MutualLinkList first(nullptr), second(nullptr), other(nullptr);
    MutualLinkNode moving(nullptr), staying(nullptr);
    first.AddNode(moving);
    // Puts a list link between the two nodes. Taking out the front entry disturbs the positions of
    // the rest, so their partners' back indices have to follow.
    MutualLinkList::Link(first, other);
    first.AddNode(staying);

    // Adding to a second list must first detach the node from its old one, since a node belongs to
    // one list at a time.
    second.AddNode(moving);
    EXPECT_EQ(moving.GetList(), &second);
    EXPECT_EQ(moving.GetIndex(), 0);
    EXPECT_EQ(first.GetCount(), 2u);
    ExpectLinksConsistent(first);
    ExpectLinksConsistent(other);
    ExpectLinksConsistent(second);

    staying.Clear();
    // The second call finds the node already unlinked and must change nothing.
    staying.Clear();
    EXPECT_EQ(first.GetCount(), 1u);
    ExpectLinksConsistent(other);
}

TEST(MutualLinkList, DestroyingEitherSideLeavesNoDanglingLink)
{
    // Outlives the inner scope, where partner is destroyed first and node second; each must remove
    // its own entry from here.
    MutualLinkList list(nullptr);
    {
        MutualLinkNode node(nullptr);
        MutualLinkList partner(nullptr);
        list.AddNode(node);
        MutualLinkList::Link(list, partner);
    }
    EXPECT_EQ(list.GetCount(), 0u);
}
