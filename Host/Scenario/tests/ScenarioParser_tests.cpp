/*
 * Feeds literal scenario texts to the parser and compares the resulting events, or the exact error
 * message, with tables of expected values. Well-formed cases cover the event kinds and the
 * expansion of repeats; malformed ones cover syntax, arguments, ordering and the down or connected
 * checks. The last tests go through real files, including the example in the format document.
 */
#include "Host/Scenario/Scenario.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace HostScenario
{
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the event's own
// namespace and not in the anonymous one below. Without it a failed comparison would be hard to
// read.
void PrintTo(const ScenarioEvent& event, std::ostream* out)
{
    *out << DescribeScenarioEvent(event) << " (line " << event.line << ")";
}

namespace
{
using K = ScenarioEventKind;

// Builds an expected event. Arguments come in the order integers, numbers, texts, so a kind that
// uses only texts passes {} for the first two; lists left out stay empty and must be empty in the
// parsed event too.
ScenarioEvent Ev(uint64_t refresh, K kind, int line, std::vector<int64_t> integers = {},
                 std::vector<double> numbers = {}, std::vector<std::string> texts = {})
{
    ScenarioEvent event;
    event.refresh = refresh;
    event.kind = kind;
    event.line = line;
    event.integers = std::move(integers);
    event.numbers = std::move(numbers);
    event.texts = std::move(texts);
    return event;
}

// A text that must parse, with the events it gives in firing order.
struct GoodCase
{
    std::string text;
    std::vector<ScenarioEvent> events;
};

// Each row pins how a kind's arguments are spread over the integer, number and text lists, which
// code that reads the events depends on.
TEST(ScenarioParser, ParsesEveryEvent)
{
    // Some rows show more than a plain copy. A tap becomes a begin and an end with the same
    // refresh and line. An open-url without a source still gets a second, empty text. `rotate 3`
    // equals `rotate landscape-left`. Switches become 1 or 0, and pad-connect stores the slot and
    // then 1 for extended or 0 without it. The \x escapes are UTF-8 bytes; a hex digit typed right
    // after one would be read as part of it.
    const GoodCase cases[] = {
        {"0 activate", {Ev(0, K::Activate, 1)}},
        {"3 resign\n4 background\n5 foreground\n6 memory-warning\n7 terminate\n8 quit",
         {Ev(3, K::Resign, 1), Ev(4, K::Background, 2), Ev(5, K::Foreground, 3), Ev(6, K::MemoryWarning, 4),
          Ev(7, K::Terminate, 5), Ev(8, K::Quit, 6)}},
        {"7 open-url velto://level/2", {Ev(7, K::OpenURL, 1, {}, {}, {"velto://level/2", ""})}},
        {"7 open-url \"velto://a b\" com.apple.mobilesafari",
         {Ev(7, K::OpenURL, 1, {}, {}, {"velto://a b", "com.apple.mobilesafari"})}},
        {"10 touch-begin 1 100.5 200\n11 touch-move 1 -3 +4\n12 touch-end 1 1e2 0",
         {Ev(10, K::TouchBegin, 1, {1}, {100.5, 200}), Ev(11, K::TouchMove, 2, {1}, {-3, 4}),
          Ev(12, K::TouchEnd, 3, {1}, {100, 0})}},
        {"10 touch-begin -7 0 0\n10 touch-cancel -7",
         {Ev(10, K::TouchBegin, 1, {-7}, {0, 0}), Ev(10, K::TouchCancel, 2, {-7})}},
        {"10 tap 2 50 60", {Ev(10, K::TouchBegin, 1, {2}, {50, 60}), Ev(10, K::TouchEnd, 1, {2}, {50, 60})}},
        {"1 mouse-move 10 20.5\n2 mouse-down 0 10 20\n3 mouse-up 6 11 21\n4 wheel -2.5",
         {Ev(1, K::MouseMove, 1, {}, {10, 20.5}), Ev(2, K::MouseDown, 2, {0}, {10, 20}),
          Ev(3, K::MouseUp, 3, {6}, {11, 21}), Ev(4, K::Wheel, 4, {}, {-2.5})}},
        {"1 rotate portrait\n1 rotate portrait-upside-down\n1 rotate landscape-left\n1 rotate landscape-right\n"
         "1 rotate 3",
         {Ev(1, K::Rotate, 1, {1}), Ev(1, K::Rotate, 2, {2}), Ev(1, K::Rotate, 3, {3}), Ev(1, K::Rotate, 4, {4}),
          Ev(1, K::Rotate, 5, {3})}},
        {"2 key-down \"left shift\"\n3 key-up a",
         {Ev(2, K::KeyDown, 1, {}, {}, {"left shift"}), Ev(3, K::KeyUp, 2, {}, {}, {"a"})}},
        {"4 text \"h\xC3\xA9llo w\xC3\xB6rld\"\n4 text \"\"\n5 backspace\n6 return",
         {Ev(4, K::Text, 1, {}, {}, {"h\xC3\xA9llo w\xC3\xB6rld"}), Ev(4, K::Text, 2, {}, {}, {""}),
          Ev(5, K::Backspace, 3), Ev(6, K::Return, 4)}},
        {"1 accel 0 -1 0.5\n1 gyro 0.1 0.2 0.3",
         {Ev(1, K::Accel, 1, {}, {0, -1, 0.5}), Ev(1, K::Gyro, 2, {}, {0.1, 0.2, 0.3})}},
        {"1 motion 0 0 0 1 0 0 -1 0.1 0.2 0.3", {Ev(1, K::Motion, 1, {}, {0, 0, 0, 1, 0, 0, -1, 0.1, 0.2, 0.3})}},
        {"1 sensors on off\n1 sensors 0 1", {Ev(1, K::Sensors, 1, {1, 0}), Ev(1, K::Sensors, 2, {0, 1})}},
        {"1 location 48.8566 2.3522 35 5 10\n1 heading 90 91.5 5 1 2 3",
         {Ev(1, K::Location, 1, {}, {48.8566, 2.3522, 35, 5, 10}), Ev(1, K::Heading, 2, {}, {90, 91.5, 5, 1, 2, 3})}},
        {"1 location-fail 1\n1 location-services off\n1 location-services on",
         {Ev(1, K::LocationFail, 1, {1}), Ev(1, K::LocationServices, 2, {0}), Ev(1, K::LocationServices, 3, {1})}},
        {"1 pad-connect 0 \"Velto Pad\" extended\n1 pad-connect 1 Pad\n2 pad-disconnect 1",
         {Ev(1, K::PadConnect, 1, {0, 1}, {}, {"Velto Pad"}), Ev(1, K::PadConnect, 2, {1, 0}, {}, {"Pad"}),
          Ev(2, K::PadDisconnect, 3, {1})}},
        {"3 pad buttonA 0 1\n3 pad leftThumbstick.x 0 -0.5\n3 pad pause 0 1",
         {Ev(3, K::Pad, 1, {0}, {1}, {"buttonA"}), Ev(3, K::Pad, 2, {0}, {-0.5}, {"leftThumbstick.x"}),
          Ev(3, K::Pad, 3, {0}, {1}, {"pause"})}},
        {"1 screen-connect \"Living room\" 1920 1080 1\n9 screen-disconnect \"Living room\"",
         {Ev(1, K::ScreenConnect, 1, {}, {1920, 1080, 1}, {"Living room"}),
          Ev(9, K::ScreenDisconnect, 2, {}, {}, {"Living room"})}},
        {"2 service notifications fire\n3 service gamecenter auth-fail \"no network\" 7",
         {Ev(2, K::Service, 1, {}, {}, {"notifications", "fire"}),
          Ev(3, K::Service, 2, {}, {}, {"gamecenter", "auth-fail", "no network", "7"})}},
        {"4 screenshot \"shots/title {refresh}.png\"\nevery 2 from 5 to 7 screenshot s.png",
         {Ev(4, K::Screenshot, 1, {}, {}, {"shots/title {refresh}.png"}), Ev(5, K::Screenshot, 2, {}, {}, {"s.png"}),
          Ev(7, K::Screenshot, 2, {}, {}, {"s.png"})}},
        {"", {}},
        {"# only comments\n\n   \n# and blanks\n", {}},
    };
    // The rows share the checks below, so each one streams its text to show which row failed.
    for (const GoodCase& c : cases)
    {
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(ParseScenario(c.text, "scenario.txt", scenario, error)) << c.text << "\n" << error;
        EXPECT_EQ(scenario.events, c.events) << c.text;
        // Holds for the texts without events as well: an empty scenario is a success and still
        // gets its source name.
        EXPECT_EQ(scenario.sourceName, "scenario.txt");
    }
}

// Repeats are expanded when their line is read, so only the parser's stable sort puts them among
// the events of later lines.
TEST(ScenarioParser, EveryInterleavesWithLaterLinesInFileOrder)
{
    const GoodCase cases[] = {
        // Repeats land between the later lines; one refresh keeps file order.
        {"every 10 from 0 to 25 tap 1 5 5\n10 activate\n15 resign",
         {Ev(0, K::TouchBegin, 1, {1}, {5, 5}), Ev(0, K::TouchEnd, 1, {1}, {5, 5}),
          Ev(10, K::TouchBegin, 1, {1}, {5, 5}), Ev(10, K::TouchEnd, 1, {1}, {5, 5}), Ev(10, K::Activate, 2),
          Ev(15, K::Resign, 3), Ev(20, K::TouchBegin, 1, {1}, {5, 5}), Ev(20, K::TouchEnd, 1, {1}, {5, 5})}},
        {"every 5 from 7 to 7 backspace", {Ev(7, K::Backspace, 1)}},
        {"every 3 from 1 to 7 return", {Ev(1, K::Return, 1), Ev(4, K::Return, 1), Ev(7, K::Return, 1)}},
    };
    for (const GoodCase& c : cases)
    {
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(ParseScenario(c.text, "scenario.txt", scenario, error)) << c.text << "\n" << error;
        // Vector equality compares order as well as content, which is the point of this test.
        EXPECT_EQ(scenario.events, c.events) << c.text;
    }
}

// A text that must be refused, with the complete message, including the source name and line in
// front.
struct BadCase
{
    std::string text;
    std::string error;
};

// Each row breaks one rule, and the exact wording is compared, so a changed message has to be
// changed here too.
TEST(ScenarioParser, RefusesMalformedLinesWithFileAndLine)
{
    const BadCase cases[] = {
        {"12 tuch-begin 1 2 3", "scenario.txt:1: unknown event 'tuch-begin'"},
        {"40 activate\n30 resign", "scenario.txt:2: refresh 30 is before the previous line's 40"},
        {"# header\n\n  \n3 activate\n4 bogus", "scenario.txt:5: unknown event 'bogus'"},
        {"1 touch-begin 1 2", "scenario.txt:1: touch-begin wants FINGER X Y"},
        {"1 touch-begin 1 2 3 4", "scenario.txt:1: touch-begin wants FINGER X Y"},
        {"1 tap 1", "scenario.txt:1: tap wants FINGER X Y"},
        {"1 activate now", "scenario.txt:1: activate wants no arguments"},
        {"1 mouse-down 0 5", "scenario.txt:1: mouse-down wants BUTTON X Y"},
        {"1 mouse-up 7 5 5", "scenario.txt:1: mouse button 7 is outside 0..6"},
        {"1 mouse-down -1 5 5", "scenario.txt:1: mouse button -1 is outside 0..6"},
        {"1 wheel", "scenario.txt:1: wheel wants STEPS"},
        {"1 wheel nan", "scenario.txt:1: bad number 'nan' for STEPS of wheel"},
        {"1 service toy", "scenario.txt:1: service wants SERVICE VERB [ARGUMENTS...]"},
        {"1 screenshot", "scenario.txt:1: screenshot wants FILE"},
        {"1 screenshot \"\"", "scenario.txt:1: empty FILE of screenshot"},
        {"1 screenshot a.png b.png", "scenario.txt:1: screenshot wants FILE"},
        {"1 open-url", "scenario.txt:1: open-url wants URL [SOURCE]"},
        {"1 open-url a b c", "scenario.txt:1: open-url wants URL [SOURCE]"},
        {"1 pad-connect 0", "scenario.txt:1: pad-connect wants SLOT NAME [extended]"},
        {"1 motion 0 0 0 1 0 0 -1 0 0", "scenario.txt:1: motion wants QX QY QZ QW GX GY GZ UX UY UZ"},
        {"1 touch-begin one 2 3", "scenario.txt:1: bad integer 'one' for FINGER of touch-begin"},
        {"1 touch-begin 1.5 2 3", "scenario.txt:1: bad integer '1.5' for FINGER of touch-begin"},
        {"1 touch-begin 99999999999 2 3", "scenario.txt:1: bad integer '99999999999' for FINGER of touch-begin"},
        {"1 touch-begin 1 2x 3", "scenario.txt:1: bad number '2x' for X of touch-begin"},
        {"1 touch-begin 1 \"\" 3", "scenario.txt:1: bad number '' for X of touch-begin"},
        {"1 accel nan 0 0", "scenario.txt:1: bad number 'nan' for X of accel"},
        {"1 accel 0 inf 0", "scenario.txt:1: bad number 'inf' for Y of accel"},
        {"1 accel 0 0 1e39", "scenario.txt:1: bad number '1e39' for Z of accel"},
        {"1 accel 0 0 +-1", "scenario.txt:1: bad number '+-1' for Z of accel"},
        {"1 location-fail 0x1", "scenario.txt:1: bad integer '0x1' for CODE of location-fail"},
        {"1 rotate sideways",
         "scenario.txt:1: unknown orientation 'sideways' (portrait, portrait-upside-down, landscape-left, "
         "landscape-right or 1..4)"},
        {"1 rotate 5",
         "scenario.txt:1: unknown orientation '5' (portrait, portrait-upside-down, landscape-left, "
         "landscape-right or 1..4)"},
        {"1 activate\n2 text \"open", "scenario.txt:2: unterminated quote"},
        {"x activate", "scenario.txt:1: bad refresh 'x': a line starts with a refresh number or 'every'"},
        {"-1 activate", "scenario.txt:1: bad refresh '-1': a line starts with a refresh number or 'every'"},
        {"99999999999999999999 activate",
         "scenario.txt:1: bad refresh '99999999999999999999': a line starts with a refresh number or 'every'"},
        {"7", "scenario.txt:1: an event name must follow the refresh"},
        {"1 sensors on maybe", "scenario.txt:1: 'maybe' for GYRO_ON of sensors is neither on nor off"},
        {"1 location-services yes", "scenario.txt:1: 'yes' for on|off of location-services is neither on nor off"},
        {"1 pad buttonZ 0 1", "scenario.txt:1: unknown controller element 'buttonZ'"},
        {"1 pad buttonA 0 2", "scenario.txt:1: value 2 for buttonA is outside 0..1"},
        {"1 pad dpad.x 0 -1.5", "scenario.txt:1: value -1.5 for dpad.x is outside -1..1"},
        {"1 pad-connect 0 Pad ext", "scenario.txt:1: unknown option 'ext' of pad-connect (only 'extended')"},
        {"1 key-down \"\"", "scenario.txt:1: empty NAME of key-down"},
        {"1 screen-connect TV 0 1080 1", "scenario.txt:1: W of screen-connect must be above 0"},
        {"1 screen-connect TV 1920 1080 -2", "scenario.txt:1: SCALE of screen-connect must be above 0"},
        {"every 0 from 1 to 5 activate", "scenario.txt:1: every 0 repeats nothing: N must be at least 1"},
        {"every 5 from 10 to 1 activate", "scenario.txt:1: every runs from 10 to 1: A must not be after B"},
        {"every 5 to 10 activate", "scenario.txt:1: every wants N from A to B EVENT ..."},
        {"every 5 from 0 to 10", "scenario.txt:1: every wants N from A to B EVENT ..."},
        {"every x from 0 to 10 activate", "scenario.txt:1: bad refresh number: every wants N from A to B EVENT ..."},
        {"every 1 from 0 to 100000 activate", "scenario.txt:1: every repeats more than 100000 times"},
        {"every 1 from 0 to 5 every 1 from 0 to 5 activate", "scenario.txt:1: every cannot repeat another every"},
        {"every 1 from 0 to 5 tuch 1", "scenario.txt:1: unknown event 'tuch'"},
        {"every 1 from 0 to 5 tap 1 2", "scenario.txt:1: tap wants FINGER X Y"},
        {"50 activate\nevery 5 from 10 to 60 resign", "scenario.txt:2: refresh 10 is before the previous line's 50"},
    };
    for (const BadCase& c : cases)
    {
        Scenario scenario;
        // Filled beforehand with values no row can produce, so that a parser writing to its output
        // before failing would be caught below.
        scenario.sourceName = "kept";
        scenario.events.push_back(Ev(99, K::Return, 99));
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "scenario.txt", scenario, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused scenario leaves what the caller had.
        EXPECT_EQ(scenario.sourceName, "kept");
        EXPECT_EQ(scenario.events.size(), 1u);
    }
}

// These lines are well formed one by one and fail only when replayed in firing order.
TEST(ScenarioParser, RefusesTouchesAndScreensOutOfStep)
{
    const BadCase cases[] = {
        {"1 touch-move 1 0 0", "scenario.txt:1: touch-move of finger 1 at refresh 1, which is not down then"},
        {"1 tap 1 0 0\n2 touch-end 1 0 0",
         "scenario.txt:2: touch-end of finger 1 at refresh 2, which is not down then"},
        {"1 touch-begin 1 0 0\n2 touch-cancel 2",
         "scenario.txt:2: touch-cancel of finger 2 at refresh 2, which is not down then"},
        // The repeat fires its first move before the later line puts the finger down.
        {"every 10 from 0 to 30 touch-move 1 5 5\n5 touch-begin 1 0 0",
         "scenario.txt:1: touch-move of finger 1 at refresh 0, which is not down then"},
        {"1 screen-disconnect TV", "scenario.txt:1: screen-disconnect of 'TV', which is not connected then"},
        {"1 screen-connect TV 10 10 1\n2 screen-disconnect TV\n3 screen-disconnect TV",
         "scenario.txt:3: screen-disconnect of 'TV', which is not connected then"},
        {"1 screen-connect TV 10 10 1\n2 screen-connect TV 10 10 1",
         "scenario.txt:2: screen 'TV' is already connected"},
    };
    for (const BadCase& c : cases)
    {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "scenario.txt", scenario, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    // A finger begun again while down stays down; a reconnected screen is fine.
    Scenario scenario;
    std::string error;
    // One touch-end is enough after two begins, as a finger is either down or not and begins are
    // not counted. The screen comes back under the same name with a different scale, which is
    // accepted because only the name is tracked.
    EXPECT_TRUE(ParseScenario("1 touch-begin 1 0 0\n2 touch-begin 1 5 5\n3 touch-end 1 5 5\n"
                              "4 screen-connect TV 10 10 1\n5 screen-disconnect TV\n6 screen-connect TV 10 10 2",
                              "scenario.txt", scenario, error))
        << error;
}

// One scenario object is used for all three loads, so the failing ones also show that the result
// of the good load survives.
TEST(ScenarioParser, LoadsAFileAndNamesItInErrors)
{
    testsupport::TempFolder folder;
    // Stops here if no folder could be made, since the paths below would otherwise be built on an
    // empty one.
    ASSERT_FALSE(folder.Path().empty());
    const std::string good = folder / "play.txt";
    testsupport::WriteText(good, "# a CRLF file\r\n\r\n0 activate\r\n30 tap 1 10 20 # the start button\r\n");
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(LoadScenario(good, scenario, error)) << error;
    EXPECT_EQ(scenario.sourceName, good);
    const std::vector<ScenarioEvent> expected = {Ev(0, K::Activate, 3), Ev(30, K::TouchBegin, 4, {1}, {10, 20}),
                                                 Ev(30, K::TouchEnd, 4, {1}, {10, 20})};
    EXPECT_EQ(scenario.events, expected);

    const std::string bad = folder / "bad.txt";
    testsupport::WriteText(bad, "0 activate\n1 rotate sideways\n");
    EXPECT_FALSE(LoadScenario(bad, scenario, error));
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message, the list of orientations, is left unchecked.
    EXPECT_EQ(error.rfind(bad + ":2: unknown orientation 'sideways'", 0), 0u) << error;
    EXPECT_EQ(scenario.sourceName, good);

    const std::string missing = folder / "missing.txt";
    EXPECT_FALSE(LoadScenario(missing, scenario, error));
    // Carries no line number, because the failure comes before any line is read.
    EXPECT_EQ(error, missing + ": the scenario file cannot be read");
}
// Ties the format document to the parser: changing the syntax without the example, or the example
// without the syntax, fails here.
TEST(ScenarioParser, TheDocumentedExampleParses)
{
    std::string document;
    ASSERT_TRUE(ReadFileToString(VELTO_SCENARIO_FORMAT_DOC, document));
    // Finds the first fence directly followed by a line end. A closing fence matches too, so the
    // example has to be the document's first fenced block and open without a language tag.
    const size_t start = document.find("```\n");
    ASSERT_NE(start, std::string::npos);
    // The 4 skips the three backticks and the line end of the opening fence; otherwise the search
    // would find that same fence again.
    const size_t end = document.find("```", start + 4);
    ASSERT_NE(end, std::string::npos);
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(ParseScenario(document.substr(start + 4, end - start - 4), "example", scenario, error)) << error;
    // Guards against passing on the wrong block, since an empty or comment-only text parses as
    // well.
    EXPECT_GT(scenario.events.size(), 20u);
}
} // namespace
} // namespace HostScenario
