/*
 * Checks how CursorState turns SetDefaultCursor and SetCursor calls into the current cursor
 * record, the cached records and the changed flag. The state is reached through static calls and
 * so outlives a test; CursorScope destroys it at both ends and supplies two textures. A test sets
 * cursors inside such a scope and reads the result back through CursorState::Get().
 */
#include "Runtime/objects/model/CursorState.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/tests/ManagersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A fresh record and two textures for every test.
struct CursorScope
{
    CursorScope()
    {
        CursorState::Destroy();
        first = Object::CreateByClassID(kTestAssetClassID);
        second = Object::CreateByClassID(kTestAssetClassID);
    }
    ~CursorScope()
    {
        DestroyObjectAndFree(first);
        DestroyObjectAndFree(second);
        CursorState::Destroy();
    }
    Object* first;
    Object* second;
};

void ExpectCursor(const CursorRecord& cursor, int textureInstanceID, float x, float y)
{
    EXPECT_EQ(cursor.kind, 0);
    EXPECT_EQ(cursor.textureInstanceID, textureInstanceID);
    EXPECT_FLOAT_EQ(cursor.hotSpotX, x);
    EXPECT_FLOAT_EQ(cursor.hotSpotY, y);
}
} // namespace

TEST(CursorState, DefaultCursorSetsBothCursorsAndNullIsIgnored)
{
    CursorScope scope;
    CursorState::SetDefaultCursor(nullptr, 3.0f, 4.0f);
    EXPECT_FALSE(CursorState::Get().HasChanged());
    ExpectCursor(CursorState::Get().GetDefaultCursor(), 0, 0.0f, 0.0f);

    CursorState::SetDefaultCursor(scope.first, 3.0f, 4.0f);
    EXPECT_TRUE(CursorState::Get().HasChanged());
    ExpectCursor(CursorState::Get().GetDefaultCursor(), scope.first->GetInstanceID(), 3.0f, 4.0f);
    ExpectCursor(CursorState::Get().GetCurrentCursor(), scope.first->GetInstanceID(), 3.0f, 4.0f);
}

TEST(CursorState, NullCursorRestoresTheDefault)
{
    {
        CursorScope scope;
        CursorState::SetCursor(scope.second, 1.0f, 2.0f, 0);
        CursorState::SetCursor(nullptr, 9.0f, 9.0f, 0);
        // With no default set, null leads to the empty record: texture ID 0 and hot spot 0, 0. The
        // 9, 9 passed with null is dropped.
        ExpectCursor(CursorState::Get().GetCurrentCursor(), 0, 0.0f, 0.0f);
    }
    {
        CursorScope scope;
        CursorState::SetDefaultCursor(scope.first, 3.0f, 4.0f);
        CursorState::SetCursor(scope.second, 1.0f, 2.0f, 0);
        ExpectCursor(CursorState::Get().GetCurrentCursor(), scope.second->GetInstanceID(), 1.0f, 2.0f);
        CursorState::SetCursor(nullptr, 9.0f, 9.0f, 2);
        ExpectCursor(CursorState::Get().GetCurrentCursor(), scope.first->GetInstanceID(), 3.0f, 4.0f);
    }
}

TEST(CursorState, NearlyEqualHotSpotReusesTheCachedCursor)
{
    struct Case
    {
        float dx;
        float dy;
        bool reused;
    };
    const Case cases[] = {
        {0.0000005f, 0.0f, true},
        {0.0f, -0.0000005f, true},
        {0.01f, 0.0f, false},
        {0.0f, 0.01f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        CursorScope scope;
        CursorState::SetCursor(scope.first, 1.0f, 2.0f, 0);
        CursorState::SetCursor(scope.first, 1.0f + c.dx, 2.0f + c.dy, 0);

        const CursorRecord& current = CursorState::Get().GetCurrentCursor();
        EXPECT_EQ(current.textureInstanceID, scope.first->GetInstanceID());
        // Exact comparison is needed here: EXPECT_FLOAT_EQ accepts a gap of four float steps,
        // which is what 1.0f + 0.0000005f amounts to, so it could not tell a reused 1.0f from a
        // newly stored value.
        EXPECT_EQ(current.hotSpotX, c.reused ? 1.0f : 1.0f + c.dx);
        EXPECT_EQ(current.hotSpotY, c.reused ? 2.0f : 2.0f + c.dy);
        // One entry in either outcome: a hot spot that differs by 0.01 replaces the texture's
        // entry instead of adding a second.
        EXPECT_EQ(CursorState::Get().GetCachedCursorCount(), 1u);
    }
}

TEST(CursorState, EachTextureKeepsItsOwnEntry)
{
    CursorScope scope;
    CursorState::SetCursor(scope.first, 1.0f, 1.0f, 0);
    CursorState::SetCursor(scope.second, 2.0f, 2.0f, 0);
    EXPECT_EQ(CursorState::Get().GetCachedCursorCount(), 2u);
    CursorState::SetCursor(scope.first, 1.0f, 1.0f, 0);
    ExpectCursor(CursorState::Get().GetCurrentCursor(), scope.first->GetInstanceID(), 1.0f, 1.0f);
    // Going back to a texture cached with the same hot spot switches the current cursor but leaves
    // the flag down.
    EXPECT_FALSE(CursorState::Get().HasChanged());
}
