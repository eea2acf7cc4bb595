/*
 * Checks which collision and trigger messages objects receive as contacts begin, last and end, and
 * how many pair records the listener keeps. The tests build a small scene, put a MessageRecorder2D
 * on the objects of interest, advance with Step and read the recorded lines. Record counts show
 * what the messages cannot, such as a pair dropped in silence. The tests that switch message
 * handlers off change a dispatch table the whole program shares, so they must switch the same
 * entries on again before they end.
 */
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/contacts/CollisionListener2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ContactsTest : public Physics2DScene
{
protected:
    // Returns copies, so the texts outlive the recorder; one test below destroys its objects
    // before it returns them.
    std::vector<std::string> Texts(const MessageRecorder2D& recorder)
    {
        std::vector<std::string> texts;
        for (const MessageRecorder2D::Line& line : recorder.m_Lines)
            texts.push_back(line.text);
        return texts;
    }
    // Keeps the texts that end in suffix, in their order. Callers start the suffix with a space so
    // that it matches the whole object name.
    static std::vector<std::string> About(const std::vector<std::string>& texts, const std::string& suffix)
    {
        std::vector<std::string> about;
        for (const std::string& text : texts)
        {
            // The length test has to come first: for a shorter text the unsigned subtraction would
            // wrap round to a huge position.
            if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
                about.push_back(text);
        }
        return about;
    }
};

TEST_F(ContactsTest, ARestingBodyGetsEnterThenStayUntilBothSleep)
{
    GameObject& floor = MakeObject("floor");
    Add<Rigidbody2D>(floor).SetIsKinematic(true);
    Add<BoxCollider2D>(floor).SetSize(Vector2f(20, 1));
    // The floor's top is at 0.5 and the box's bottom at 1.0 - 0.5 = 0.5, so the box starts at rest
    // on it instead of falling.
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    Step(200);
    ASSERT_GE(recorder.m_Lines.size(), 2u);
    EXPECT_EQ(recorder.m_Lines[0].text, "OnCollisionEnter2D floor");
    for (size_t i = 1; i < recorder.m_Lines.size(); ++i)
        EXPECT_EQ(recorder.m_Lines[i].text, "OnCollisionStay2D floor");
    // A kinematic floor never moves: it sleeps, and so does the box.
    EXPECT_TRUE(box.IsSleeping());
    // Counted once both are asleep, so that any line added by the next ten steps would be a Stay
    // sent to a sleeping pair.
    const size_t whileAsleep = recorder.m_Lines.size();
    Step(10);
    EXPECT_EQ(recorder.m_Lines.size(), whileAsleep) << "no Stay while both bodies sleep";
    // The normal points toward the receiver.
    EXPECT_GT(recorder.m_Lines[0].normal.y, 0.9f);
}

TEST_F(ContactsTest, TheRelativeVelocityIsTheReceiversMinusTheOthers)
{
    MakeGroundLine("ground", {Vector2f(-10, 0), Vector2f(10, 0)});
    // The box's bottom is 0.1 above the line, a gap the speed of 5 closes within the single step
    // taken below.
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 0.6f, 0), Vector2f(1, 1));
    box.SetVelocity(Vector2f(0.0f, -5.0f));
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    Step();
    ASSERT_FALSE(recorder.m_Lines.empty());
    EXPECT_EQ(recorder.m_Lines[0].text, "OnCollisionEnter2D ground");
    // The box moves at about -5 and the ground at 0, so receiver minus other is about -5.
    // Subtracting the other way round would give +5; the limit of -4 only leaves room for the
    // solver.
    EXPECT_LT(recorder.m_Lines[0].relativeVelocity.y, -4.0f);
    EXPECT_GT(recorder.m_Lines[0].normal.y, 0.9f);
    EXPECT_GE(recorder.m_Lines[0].pointCount, 1);
}

TEST_F(ContactsTest, ATouchThatPartsWithinOneStepSendsNothing)
{
    GameObject& wall = MakeObject("wall");
    Add<BoxCollider2D>(wall).SetSize(Vector2f(1, 1));
    MessageRecorder2D& wallRecorder = Add<MessageRecorder2D>(wall);
    // Two unit boxes half a unit apart overlap from the start, so the first world step is certain
    // to begin a contact.
    Rigidbody2D& body = MakeBox("visitor", Vector3f(0.5f, 0, 0), Vector2f(1, 1));
    MessageRecorder2D& visitorRecorder = Add<MessageRecorder2D>(body.GetGameObject());
    // Box2D begins the contact in a step whose messages are not dispatched
    // yet, and ends it in the next one: the pair never gets a message.
    GetPhysics2DWorld()->Step(0.02f, 8, 3);
    // The record exists although no message has been sent, which is the state this test is about.
    ASSERT_EQ(GetCollisionListener2D().GetRecordCount(), 1u);
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(50, 0, 0));
    Step();
    // Any line is a failure, and reporting each one by its text shows which message slipped
    // through.
    for (const MessageRecorder2D::Line& line : wallRecorder.m_Lines)
        ADD_FAILURE() << "wall: " << line.text;
    for (const MessageRecorder2D::Line& line : visitorRecorder.m_Lines)
        ADD_FAILURE() << "visitor: " << line.text;
    EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
}

TEST_F(ContactsTest, MovingAGroundColliderSendsNoSecondEnter)
{
    GameObject& ground = MakeObject("ground");
    Add<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    // A sleeping box would get no Stay messages, and the test needs the contact to remain active
    // throughout.
    box.SetSleepMode(kRigidbodyNeverSleep);
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    Step(20);
    // The ground has no body, so moving its Transform rebuilds the collider with new fixtures.
    // Box2D sees an old contact end and a new one begin, and the pair's record has to bridge the
    // two for the count of Enter messages to stay at 1.
    TransformOf(ground).SetPosition(Vector3f(0.5f, 0, 0));
    Step(5);
    int enters = 0;
    for (const std::string& text : Texts(recorder))
        enters += text == "OnCollisionEnter2D ground";
    EXPECT_EQ(enters, 1);
    // Moved away, the rebuilt collider no longer touches: Exit in the same step.
    TransformOf(ground).SetPosition(Vector3f(0, -50, 0));
    Step();
    EXPECT_EQ(recorder.m_Lines.back().text, "OnCollisionExit2D ground");
}

TEST_F(ContactsTest, DisablingAColliderSendsNoExit)
{
    GameObject& ground = MakeObject("ground");
    BoxCollider2D& floor = Add<BoxCollider2D>(ground);
    floor.SetSize(Vector2f(20, 1));
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    Step(5);
    // Unlike a collider that moves away, a disabled one takes its record with it at once, so there
    // is no pair left that could send an Exit.
    floor.SetEnabled(false);
    Step(5);
    for (const std::string& text : Texts(recorder))
        EXPECT_NE(text, "OnCollisionExit2D ground");
    EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
}

TEST_F(ContactsTest, AKinematicBodyEnteringAStaticTriggerGetsEnterAndExit)
{
    GameObject& zone = MakeObject("zone");
    BoxCollider2D& trigger = Add<BoxCollider2D>(zone);
    trigger.SetSize(Vector2f(2, 2));
    trigger.SetIsTrigger(true);
    Rigidbody2D& mover = MakeBox("mover", Vector3f(-5, 0, 0), Vector2f(1, 1));
    mover.SetIsKinematic(true);
    // The half widths are 1 and 0.5, so the two overlap while the mover's x is between -1.5 and
    // 1.5. From -5 at speed 10 it enters after 0.35 seconds and leaves after 0.65.
    mover.SetVelocity(Vector2f(10.0f, 0.0f));
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(mover.GetGameObject());
    MessageRecorder2D& zoneRecorder = Add<MessageRecorder2D>(zone);
    Step(100);
    const std::vector<std::string> texts = Texts(recorder);
    // Only the first and last messages are fixed; the number of Stay messages between them is left
    // open.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), "OnTriggerEnter2D zone");
    EXPECT_EQ(texts.back(), "OnTriggerExit2D zone");
    EXPECT_EQ(Texts(zoneRecorder).front(), "OnTriggerEnter2D mover");
}

TEST_F(ContactsTest, TwoStaticCollidersNeverTouchButIgnoredPairsAndLayersFilter)
{
    GameObject& a = MakeObject("a");
    BoxCollider2D& boxA = Add<BoxCollider2D>(a);
    GameObject& b = MakeObject("b", Vector3f(0.5f, 0, 0));
    Add<BoxCollider2D>(b);
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(a);
    Step(3);
    // Both colliders belong to the ground body, so overlapping sends nothing.
    EXPECT_TRUE(recorder.m_Lines.empty());

    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    BoxCollider2D& falling = *box.GetGameObject().QueryComponent<BoxCollider2D>();
    Manager().IgnoreCollision(&boxA, &falling, true);
    // Asked with the arguments the other way round, because an ignored pair has no order.
    EXPECT_TRUE(Manager().GetIgnoreCollision(&falling, &boxA));
    // A collider paired with itself is not stored.
    Manager().IgnoreCollision(&boxA, &boxA, true);
    EXPECT_FALSE(Manager().GetIgnoreCollision(&boxA, &boxA));
    Step(3);
    EXPECT_TRUE(recorder.m_Lines.empty());
    Manager().IgnoreCollision(&boxA, &falling, false);
    // The box is already beside the collider when the pair is allowed again, so contact has to be
    // found without a fresh approach.
    Step(3);
    EXPECT_FALSE(recorder.m_Lines.empty());
    // Deactivating forgets the collider's ignored pairs.
    Manager().IgnoreCollision(&boxA, &falling, true);
    box.GetGameObject().SetActive(false);
    EXPECT_FALSE(Manager().GetIgnoreCollision(&boxA, &falling));
}

TEST_F(ContactsTest, AHandlerThatDeactivatesTheOtherSideStopsItsDeliveries)
{
    GameObject& ground = MakeObject("ground");
    Add<BoxCollider2D>(ground).SetSize(Vector2f(20, 1));
    MessageRecorder2D& groundRecorder = Add<MessageRecorder2D>(ground);
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    MessageRecorder2D& boxRecorder = Add<MessageRecorder2D>(box.GetGameObject());
    // Static so that the handler below can reach it without a capture.
    static GameObject* s_Victim = nullptr;
    s_Victim = &box.GetGameObject();
    auto deactivate = [](MessageRecorder2D&, const char*) {
        // The pointer is cleared after the first use, so a step deactivates the box at most once.
        if (s_Victim != nullptr)
            s_Victim->SetActive(false);
        s_Victim = nullptr;
    };
    // Whichever side Box2D names first, the handler on it takes the other away.
    groundRecorder.m_After = deactivate;
    boxRecorder.m_After = deactivate;
    // Left empty for the first step so that the Enter messages go out undisturbed. It is set again
    // below for the step under test.
    s_Victim = nullptr;
    Step();
    groundRecorder.m_Lines.clear();
    boxRecorder.m_Lines.clear();
    s_Victim = &box.GetGameObject();
    Step();
    // The first handler to run switches the box off. Whether that was the ground's or the box's
    // own, the second delivery of the pair has to be dropped, which leaves one line in total.
    EXPECT_EQ(groundRecorder.m_Lines.size() + boxRecorder.m_Lines.size(), 1u);
}

TEST_F(ContactsTest, ABodyLeavingTakesItsCollidersRecordsAndContactsWithIt)
{
    // "a" has two box colliders side by side on a floor; "b" rests against
    // the second one. a leaves one way or another while both touch.
    enum Leaving
    {
        kDestroyed,
        kDeactivated,
        kDeactivatedAndBack
    };
    // Each round ends with an empty scene and no records, so the counts of the next round start
    // from 0.
    for (Leaving leaving : {kDestroyed, kDeactivated, kDeactivatedAndBack})
    {
        GameObject& floor = MakeObject("floor", Vector3f(0, -0.5f, 0));
        Add<BoxCollider2D>(floor).SetSize(Vector2f(20, 1));
        MessageRecorder2D& floorRecorder = Add<MessageRecorder2D>(floor);
        Rigidbody2D& a = MakeBox("a", Vector3f(0, 0.5f, 0), Vector2f(1, 1));
        a.SetSleepMode(kRigidbodyNeverSleep);
        // The two colliders cover x from -0.5 to 0.5 and from 0.5 to 1.5, and b starts at 1.5, so
        // only the second one touches it.
        Add<BoxCollider2D>(a.GetGameObject()).SetCenter(Vector2f(1, 0));
        Rigidbody2D& b = MakeBox("b", Vector3f(2, 0.5f, 0), Vector2f(1, 1));
        b.SetSleepMode(kRigidbodyNeverSleep);
        MessageRecorder2D& bRecorder = Add<MessageRecorder2D>(b.GetGameObject());
        Step(5);
        // The floor under a's two colliders and b, and a's second collider against b.
        ASSERT_EQ(GetCollisionListener2D().GetRecordCount(), 4u) << leaving;
        floorRecorder.m_Lines.clear();
        bRecorder.m_Lines.clear();

        GameObject& leaver = a.GetGameObject();
        if (leaving == kDestroyed)
            Destroy(leaver);
        else
            leaver.SetActive(false);
        // Checked before any step: the three records that involve a are gone as soon as it leaves,
        // and the floor with b remains.
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 1u) << leaving;
        EXPECT_EQ(GetPhysics2DWorld()->GetContactCount(), 1) << leaving << ": only the floor and b";
        Step(2);
        // Neither survivor may hear an Exit from a, and their own contact has to go on as Stay
        // without a second Enter.
        for (const std::string& text : Texts(floorRecorder))
            EXPECT_EQ(text, "OnCollisionStay2D b") << leaving;
        for (const std::string& text : Texts(bRecorder))
            EXPECT_EQ(text, "OnCollisionStay2D floor") << leaving;
        if (leaving == kDeactivatedAndBack)
        {
            bRecorder.m_Lines.clear();
            leaver.SetActive(true);
            Step();
            const std::vector<std::string> texts = Texts(bRecorder);
            EXPECT_NE(std::find(texts.begin(), texts.end(), "OnCollisionEnter2D a"), texts.end())
                << "back, a touches b afresh";
            EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 4u);
        }
        // A destroyed object is already gone; the deactivated ones still have to be cleaned up.
        if (leaving != kDestroyed)
            Destroy(leaver);
        Destroy(b.GetGameObject());
        Destroy(floor);
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u) << leaving;
    }
}

TEST_F(ContactsTest, DestroyingABodyVisitsItsOwnContactsOnly)
{
    // A row of boxes side by side on a floor: each touches the floor and its
    // neighbours, so the records grow with the row while each box's own stay few.
    const auto visitsPerDestroyedBody = [this](int boxes) {
        GameObject& ground = MakeObject("ground", Vector3f(0, -0.5f, 0));
        Add<BoxCollider2D>(ground).SetSize(Vector2f(boxes + 10.0f, 1));
        std::vector<GameObject*> row;
        // Unit boxes at a spacing of 1 touch face to face, and the offset centres the row on the
        // ground. A row of 1,000 has up to 1,000 contacts with the floor and 999 between
        // neighbours.
        for (int i = 0; i < boxes; ++i)
            row.push_back(&MakeBox("box", Vector3f(i * 1.0f - boxes * 0.5f, 0.5f, 0), Vector2f(1, 1)).GetGameObject());
        Step(3);
        EXPECT_GT(GetCollisionListener2D().GetRecordCount(), static_cast<size_t>(boxes)) << boxes;
        // The counter runs on from test to test, so only its difference means anything. It is read
        // again before the ground goes, which keeps the ground's many contacts out of the average.
        const size_t before = GetCollisionListener2D().GetVisitedRecordCount();
        for (GameObject* box : row)
            Destroy(*box);
        const size_t visited = GetCollisionListener2D().GetVisitedRecordCount() - before;
        Destroy(ground);
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u) << boxes;
        return static_cast<double>(visited) / boxes;
    };
    const double small = visitsPerDestroyedBody(1000);
    const double large = visitsPerDestroyedBody(4000);
    // Without this, a counter that never moved would pass the comparison below.
    EXPECT_GT(small, 0.0);
    // If each destroyed body went through all records, four times the bodies would mean about four
    // times the visits each. The factor of 1.5 accepts small differences but not that growth.
    EXPECT_LE(large, 1.5 * small) << small << " records visited per body at 1,000 bodies, " << large << " at 4,000";
}

TEST_F(ContactsTest, PairsComingAndGoingTakeNoHeapMemoryOnceTheRecordsAreMade)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
#if defined(VELTO_SANITIZED)
    GTEST_SKIP() << "under the sanitizers no table is kept";
#endif
    // A body meets one new collider after another, as a rider meets the
    // pieces of a course: every pair is new, and each leaves a spent entry
    // in the pair map until the map is built afresh.
    Rigidbody2D& rider = MakeBox("rider", Vector3f(0, 0, 0), Vector2f(1, 1));
    rider.SetSleepMode(kRigidbodyNeverSleep);
    // Without gravity the rider stays at the origin, where the top of each piece, at -0.9 + 0.5 =
    // -0.4, reaches 0.1 into its lower edge at -0.5.
    rider.SetGravityScale(0.0f);
    std::vector<BoxCollider2D*> pieces;
    for (int i = 0; i < 60; ++i)
    {
        BoxCollider2D& piece = Add<BoxCollider2D>(MakeObject("piece", Vector3f(0, -0.9f, 0)));
        piece.SetSize(Vector2f(2, 1));
        // All pieces are made first and left disabled, so creating them is not part of the
        // measured calls.
        piece.SetEnabled(false);
        pieces.push_back(&piece);
    }
    // One full life of a pair: the first step begins the contact, and the second runs after the
    // piece is gone. Only one piece is enabled at a time.
    const auto meet = [this](BoxCollider2D& piece) {
        piece.SetEnabled(true);
        Step();
        piece.SetEnabled(false);
        Step();
    };
    // The first four meetings let the lists and the map grow to the size they need. The other 56
    // then have to manage with that memory, including any time the map is built afresh.
    for (int i = 0; i < 4; ++i)
        meet(*pieces[i]);
    ASSERT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
    const long calls = heapcalls::ProgramCallsDuring([&] {
        for (size_t i = 4; i < pieces.size(); ++i)
            meet(*pieces[i]);
    });
    EXPECT_EQ(calls, 0) << "over " << pieces.size() - 4 << " pairs met and left";
}

TEST_F(ContactsTest, AMessageNoClassHandlesLeavesTheOthersInTheirOrder)
{
    // A box falls inside a trigger zone onto a floor, then leaves both: all
    // six messages. With one message handled by no class, the box hears the
    // others from each collider exactly as before.
    const auto run = [this]() {
        GameObject& floor = MakeObject("floor");
        Add<BoxCollider2D>(floor).SetSize(Vector2f(20, 1));
        GameObject& zone = MakeObject("zone", Vector3f(0, 2, 0));
        // The zone covers y from 0 to 4 and the floor's top is at 0.5. The box starts inside the
        // zone with its bottom at 1.0, so it falls half a unit without leaving the trigger.
        BoxCollider2D& trigger = Add<BoxCollider2D>(zone);
        trigger.SetSize(Vector2f(4, 4));
        trigger.SetIsTrigger(true);
        Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.5f, 0), Vector2f(1, 1));
        box.SetSleepMode(kRigidbodyNeverSleep);
        MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
        Step(30);
        // One jump ends both pairs at once, which brings the two Exit messages.
        TransformOf(box.GetGameObject()).SetPosition(Vector3f(50, 1.5f, 0));
        Step(2);
        // Read before the recorder's object is destroyed.
        const std::vector<std::string> texts = Texts(recorder);
        Destroy(box.GetGameObject());
        Destroy(zone);
        Destroy(floor);
        return texts;
    };
    // The run with every handler in place is the reference for all six rounds.
    const std::vector<std::string> all = run();
    MessageDispatchTable& table = *GetMessageDispatchTable();
    for (const MessageDescriptor* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D,
                                             &kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
    {
        const std::string name = message->name;
        std::vector<std::string> expected;
        for (const std::string& text : all)
        {
            // The space after the name is part of the comparison, so only that exact message is
            // removed from the expected list.
            if (text.compare(0, name.size() + 1, name + " ") != 0)
                expected.push_back(text);
        }
        // Guards the round against passing emptily: if the message had not occurred at all,
        // switching it off would prove nothing.
        ASSERT_LT(expected.size(), all.size()) << name << " is among the box's messages";
        // Remembers which classes had a handler, so that exactly those are switched on again and
        // no class gains one.
        std::vector<int> handlers;
        for (int classID = 0; classID < table.GetClassCount(); ++classID)
        {
            if (table.HasMessageCallback(classID, *message))
                handlers.push_back(classID);
        }
        for (int classID : handlers)
            table.SetMessageCallback(classID, message->index, false);
        const std::vector<std::string> heard = run();
        // Restored before the checks, so the next round starts from the full table even when one
        // fails.
        for (int classID : handlers)
            table.SetMessageCallback(classID, message->index, true);
        // Per other collider: the order of two pairs' messages in one step follows the objects' IDs.
        for (const char* other : {" floor", " zone"})
            EXPECT_EQ(About(heard, other), About(expected, other)) << "with " << name << " handled by no class";
    }
}

TEST_F(ContactsTest, TheFirstStayOnceCollisionMessagesAreHandledCarriesItsContact)
{
    // The box rests on the floor while no class handles a collision message;
    // the step after a class does, its Stay carries that step's contact.
    MessageDispatchTable& table = *GetMessageDispatchTable();
    // Holds class and message index together, since one class may handle several of the three
    // messages.
    std::vector<std::pair<int, int>> handlers;
    for (const MessageDescriptor* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
    {
        for (int classID = 0; classID < table.GetClassCount(); ++classID)
        {
            if (table.HasMessageCallback(classID, *message))
                handlers.emplace_back(classID, message->index);
        }
    }
    // With no handler found there would be nothing to switch off, and the rest of the test would
    // be meaningless.
    ASSERT_FALSE(handlers.empty());
    GameObject& floor = MakeObject("floor");
    Add<BoxCollider2D>(floor).SetSize(Vector2f(20, 1));
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 1.0f, 0), Vector2f(1, 1));
    // The box has to stay awake through the silent steps, because sleeping pairs get no Stay.
    box.SetSleepMode(kRigidbodyNeverSleep);
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    for (const auto& [classID, index] : handlers)
        table.SetMessageCallback(classID, index, false);
    // The contact begins and settles during these steps, so the moment for Enter passes unheard.
    Step(20);
    for (const auto& [classID, index] : handlers)
        table.SetMessageCallback(classID, index, true);
    EXPECT_TRUE(recorder.m_Lines.empty());
    Step();
    // Exactly one line, and a Stay: the pair is already known as touching, so switching the
    // handlers on does not bring a late Enter.
    ASSERT_EQ(recorder.m_Lines.size(), 1u);
    EXPECT_EQ(recorder.m_Lines[0].text, "OnCollisionStay2D floor");
    EXPECT_GT(recorder.m_Lines[0].normal.y, 0.9f) << "toward the box";
    // At least one point shows that the contact's details were gathered in this step, although
    // nobody had asked for them before.
    EXPECT_GE(recorder.m_Lines[0].pointCount, 1);
}

} // namespace
