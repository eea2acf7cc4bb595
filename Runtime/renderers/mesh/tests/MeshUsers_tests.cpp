#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshUserList.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/objects/model/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A user that, when told, runs its action on the list (removing, adding or
// clearing users) and records its name.
struct ToldUser
{
    char name;
    std::string* told;
    std::function<void()> action;
};

struct UserWalkCase
{
    const char* what;
    // What the first listener does when told: on the list of a, b, c (and d,
    // not in the list at first).
    std::function<void(MeshUserList<ToldUser>&, ToldUser&, ToldUser&, ToldUser&, ToldUser&)> firstDoes;
    const char* toldFirstWalk;
    const char* toldSecondWalk;
};

TEST(MeshUserList, UsersChangedWhileTheyAreToldAreToldAsTheListStandsAtEachStep)
{
    const std::vector<UserWalkCase> cases = {
        {"nothing", [](auto&, auto&, auto&, auto&, auto&) {}, "abc", "abc"},
        {"removes itself", [](auto& list, auto& a, auto&, auto&, auto&) { list.Remove(a); }, "abc", "bc"},
        // A user destroyed by another's handler must not be told after it.
        {"removes a later user", [](auto& list, auto&, auto&, auto& c, auto&) { list.Remove(c); }, "ab", "ab"},
        {"adds a user", [](auto& list, auto&, auto&, auto&, auto& d) { list.Add(d); }, "abc", "abcd"},
        {"removes a later user and adds it back",
         [](auto& list, auto&, auto& b, auto&, auto&) {
             list.Remove(b);
             list.Add(b);
         },
         "ac", "acb"},
        {"clears the list", [](auto& list, auto&, auto&, auto&, auto&) { list.Clear(); }, "a", ""},
    };
    for (const UserWalkCase& test : cases)
    {
        std::string told;
        MeshUserList<ToldUser> list;
        ToldUser a{'a', &told, nullptr}, b{'b', &told, nullptr}, c{'c', &told, nullptr}, d{'d', &told, nullptr};
        bool once = true;
        a.action = [&] {
            if (once)
                test.firstDoes(list, a, b, c, d);
            once = false;
        };
        list.Add(a);
        list.Add(b);
        list.Add(c);
        list.Add(a);
        const auto tell = [](ToldUser& user) {
            user.told->push_back(user.name);
            if (user.action)
                user.action();
        };
        list.TellEach(tell);
        EXPECT_EQ(told, test.toldFirstWalk) << test.what;
        told.clear();
        list.TellEach(tell);
        EXPECT_EQ(told, test.toldSecondWalk) << test.what;
        EXPECT_EQ(list.GetCount(), std::string(test.toldSecondWalk).size()) << test.what;
    }
}

TEST(MeshUserList, AWalkInsideAWalkKeepsTheSlotsUntilTheOuterWalkEnds)
{
    std::string told;
    MeshUserList<ToldUser> list;
    ToldUser a{'a', &told, nullptr}, b{'b', &told, nullptr}, c{'c', &told, nullptr};
    const std::function<void(ToldUser&)> tell = [&](ToldUser& user) {
        told.push_back(user.name);
        if (user.action)
            user.action();
    };
    bool nested = false;
    // b's handler changes the mesh again: the inner walk removes c, and the
    // outer one, still at b, must neither tell c nor lose its place.
    b.action = [&] {
        if (nested)
            return;
        nested = true;
        list.Remove(c);
        list.TellEach(tell);
    };
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.TellEach(tell);
    EXPECT_EQ(told, "abab");
    EXPECT_EQ(list.GetCount(), 2u);
}

// Most meshes have one user, a renderer set to them when a script builds a
// screen: that user takes no heap call; the first removed from a longer list
// leaves the others in their order.
TEST(MeshUserList, ALonelyUserTakesNoHeapCallAndTheFirstGoesWithoutReordering)
{
    std::string told;
    MeshUserList<ToldUser> list;
    ToldUser a{'a', &told, nullptr}, b{'b', &told, nullptr}, c{'c', &told, nullptr};
    const auto tell = [](ToldUser& user) { user.told->push_back(user.name); };
    if (heapcalls::kHooked)
    {
        const long calls = heapcalls::CallsDuring([&] {
            list.Add(a);
            list.TellEach(tell);
            list.Remove(a);
            list.Add(b);
        });
        EXPECT_EQ(calls, 0);
    }
    else
        list.Add(b);
    list.Add(a);
    list.Add(c);
    list.Remove(b);
    told.clear();
    list.TellEach(tell);
    EXPECT_EQ(told, "ac");
    list.Remove(c);
    list.Remove(a);
    EXPECT_EQ(list.GetCount(), 0u);
}

struct BoundsCounter : MeshObjectUser
{
    int bounds = 0;
    void OnMeshDeleted() override {}
    void OnMeshBoundsChanged() override { ++bounds; }
};

TEST(MeshUsers, ASetterTellsItsUsersWithoutAHeapCall)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    meshtest::MeshPtr mesh(ProduceObject<Mesh>());
    std::vector<MeshMessageRecorder*> recorders;
    for (int i = 0; i < 3; ++i)
    {
        recorders.push_back(ProduceObject<MeshMessageRecorder>());
        recorders.back()->keepNames = false;
        mesh->AddMeshUser(*recorders.back());
    }
    BoundsCounter first, second;
    mesh->AddObjectUser(first);
    mesh->AddObjectUser(second);
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    mesh->SetBounds(box);

    constexpr int kSets = 10;
    const long calls = heapcalls::CallsDuring([&] {
        for (int i = 0; i < kSets; ++i)
            mesh->SetBounds(box);
    });
    EXPECT_EQ(calls, 0);
    for (MeshMessageRecorder* recorder : recorders)
        EXPECT_EQ(recorder->heard, kSets + 1);
    EXPECT_EQ(first.bounds, kSets + 1);
    EXPECT_EQ(second.bounds, kSets + 1);

    for (MeshMessageRecorder* recorder : recorders)
    {
        mesh->RemoveMeshUser(*recorder);
        DestroyObjectAndFree(recorder);
    }
    mesh->RemoveObjectUser(first);
    mesh->RemoveObjectUser(second);
}
} // namespace

// A script clearing its mesh and setting it again each frame, with as many
// vertices or fewer: the vertices stay in the block they first took.
TEST(MeshVertexBlock, AMeshClearedAndRefilledEachFrameTakesNoHeap)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    meshtest::MeshPtr mesh(ProduceObject<Mesh>());
    std::vector<Vector3f> vertices(8, Vector3f(1, 2, 3));
    std::vector<Vector2f> uvs(8, Vector2f(0.5f, 0.25f));
    const auto refill = [&](UInt32 count) {
        mesh->Clear(true);
        ASSERT_TRUE(mesh->SetVertices(vertices.data(), count));
        ASSERT_TRUE(mesh->SetUV(0, uvs.data(), count));
    };
    refill(8);
    const UInt8* block = mesh->GetVertexData().GetDataPtr();
    const long calls = heapcalls::CallsDuring([&] {
        for (UInt32 count : {8u, 4u, 8u, 6u})
            refill(count);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mesh->GetVertexCount(), 6u);
    EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), block);
}

