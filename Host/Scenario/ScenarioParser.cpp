/*
 * Turns scenario text into a list of events ordered by refresh, or refuses it with an error that
 * names the source and the line. ParseScenario splits off one line at a time, hands its words to a
 * LineReader that appends to one shared event vector, sorts that vector, and replays it through a
 * ConsistencyCheck. The caller's scenario is written only after both passes succeed, so a refused
 * text leaves it untouched. LoadScenario puts a file read in front of this and uses the path as
 * the source name.
 */
#include "Host/Scenario/Scenario.h"

#include "Host/Scenario/ScenarioEventSyntax.h"
#include "Host/Scenario/ScenarioTokenizer.h"
#include "Runtime/core/utilities/FileUtilities.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace HostScenario
{
namespace
{
// Bounds on what `every` lines expand to, so a typo cannot exhaust memory.
constexpr uint64_t kMaxRepeats = 100000;
// Bounds the whole scenario, while kMaxRepeats bounds one `every` line. It is checked after each
// line has been appended, so the vector may briefly exceed it by one line's expansion.
constexpr size_t kMaxEvents = 1000000;

// The whole word must be decimal digits. std::from_chars takes no sign, leading space or 0x prefix
// for an unsigned value and reports overflow, and the end check refuses leftovers: "12x" stops at
// the x and fails.
bool ReadRefresh(const std::string& word, uint64_t& refresh)
{
    auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), refresh);
    return !word.empty() && status == std::errc() && end == word.data() + word.size();
}

// Holds the state that spans lines: where events go and which refresh the last line started at.
// One reader must therefore serve a whole text, with its lines in file order.
class LineReader
{
public:
    explicit LineReader(std::vector<ScenarioEvent>& events) : m_Events(events) {}

    // `words` must not be empty, as words[0] is read at once; the caller skips blank lines.
    bool Read(const std::vector<std::string>& words, int line, std::string& error)
    {
        uint64_t first = 0;
        bool ok = words[0] == "every" ? ReadRepeated(words, line, first, error) : ReadSingle(words, line, first, error);
        if (!ok)
            return false;
        if (m_Events.size() > kMaxEvents)
        {
            error = "the scenario grows beyond " + std::to_string(kMaxEvents) + " events";
            return false;
        }
        // For an `every` line this is A, not B, so later lines may fall inside the repeats: after
        // `every 10 from 0 to 25 ...` a line at refresh 10 is accepted.
        m_PreviousRefresh = first;
        return true;
    }

private:
    bool CheckOrder(uint64_t refresh, std::string& error) const
    {
        if (refresh >= m_PreviousRefresh)
            return true;
        error = "refresh " + std::to_string(refresh) + " is before the previous line's " +
                std::to_string(m_PreviousRefresh);
        return false;
    }

    bool ReadSingle(const std::vector<std::string>& words, int line, uint64_t& refresh, std::string& error)
    {
        if (!ReadRefresh(words[0], refresh))
        {
            error = "bad refresh '" + words[0] + "': a line starts with a refresh number or 'every'";
            return false;
        }
        if (!CheckOrder(refresh, error))
            return false;
        return ParseScenarioEvent(std::span(words).subspan(1), refresh, line, m_Events, error);
    }

    // every N from A to B EVENT ARGS...: the event at A, A + N, ... up to B.
    bool ReadRepeated(const std::vector<std::string>& words, int line, uint64_t& first, std::string& error)
    {
        static const char* const kUsage = "every wants N from A to B EVENT ...";
        uint64_t step = 0;
        uint64_t last = 0;
        // Seven words are the least that reach words[6], the event name: every, N, from, A, to, B,
        // EVENT.
        if (words.size() < 7 || words[2] != "from" || words[4] != "to")
        {
            error = kUsage;
            return false;
        }
        if (!ReadRefresh(words[1], step) || !ReadRefresh(words[3], first) || !ReadRefresh(words[5], last))
        {
            error = std::string("bad refresh number: ") + kUsage;
            return false;
        }
        if (step == 0)
        {
            error = "every 0 repeats nothing: N must be at least 1";
            return false;
        }
        if (first > last)
        {
            error = "every runs from " + std::to_string(first) + " to " + std::to_string(last) +
                    ": A must not be after B";
            return false;
        }
        // Division needs the zero check above and the subtraction needs A <= B. The quotient is
        // one less than the number of repeats, so `every 1 from 0 to 100000` gives 100000, means
        // 100001 repeats and is refused. Comparing before adding 1 also keeps the widest range
        // from wrapping to 0.
        if ((last - first) / step >= kMaxRepeats)
        {
            error = "every repeats more than " + std::to_string(kMaxRepeats) + " times";
            return false;
        }
        if (words[6] == "every")
        {
            error = "every cannot repeat another every";
            return false;
        }
        if (!CheckOrder(first, error))
            return false;

        // The arguments are parsed once into a scratch list, so a bad event fails before anything
        // reaches m_Events, and the repeats below only need a new refresh.
        std::vector<ScenarioEvent> once;
        if (!ParseScenarioEvent(std::span(words).subspan(6), first, line, once, error))
            return false;
        // Both ends count: from 0 to 25 by 10 gives 25 / 10 + 1 = 3 repeats, at 0, 10 and 20.
        const uint64_t repeats = (last - first) / step + 1;
        for (uint64_t index = 0; index < repeats; ++index)
        {
            for (ScenarioEvent event : once)
            {
                event.refresh = first + index * step;
                m_Events.push_back(std::move(event));
            }
        }
        return true;
    }

    std::vector<ScenarioEvent>& m_Events;
    uint64_t m_PreviousRefresh = 0;
};

// What the lines mean together, in firing order: a finger moves or lifts only
// while down, a screen is disconnected only while connected.
class ConsistencyCheck
{
public:
    bool Check(const ScenarioEvent& event, std::string& error)
    {
        switch (event.kind)
        {
            case ScenarioEventKind::TouchBegin:
                // Inserting a finger that is already down changes nothing, so a second touch-begin
                // is accepted and one end still lifts it.
                m_Fingers.insert(event.integers[0]);
                return true;
            case ScenarioEventKind::TouchMove:
            case ScenarioEventKind::TouchEnd:
            case ScenarioEventKind::TouchCancel:
                if (m_Fingers.count(event.integers[0]) == 0)
                {
                    error = std::string(GetScenarioEventName(event.kind)) + " of finger " +
                            std::to_string(event.integers[0]) + " at refresh " + std::to_string(event.refresh) +
                            ", which is not down then";
                    return false;
                }
                if (event.kind != ScenarioEventKind::TouchMove)
                    m_Fingers.erase(event.integers[0]);
                return true;
            case ScenarioEventKind::ScreenConnect:
                if (!m_Screens.insert(event.texts[0]).second)
                {
                    error = "screen '" + event.texts[0] + "' is already connected";
                    return false;
                }
                return true;
            case ScenarioEventKind::ScreenDisconnect:
                if (m_Screens.erase(event.texts[0]) == 0)
                {
                    error = "screen-disconnect of '" + event.texts[0] + "', which is not connected then";
                    return false;
                }
                return true;
            default:
                return true;
        }
    }

private:
    std::set<int64_t> m_Fingers;
    std::set<std::string> m_Screens;
};

// Puts "source:line: " in front of messages that were built without a position.
std::string At(const std::string& sourceName, int line, const std::string& what)
{
    return sourceName + ":" + std::to_string(line) + ": " + what;
}
} // namespace

bool ParseScenario(std::string_view text, const std::string& sourceName, Scenario& out, std::string& error)
{
    std::vector<ScenarioEvent> events;
    LineReader reader(events);
    std::vector<std::string> words;
    std::string what;
    int line = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++line;
        std::string_view content = text.substr(start, end - start);
        start = end + 1;

        // A blank or comment-only line yields no words and skips the reader, yet it was counted
        // above, so reported line numbers match the file.
        if (!TokenizeScenarioLine(content, words, what) || (!words.empty() && !reader.Read(words, line, what)))
        {
            error = At(sourceName, line, what);
            return false;
        }
    }

    // `every` lines interleave with the lines after them.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.refresh < b.refresh; });
    // Must follow the sort, since the check tracks what is down or connected at each refresh. The
    // sort has to be stable: events of one refresh keep file order, and a tap's begin stays ahead
    // of its end.
    ConsistencyCheck consistency;
    for (const ScenarioEvent& event : events)
    {
        if (!consistency.Check(event, what))
        {
            error = At(sourceName, event.line, what);
            return false;
        }
    }

    out.sourceName = sourceName;
    out.events = std::move(events);
    return true;
}

bool LoadScenario(const std::string& path, Scenario& out, std::string& error)
{
    std::string text;
    if (!ReadFileToString(path, text))
    {
        error = path + ": the scenario file cannot be read";
        return false;
    }
    return ParseScenario(text, path, out, error);
}

bool ScenarioTakesScreenshots(const Scenario& scenario)
{
    for (const ScenarioEvent& event : scenario.events)
    {
        if (event.kind == ScenarioEventKind::Screenshot)
            return true;
    }
    return false;
}
} // namespace HostScenario
