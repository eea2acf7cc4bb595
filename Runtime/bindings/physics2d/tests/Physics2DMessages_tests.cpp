// The collision and trigger messages as scripts receive them, against the
// golden file: per pair of receiver and other party the message sequence
// (runs of one line counted), since the order across pairs follows the
// contact table's buckets.
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using PairSequences = std::map<std::string, std::vector<std::string>>;

// "receiver message other ..." lines grouped by "receiver other", runs of one
// line written once with their count.
PairSequences ByPair(const std::vector<std::string>& lines)
{
    // The key is the first and third word, so "a Stay b" files under "a b" and b's own line about
    // a under "b a". Each list keeps the order of arrival within its pair.
    std::map<std::string, std::vector<std::pair<std::string, int>>> runs;
    for (const std::string& line : lines)
    {
        std::istringstream words(line);
        std::string receiver, message, other;
        words >> receiver >> message >> other;
        auto& sequence = runs[receiver + " " + other];
        // Only neighbouring lines that are equal in full are merged: two equal lines, a different
        // one and the first again give counts of 2, 1 and 1. A change in any trailing value
        // therefore starts a new run.
        if (!sequence.empty() && sequence.back().first == line)
            ++sequence.back().second;
        else
            sequence.push_back({line, 1});
    }
    PairSequences result;
    for (const auto& [pair, sequence] : runs)
    {
        for (const auto& [line, count] : sequence)
            result[pair].push_back(count == 1 ? line : line + " x" + std::to_string(count));
    }
    return result;
}

// The lines of one "[name]" section of the golden file.
std::vector<std::string> GoldenSection(const std::string& name)
{
    // A file that cannot be opened yields no lines, which ExpectGolden then reports as a missing
    // section.
    std::ifstream in(std::string(VELTO_PHYSICS2D_GOLDEN_DIR) + "/messages.golden");
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] == '[')
        {
            // The header must match exactly, and any other header ends the section.
            inside = line == "[" + name + "]";
            continue;
        }
        if (inside && !line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// The golden lines are already counted; the counts are expanded before grouping.
std::vector<std::string> Expand(const std::vector<std::string>& golden)
{
    std::vector<std::string> lines;
    for (const std::string& line : golden)
    {
        // The last " x" is taken, and only digits may follow it: "a Stay b x3" becomes three
        // copies of "a Stay b", while a line with other text there is kept whole. ByPair counts
        // both sides again by one rule, so a golden run may also be split over several lines.
        const size_t mark = line.rfind(" x");
        if (mark != std::string::npos && line.find_first_not_of("0123456789", mark + 2) == std::string::npos)
        {
            const int count = std::stoi(line.substr(mark + 2));
            for (int i = 0; i < count; ++i)
                lines.push_back(line.substr(0, mark));
        }
        else
            lines.push_back(line);
    }
    return lines;
}

class Physics2DMessages : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        m_Settings = CreateGameManagerFromCode(ClassID(Physics2DSettings));
        SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
        // The result is dropped on purpose: the call takes out lines logged before the test
        // begins.
        Call("MessageLog", "Take");
    }
    void TearDown() override
    {
        // The base fixture is torn down while the settings are still in their slot. The slot is
        // emptied before the object is freed, so it never points at freed memory.
        ScriptObjectsTest::TearDown();
        SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
        DestroyObjectAndFree(m_Settings);
    }

    GameObject* Box(const char* name, float x, float y, float width, float height, bool body, bool logged)
    {
        // Braced lists cannot be operands of the conditional operator, and naming them keeps their
        // backing arrays alive until MakeObject returns.
        std::initializer_list<const char*> plain = {"BoxCollider2D"};
        std::initializer_list<const char*> withBody = {"Rigidbody2D", "BoxCollider2D"};
        GameObject* gameObject = MakeObject(name, nullptr, body ? withBody : plain);
        gameObject->GetTransformPtr()->SetPosition(Vector3f(x, y, 0.0f));
        gameObject->QueryComponent<BoxCollider2D>()->SetSize(Vector2f(width, height));
        if (logged)
            AddScript(*gameObject, "MessageLog");
        return gameObject;
    }
    static Rigidbody2D& BodyOf(GameObject* gameObject) { return *gameObject->QueryComponent<Rigidbody2D>(); }
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    std::vector<std::string> Messages()
    {
        MonoArray* lines = reinterpret_cast<MonoArray*>(Call("MessageLog", "Take"));
        std::vector<std::string> texts;
        for (uintptr_t i = 0; i < GetScriptingArraySize(lines); ++i)
            texts.push_back(
                ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(lines, i))));
        return texts;
    }
    void ExpectGolden(const char* section)
    {
        const PairSequences actual = ByPair(Messages());

        const PairSequences expected = ByPair(Expand(GoldenSection(section)));
        // Without this check a misspelt section would pass both loops whenever no messages
        // arrived.
        EXPECT_FALSE(expected.empty()) << "no golden section " << section;
        for (const auto& [pair, lines] : expected)
        {
            // The assertion stops before the end iterator is dereferenced. It leaves only this
            // function, so the calling test carries on.
            auto found = actual.find(pair);
            ASSERT_NE(found, actual.end()) << section << ": no messages for " << pair;
            EXPECT_EQ(found->second, lines) << section << ": " << pair;
        }
        // The reverse pass finds pairs the golden section lacks. Taking front() is valid because
        // ByPair stores no empty list.
        for (const auto& [pair, lines] : actual)
            EXPECT_NE(expected.find(pair), expected.end()) << section << ": unexpected " << lines.front();
    }

    GameManager* m_Settings = nullptr;
};

TEST_F(Physics2DMessages, ATouchThatPartsWithinOneStepSendsNothing)
{
    Box("wall", 0, 0, 1, 1, false, true);
    GameObject* visitor = Box("visitor", 0.5f, 0, 1, 1, true, true);
    // The boxes overlap from x 0 to 0.5. Stepping the Box2D world directly, not through the
    // manager, lets the contact begin outside FixedUpdate; the visitor is moved far away before
    // the manager's first step.
    GetPhysics2DWorld()->Step(0.02f, 8, 3);
    visitor->GetTransformPtr()->SetPosition(Vector3f(50, 0, 0));
    Step(3);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Physics2DMessages, ARestingBodyGetsEnterThenStayUntilBothSleep)
{
    GameObject* floor = Box("floor", 0, 0, 20, 1, true, true);
    BodyOf(floor).SetIsKinematic(true);
    // The box's bottom is at 1.0 - 0.5 = 0.5, exactly the floor's top, so it starts at rest rather
    // than falling.
    Box("box", 0, 1.0f, 1, 1, true, true);
    Step(120);
    ExpectGolden("rest");
}

TEST_F(Physics2DMessages, TheNormalPointsTowardTheReceiverAndTheVelocityIsItsOwnMinusTheOthers)
{
    Box("ground", 0, 0, 20, 1, false, true);
    // The bottom starts at 0.55, a gap of 0.05 above the ground's top. With gravity off the
    // approach speed stays at 5, so the logged velocity does not depend on the fall.
    GameObject* box = Box("box", 0, 1.05f, 1, 1, true, true);
    BodyOf(box).SetGravityScale(0.0f);
    BodyOf(box).SetVelocity(Vector2f(0.0f, -5.0f));
    Step(2);
    ExpectGolden("normal");
}

TEST_F(Physics2DMessages, MovingAGroundColliderSendsNoSecondEnterAndMovingItAwaySendsExit)
{
    GameObject* ground = Box("ground", 0, 0, 20, 1, false, true);
    // The bottom at 0.49 overlaps the ground by 0.01, so the two touch from the first step. A body
    // that never sleeps keeps the contact active through the later moves.
    GameObject* box = Box("box", 0, 0.99f, 1, 1, true, true);
    BodyOf(box).SetSleepMode(kRigidbodyNeverSleep);
    Step(3);
    // The ground now spans x -9.5 to 10.5 and is still under the box, so the touch must go on as
    // the same one.
    ground->GetTransformPtr()->SetPosition(Vector3f(0.5f, 0, 0));
    Step(2);
    ground->GetTransformPtr()->SetPosition(Vector3f(0, -50, 0));
    Step(1);
    ExpectGolden("move ground");
}

TEST_F(Physics2DMessages, DisablingAColliderSendsNoExit)
{
    GameObject* ground = Box("ground", 0, 0, 20, 1, false, true);
    GameObject* box = Box("box", 0, 0.99f, 1, 1, true, true);
    BodyOf(box).SetSleepMode(kRigidbodyNeverSleep);
    Step(2);
    // The collider is switched off between steps, while the touch is established; the golden
    // section fixes what the next two steps may send.
    ground->QueryComponent<BoxCollider2D>()->SetEnabled(false);
    Step(2);
    ExpectGolden("disable");
}

TEST_F(Physics2DMessages, ImmediateDestructionInAHandlerIsRefusedAndTheFlagRestored)
{
    Box("ground", 0, 0, 20, 1, false, false);
    GameObject* box = Box("box", 0, 0.99f, 1, 1, true, true);
    Component* log = box->QueryComponent<MonoBehaviour>();
    ASSERT_NE(log, nullptr);
    // Mono copies the value from the address given, so the temporary array only has to live until
    // the end of this statement.
    mono_field_set_value(Wrapper(log), mono_class_get_field_from_name(ScriptClass("MessageLog"), "destroyOther"),
                         &std::array<MonoBoolean, 1>{1}[0]);
    // The flag is set to a known value first, so that finding it false after the step shows it was
    // put back.
    SetDestroyImmediateForbidden(false);
    Step();
    EXPECT_FALSE(IsDestroyImmediateForbidden());
    EXPECT_GE(m_Log.Count("Destroying"), 1) << "the refusal is reported";
    std::vector<Object*> grounds;
    // The ground is looked up again by name among the live objects, because a pointer kept from
    // Box could not be read if the destruction had gone through.
    EXPECT_NE(GameObject::FindObjectsOfClass(ClassID(GameObject), &grounds, false), 0);
    bool groundAlive = false;
    for (Object* object : grounds)
        groundAlive = groundAlive || std::string(static_cast<GameObject*>(object)->GetName()) == "ground";
    EXPECT_TRUE(groundAlive);
    ExpectGolden("destroy");
}

TEST_F(Physics2DMessages, AKinematicBodyEnteringAStaticTriggerGetsEnterAndExit)
{
    GameObject* zone = Box("zone", 0, 0, 2, 2, false, true);
    zone->QueryComponent<BoxCollider2D>()->SetIsTrigger(true);
    GameObject* mover = Box("mover", -3, 0, 1, 1, true, true);
    BodyOf(mover).SetIsKinematic(true);
    // The zone covers x -1 to 1 and the mover's right edge starts at -2.5, so it enters after 1.5
    // units (0.06 s) and leaves after 4.5 (0.18 s). Stock Box2D makes no contact unless one of the
    // bodies is dynamic, which makes this pair a case of its own.
    BodyOf(mover).SetVelocity(Vector2f(25.0f, 0.0f));
    Step(30);
    ExpectGolden("kinematic trigger");
}

} // namespace
