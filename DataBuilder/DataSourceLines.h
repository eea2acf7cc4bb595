#pragma once
// Where each value of a source file stands, so that the builder's messages
// can say "mainData.json:107:" like a compiler's. The JSON reader keeps no
// positions, so a second pass over the text (already read once, so known to
// be valid) notes the line every value starts on, by its JSON pointer
// ("/objects/3/fields/m_Children/1").

#include <map>
#include <string>

class DataSourceLines
{
public:
    /// Notes the lines of text, valid JSON; forgets what it knew before.
    void Map(const std::string& text);
    /// The line (from 1) of the value at pointer, else of its nearest
    /// enclosing value that has one; 0 when there is none.
    int LineOf(const std::string& pointer) const;

    /// "/objects/3/fields" + the field path "m_Axes[2].gravity" as a pointer:
    /// "/objects/3/fields/m_Axes/2/gravity".
    static std::string FieldPointer(const std::string& objectPointer, const std::string& fieldPath);

private:
    std::map<std::string, int> m_Lines;
};
