/*
 * The kEvents table drives both directions: it turns a line's words into events and gives a kind
 * its name for reports. Parsing finds the row for the first word, checks the argument count, reads
 * each word by its declared type into the event's integers, numbers or texts, fills in absent
 * optional ones, and runs the row's own check last. The order of arguments in a row fixes the list
 * indexes that the checks and the dispatcher read, so changing a row means changing those readers
 * too.
 */
#include "Host/Scenario/ScenarioEventSyntax.h"

#include "Host/GameController/ControllerElementNames.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

namespace HostScenario
{
namespace
{
// The type decides which list a value joins: Integer, Orientation, Switch and Flag go to integers,
// Number to numbers, and Name, Text and Element to texts.
enum class ArgType
{
    Integer,     // a decimal integer in the int32 range
    Number,      // a finite decimal number in the float range
    Name,        // a non-empty text
    Text,        // any text, empty included
    Orientation, // a name or 1..4
    Switch,      // on, off, 1 or 0
    Element,     // a controller element name
    Flag,        // the argument's own name, written as is ("extended")
};

// Words are matched to arguments by position, so optional ones must come last in a row. The name
// appears in usage and error messages, and for a Flag it is also the word the line must contain.
struct ArgSyntax
{
    const char* name;
    ArgType type;
    bool optional = false;
};

using EventCheck = bool (*)(const ScenarioEvent& event, std::string& error);

// Rows in kEvents fill these fields by position, so a new field belongs at the end with a default.
struct EventSyntax
{
    const char* name;
    ScenarioEventKind kind;
    std::vector<ArgSyntax> args;
    // Runs after all arguments are read, for rules that a single type cannot express; null means
    // there are none.
    EventCheck check = nullptr;
    /// `tap`: the begin is followed by an end at the same place.
    bool alsoEnds = false;
    /// `service`: words past the listed arguments are texts too.
    bool takesRest = false;
};

struct OrientationName
{
    const char* name;
    int orientation;
};

// The digits are listed as names too, so one exact comparison covers both spellings. `+1` or `01`
// therefore does not match.
constexpr OrientationName kOrientations[] = {
    {"portrait", 1},       {"portrait-upside-down", 2}, {"landscape-left", 3},
    {"landscape-right", 4}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
};

// The pointer needs no null test because the Element argument was looked up while reading, and an
// unknown name ended the parse there. Both limits are inclusive, and they come from the element
// itself: one with a negative low is reported as -1..1, the others as 0..1.
bool CheckPadValue(const ScenarioEvent& event, std::string& error)
{
    const HostGameController::ControllerElementName* element =
        HostGameController::FindControllerElementName(event.texts[0]);
    double value = event.numbers[0];
    if (value >= element->low && value <= element->high)
        return true;
    std::ostringstream text;
    text << "value " << value << " for " << element->name << " is outside " << (element->low < 0.0f ? "-1..1" : "0..1");
    error = text.str();
    return false;
}

bool CheckMouseButton(const ScenarioEvent& event, std::string& error)
{
    if (event.integers[0] >= 0 && event.integers[0] <= 6)
        return true;
    error = "mouse button " + std::to_string(event.integers[0]) + " is outside 0..6";
    return false;
}

// NAME goes to texts, so W, H and SCALE are numbers 0, 1 and 2; kNames must keep that order for
// the message to name the right one. Zero is refused along with negatives.
bool CheckScreenSize(const ScenarioEvent& event, std::string& error)
{
    static const char* const kNames[] = {"W", "H", "SCALE"};
    for (size_t i = 0; i < 3; ++i)
    {
        if (!(event.numbers[i] > 0.0))
        {
            error = std::string(kNames[i]) + " of screen-connect must be above 0";
            return false;
        }
    }
    return true;
}

// Arguments that several rows share, kept in one place so that their names and types agree in the
// messages of each event.
constexpr ArgSyntax kFinger{"FINGER", ArgType::Integer};
constexpr ArgSyntax kX{"X", ArgType::Number};
constexpr ArgSyntax kY{"Y", ArgType::Number};
constexpr ArgSyntax kZ{"Z", ArgType::Number};
constexpr ArgSyntax kSlot{"SLOT", ArgType::Integer};
constexpr ArgSyntax kButton{"BUTTON", ArgType::Integer};

// Each kind's first entry names it; shorthands (tap) come after.
const EventSyntax kEvents[] = {
    {"activate", ScenarioEventKind::Activate, {}},
    {"resign", ScenarioEventKind::Resign, {}},
    {"background", ScenarioEventKind::Background, {}},
    {"foreground", ScenarioEventKind::Foreground, {}},
    {"memory-warning", ScenarioEventKind::MemoryWarning, {}},
    {"terminate", ScenarioEventKind::Terminate, {}},
    {"open-url", ScenarioEventKind::OpenURL, {{"URL", ArgType::Name}, {"SOURCE", ArgType::Text, true}}},
    {"quit", ScenarioEventKind::Quit, {}},
    {"touch-begin", ScenarioEventKind::TouchBegin, {kFinger, kX, kY}},
    {"touch-move", ScenarioEventKind::TouchMove, {kFinger, kX, kY}},
    {"touch-end", ScenarioEventKind::TouchEnd, {kFinger, kX, kY}},
    {"touch-cancel", ScenarioEventKind::TouchCancel, {kFinger}},
    {"tap", ScenarioEventKind::TouchBegin, {kFinger, kX, kY}, nullptr, true},
    {"mouse-move", ScenarioEventKind::MouseMove, {kX, kY}},
    {"mouse-down", ScenarioEventKind::MouseDown, {kButton, kX, kY}, &CheckMouseButton},
    {"mouse-up", ScenarioEventKind::MouseUp, {kButton, kX, kY}, &CheckMouseButton},
    {"wheel", ScenarioEventKind::Wheel, {{"STEPS", ArgType::Number}}},
    {"rotate", ScenarioEventKind::Rotate, {{"ORIENTATION", ArgType::Orientation}}},
    {"key-down", ScenarioEventKind::KeyDown, {{"NAME", ArgType::Name}}},
    {"key-up", ScenarioEventKind::KeyUp, {{"NAME", ArgType::Name}}},
    {"text", ScenarioEventKind::Text, {{"TEXT", ArgType::Text}}},
    {"backspace", ScenarioEventKind::Backspace, {}},
    {"return", ScenarioEventKind::Return, {}},
    {"accel", ScenarioEventKind::Accel, {kX, kY, kZ}},
    {"gyro", ScenarioEventKind::Gyro, {kX, kY, kZ}},
    {"motion",
     ScenarioEventKind::Motion,
     {{"QX", ArgType::Number},
      {"QY", ArgType::Number},
      {"QZ", ArgType::Number},
      {"QW", ArgType::Number},
      {"GX", ArgType::Number},
      {"GY", ArgType::Number},
      {"GZ", ArgType::Number},
      {"UX", ArgType::Number},
      {"UY", ArgType::Number},
      {"UZ", ArgType::Number}}},
    {"sensors", ScenarioEventKind::Sensors, {{"ACCEL_ON", ArgType::Switch}, {"GYRO_ON", ArgType::Switch}}},
    {"location",
     ScenarioEventKind::Location,
     {{"LAT", ArgType::Number},
      {"LON", ArgType::Number},
      {"ALT", ArgType::Number},
      {"HACC", ArgType::Number},
      {"VACC", ArgType::Number}}},
    {"heading",
     ScenarioEventKind::Heading,
     {{"MAG", ArgType::Number},
      {"TRUE", ArgType::Number},
      {"ACC", ArgType::Number},
      {"RX", ArgType::Number},
      {"RY", ArgType::Number},
      {"RZ", ArgType::Number}}},
    {"location-fail", ScenarioEventKind::LocationFail, {{"CODE", ArgType::Integer}}},
    {"location-services", ScenarioEventKind::LocationServices, {{"on|off", ArgType::Switch}}},
    {"pad-connect",
     ScenarioEventKind::PadConnect,
     {kSlot, {"NAME", ArgType::Name}, {"extended", ArgType::Flag, true}}},
    {"pad-disconnect", ScenarioEventKind::PadDisconnect, {kSlot}},
    {"pad", ScenarioEventKind::Pad, {{"ELEMENT", ArgType::Element}, kSlot, {"VALUE", ArgType::Number}}, &CheckPadValue},
    {"screen-connect",
     ScenarioEventKind::ScreenConnect,
     {{"NAME", ArgType::Name}, {"W", ArgType::Number}, {"H", ArgType::Number}, {"SCALE", ArgType::Number}},
     &CheckScreenSize},
    {"screen-disconnect", ScenarioEventKind::ScreenDisconnect, {{"NAME", ArgType::Name}}},
    {"service",
     ScenarioEventKind::Service,
     {{"SERVICE", ArgType::Name}, {"VERB", ArgType::Name}},
     nullptr,
     false,
     true},
    {"screenshot", ScenarioEventKind::Screenshot, {{"FILE", ArgType::Name}}},
};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid after the call; null means the name is unknown.
const EventSyntax* FindEvent(std::string_view name)
{
    for (const EventSyntax& syntax : kEvents)
    {
        if (name == syntax.name)
            return &syntax;
    }
    return nullptr;
}

// Optional arguments are bracketed: `open-url wants URL [SOURCE]`, or `service wants SERVICE VERB
// [ARGUMENTS...]`.
std::string Usage(const EventSyntax& syntax)
{
    if (syntax.args.empty())
        return std::string(syntax.name) + " wants no arguments";
    std::string usage = std::string(syntax.name) + " wants";
    for (const ArgSyntax& arg : syntax.args)
        usage += arg.optional ? std::string(" [") + arg.name + "]" : std::string(" ") + arg.name;
    if (syntax.takesRest)
        usage += " [ARGUMENTS...]";
    return usage;
}

// std::from_chars takes no '+'; a scenario may write one.
std::string_view WithoutPlus(std::string_view word)
{
    // Only a plus before something other than a sign is dropped: "+5" becomes "5", while "+-5",
    // "++5" and a lone "+" stay as they are and from_chars refuses them. The size test comes first
    // so that word[1] exists.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    return word;
}

// Parsing into an int32 makes from_chars report a value out of range, so 3000000000 is refused and
// the dispatcher's later casts to int lose nothing on the usual 32-bit int. The test on `end`
// refuses trailing characters, as in "12x" or "1.5". `value` is left alone on failure.
bool ReadInteger(std::string_view word, int64_t& value)
{
    word = WithoutPlus(word);
    int32_t parsed = 0;
    auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (word.empty() || status != std::errc() || end != word.data() + word.size())
        return false;
    value = parsed;
    return true;
}

// from_chars also accepts "inf" and "nan", which the finite test turns away. 1e39 fits a double
// but lies above FLT_MAX, about 3.4e38, and is refused as well.
bool ReadNumber(std::string_view word, double& value)
{
    word = WithoutPlus(word);
    double parsed = 0.0;
    auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (word.empty() || status != std::errc() || end != word.data() + word.size())
        return false;
    // The stand-ins take floats; anything beyond them would turn infinite.
    if (!std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
        return false;
    value = parsed;
    return true;
}

// Appends at most one value to one of the event's lists, or sets `error` and returns false.
// Arguments read earlier stay in the event on failure, so the caller must drop it and not go on
// with it.
bool ReadArgument(const EventSyntax& syntax, const ArgSyntax& arg, const std::string& word, ScenarioEvent& event,
                  std::string& error)
{
    const std::string where = std::string(" for ") + arg.name + " of " + syntax.name;
    switch (arg.type)
    {
        case ArgType::Integer:
        {
            int64_t value = 0;
            if (!ReadInteger(word, value))
            {
                error = "bad integer '" + word + "'" + where;
                return false;
            }
            event.integers.push_back(value);
            return true;
        }
        case ArgType::Number:
        {
            double value = 0.0;
            if (!ReadNumber(word, value))
            {
                error = "bad number '" + word + "'" + where;
                return false;
            }
            event.numbers.push_back(value);
            return true;
        }
        case ArgType::Name:
            if (word.empty())
            {
                error = std::string("empty ") + arg.name + " of " + syntax.name;
                return false;
            }
            event.texts.push_back(word);
            return true;
        case ArgType::Text:
            event.texts.push_back(word);
            return true;
        case ArgType::Orientation:
            for (const OrientationName& entry : kOrientations)
            {
                if (word == entry.name)
                {
                    event.integers.push_back(entry.orientation);
                    return true;
                }
            }
            error = "unknown orientation '" + word +
                    "' (portrait, portrait-upside-down, landscape-left, landscape-right or 1..4)";
            return false;
        // Both spellings are stored as 1 or 0, so readers only have to compare with 0.
        case ArgType::Switch:
            if (word == "on" || word == "1")
                event.integers.push_back(1);
            else if (word == "off" || word == "0")
                event.integers.push_back(0);
            else
            {
                error = "'" + word + "'" + where + " is neither on nor off";
                return false;
            }
            return true;
        case ArgType::Element:
            // Only the name is stored; CheckPadValue looks the element up again for its range.
            if (HostGameController::FindControllerElementName(word) == nullptr)
            {
                error = "unknown controller element '" + word + "'";
                return false;
            }
            event.texts.push_back(word);
            return true;
        // A given flag must be spelled exactly like its argument: `pad-connect 0 Pad extended`
        // stores 1, and any other third word is an error.
        case ArgType::Flag:
            if (word != arg.name)
            {
                error = "unknown option '" + word + "' of " + syntax.name + " (only '" + arg.name + "')";
                return false;
            }
            event.integers.push_back(1);
            return true;
    }
    // Each case above returns, so only a value outside the enumeration gets here, and `error` is
    // then left unset.
    return false;
}

// What an absent optional argument stands for.
void AddAbsent(const ArgSyntax& arg, ScenarioEvent& event)
{
    // Keeps the lists at the length their readers index. Only Text and Flag arguments are optional
    // in the table; an optional number or integer would need a branch of its own here, or its list
    // would come up one short.
    if (arg.type == ArgType::Flag)
        event.integers.push_back(0);
    else
        event.texts.emplace_back();
}
} // namespace

// The first row with the kind wins, so TouchBegin is reported as "touch-begin" and not "tap". A
// kind without a row gives "?".
const char* GetScenarioEventName(ScenarioEventKind kind)
{
    for (const EventSyntax& syntax : kEvents)
    {
        if (syntax.kind == kind)
            return syntax.name;
    }
    return "?";
}

// words[0] is the event name and the rest are its arguments. Events are appended to `out` only
// once everything has passed, so a failure leaves `out` as it was and sets `error`.
bool ParseScenarioEvent(std::span<const std::string> words, uint64_t refresh, int line,
                        std::vector<ScenarioEvent>& out, std::string& error)
{
    if (words.empty())
    {
        error = "an event name must follow the refresh";
        return false;
    }
    const EventSyntax* syntax = FindEvent(words[0]);
    if (syntax == nullptr)
    {
        error = "unknown event '" + words[0] + "'";
        return false;
    }
    size_t required = 0;
    for (const ArgSyntax& arg : syntax->args)
        required += arg.optional ? 0 : 1;
    const size_t given = words.size() - 1;
    // `open-url` takes one or two arguments. `service` takes two or more, since takesRest lifts
    // the upper limit.
    if (given < required || (given > syntax->args.size() && !syntax->takesRest))
    {
        error = Usage(*syntax);
        return false;
    }

    ScenarioEvent event;
    event.refresh = refresh;
    event.kind = syntax->kind;
    event.line = line;
    size_t index = 0;
    for (const ArgSyntax& arg : syntax->args)
    {
        if (index < given)
        {
            if (!ReadArgument(*syntax, arg, words[1 + index], event, error))
                return false;
        }
        else
        {
            AddAbsent(arg, event);
        }
        ++index;
    }
    // Words remain here only for a takesRest row, as the count check has refused them for the
    // others. They are kept as texts unparsed: `service ads show 3` gives {"ads", "show", "3"}.
    for (; index < given; ++index)
        event.texts.push_back(words[1 + index]);
    // Must follow the loops above: the checks index the lists without testing their sizes.
    if (syntax->check != nullptr && !syntax->check(event, error))
        return false;

    // Copied and not moved, because `tap` uses the same event again below.
    out.push_back(event);
    if (syntax->alsoEnds)
    {
        // `tap 1 100 200` thus yields a begin and an end with the same finger, point, refresh and
        // line, the begin first.
        event.kind = ScenarioEventKind::TouchEnd;
        out.push_back(std::move(event));
    }
    return true;
}
} // namespace HostScenario
