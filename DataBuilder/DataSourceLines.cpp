/*
 * Walks JSON text once, character by character, and records the line each value starts on under
 * its JSON pointer. Lookups then walk up from a pointer to the nearest recorded ancestor. Map and
 * FieldPointer build tokens through the same escaping, so a pointer made from a field path matches
 * the recorded keys exactly. Map has to run before LineOf can return anything but 0.
 */
#include "DataBuilder/DataSourceLines.h"

#include <vector>

namespace
{
/// A JSON pointer reference token: "~" and "/" escaped.
std::string PointerToken(const std::string& name)
{
    std::string token;
    for (char c : name)
    {
        // Escaping one character at a time keeps an inserted "~" from being escaped again: "a/b~c"
        // becomes "a~1b~0c".
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

// The scan keeps, per open container, the pointer of the container, the key
// or index the next value takes, and for objects whether a key is awaited.
struct OpenContainer
{
    std::string pointer;
    bool isObject;
    size_t nextIndex = 0;
    std::string key;
};
} // namespace

void DataSourceLines::Map(const std::string& text)
{
    m_Lines.clear();
    std::vector<OpenContainer> open;
    int line = 1;
    // True only where the next string in an object is a key; it tells keys from string values,
    // which look the same to the scan.
    bool expectKey = false;

    // The pointer of a value that starts here, in the innermost container.
    auto valuePointer = [&open]() -> std::string {
        if (open.empty())
            return std::string();
        OpenContainer& container = open.back();
        if (container.isObject)
            return container.pointer + "/" + PointerToken(container.key);
        // Taking an element's pointer also advances the index, so this must run exactly once per
        // value.
        return container.pointer + "/" + std::to_string(container.nextIndex++);
    };
    auto note = [this, &line](const std::string& pointer) { m_Lines.emplace(pointer, line); };

    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
        {
            // Valid JSON has no raw newline inside a string, and the literal skip below stops
            // before one, so counting here misses none.
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ':')
            continue;
        if (c == '}' || c == ']')
        {
            if (!open.empty())
                open.pop_back();
            // The closed container was itself a value, so an enclosing object now awaits its next
            // key.
            expectKey = !open.empty() && open.back().isObject;
            continue;
        }
        if (c == '"')
        {
            std::string value;
            for (++i; i < text.size() && text[i] != '"'; ++i)
            {
                if (text[i] == '\\' && i + 1 < text.size())
                {
                    // Keys with escapes other than \" and \\ are matched as written.
                    const char escaped = text[++i];
                    value += escaped == '"' || escaped == '\\' || escaped == '/' ? escaped : '?';
                    continue;
                }
                value += text[i];
            }
            if (expectKey)
            {
                open.back().key = value;
                expectKey = false;
            }
            else
            {
                note(valuePointer());
                if (!open.empty() && open.back().isObject)
                    expectKey = true;
            }
            continue;
        }
        const std::string pointer = valuePointer();
        note(pointer);
        if (c == '{' || c == '[')
        {
            // The container's own line is noted before it is pushed. For {"a":[1,2]} the pointers
            // come out as "", "/a", "/a/0" and "/a/1".
            open.push_back(OpenContainer{pointer, c == '{', 0, std::string()});
            expectKey = c == '{';
            continue;
        }
        // A number or a literal: skip to its end.
        while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' && text[i + 1] != ']' &&
               text[i + 1] != ' ' && text[i + 1] != '\n' && text[i + 1] != '\t' && text[i + 1] != '\r')
            ++i;
        if (!open.empty() && open.back().isObject)
            expectKey = true;
    }
}

int DataSourceLines::LineOf(const std::string& pointer) const
{
    std::string at = pointer;
    while (true)
    {
        const std::map<std::string, int>::const_iterator found = m_Lines.find(at);
        if (found != m_Lines.end())
            return found->second;
        if (at.empty())
            return 0;
        // Drops the last token, so "/objects/3/fields" is tried next as "/objects/3", down to the
        // root's empty pointer. A pointer that isn't empty must contain a "/", or erase throws.
        at.erase(at.rfind('/'));
    }
}

std::string DataSourceLines::FieldPointer(const std::string& objectPointer, const std::string& fieldPath)
{
    std::string pointer = objectPointer;
    std::string name;
    auto flush = [&]() {
        // Adjacent separators leave an empty name, which adds no token: in "m_Axes[2].gravity" the
        // "." straight after "]" adds nothing.
        if (!name.empty())
            pointer += "/" + PointerToken(name);
        name.clear();
    };
    for (char c : fieldPath)
    {
        if (c == '.' || c == '[' || c == ']')
            flush();
        else
            name += c;
    }
    flush();
    return pointer;
}
