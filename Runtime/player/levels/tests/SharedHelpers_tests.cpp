/*
 * Checks two shared helpers: the list of two-way links, which must survive a receiver unlinking
 * itself during a broadcast, and the input event, whose copies must each hold their own command
 * name.
 */
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/input/InputEvent.h"
#include "Runtime/objects/model/MutualLinkList.h"
#include "Runtime/player/levels/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace
{
/// Every link of the list has a partner entry that points back at it.
void ExpectLinksConsistent(const MutualLinkList& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        const MutualLinkList::LinkEntry& link = list.GetLink(i);
        // A negative backIndex marks a partner that is a single node, which stores its list and
        // its position. Otherwise the partner is another list: if link 2 here has backIndex 5,
        // link 5 over there must name this list with backIndex 2.
        if (link.backIndex < 0)
        {
            const MutualLinkNode* node = static_cast<const MutualLinkNode*>(link.partner);
            EXPECT_EQ(node->GetList(), &list);
            EXPECT_EQ(node->GetIndex(), static_cast<int>(i));
            continue;
        }
        const MutualLinkList* partner = static_cast<const MutualLinkList*>(link.partner);
        // Checked with ASSERT, because GetLink below must not be given an index past the end.
        ASSERT_LT(static_cast<size_t>(link.backIndex), partner->GetCount());
        const MutualLinkList::LinkEntry& back = partner->GetLink(static_cast<size_t>(link.backIndex));
        EXPECT_EQ(back.partner, &list);
        EXPECT_EQ(back.backIndex, static_cast<int>(i));
    }
}
} // namespace

TEST(MutualLinkList, ABroadcastReachesEveryPartnerOnceWhileReceiversUnlink)
{
    // Partners are owned by test assets; the second one unlinks itself when told.
    std::vector<std::unique_ptr<MutualLinkNode>> nodes;
    std::vector<PersistentTestAsset*> owners;
    MutualLinkList list(nullptr);
    for (int i = 0; i < 4; ++i)
    {
        PersistentTestAsset* owner = ProduceObject<PersistentTestAsset>();
        owner->m_Value = i;
        owners.push_back(owner);
        nodes.push_back(std::make_unique<MutualLinkNode>(owner));
        list.AddNode(*nodes.back());
    }
    std::map<int, int> received;
    // Reached through the handler that RegisterLinkTestMessageHandler installs. The lambda refers
    // to locals of this test, so it is removed right after the broadcast.
    LinkTestMessageReceiver() = [&](Object& receiver) {
        const int value = static_cast<PersistentTestAsset&>(receiver).m_Value;
        ++received[value];
        if (value == 2)
            nodes[2]->Clear();
    };
    list.Broadcast(kShiftLightmapIndex);
    LinkTestMessageReceiver() = nullptr;

    // The owner with value 2 is told first and unlinks afterwards, so it still counts once. The
    // one behind it must be neither skipped nor told twice when the entry goes; four links become
    // three.
    EXPECT_EQ(received, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(list.GetCount(), 3u);
    ExpectLinksConsistent(list);
    // Unlinked while the owners still exist, so no link outlives the object behind it.
    list.UnlinkAll();
    for (PersistentTestAsset* owner : owners)
        DestroyObjectAndFree(owner);
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    InputEvent fresh;
    EXPECT_EQ(fresh.type, InputEvent::kIgnore);
    EXPECT_EQ(fresh.commandName, nullptr);

    InputEvent event;
    event.type = 4;
    event.keyCode = 13;
    event.character = 'x';
    event.SetCommandName("Copy");
    InputEvent copy(event);
    ASSERT_NE(copy.commandName, nullptr);
    EXPECT_NE(copy.commandName, event.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");
    EXPECT_EQ(copy.keyCode, 13);
    EXPECT_EQ(copy.character, 'x');

    InputEvent assigned;
    // The target already holds a name, so the assignment has to replace it rather than fill an
    // empty field.
    assigned.SetCommandName("Paste");
    assigned = event;
    EXPECT_STREQ(assigned.commandName, "Copy");
    EXPECT_EQ(assigned.type, 4);
    assigned = fresh;
    EXPECT_EQ(assigned.commandName, nullptr);

    // Self-assignment, and below it the event's own buffer as argument: code that freed the old
    // name before copying would read freed memory.
    InputEvent& self = event;
    event = self;
    EXPECT_STREQ(event.commandName, "Copy");
    event.SetCommandName(event.commandName);
    EXPECT_STREQ(event.commandName, "Copy");
}
