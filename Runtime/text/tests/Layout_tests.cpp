// The text layout against its rules worked out in Python (oracles/
// text_layout.py over the reference program's advances and metrics): one
// table of cases (oracles/layout_cases.json) of breaks, alignments,
// anchors, tabs, line spacing, markup, pixel-correct rounding and size and
// style overrides; cursor positions and bounds must agree.

#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/tests/TextTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
std::string Shell(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    status = pclose(pipe);
    return output;
}
} // namespace

TEST(TextLayout, CursorPositionsAndBoundsFollowTheRulesWorkedOutInPython)
{
    std::ifstream file(VELTO_LAYOUT_CASES);
    const nlohmann::json cases = nlohmann::json::parse(file);
    const std::string fontFile = cases["font"].get<std::string>();
    Font* font = MakeDynamicFont(fontFile.c_str(), cases["fontSize"].get<int>());
    nlohmann::json results = nlohmann::json::object();
    for (const nlohmann::json& c : cases["cases"])
    {
        const UTF16String text(c["text"].get<std::string>());
        TextMeshGenerator& entry = TextMeshGenerator::Get(
            text, font, c.value("anchor", 0), c.value("alignment", 0), c.value("wrap", 0.0f), c.value("tab", 4.0f),
            c.value("lineSpacing", 1.0f), c.value("rich", false), c.value("pixelCorrect", false),
            ColorRGBA32(255, 255, 255, 255), c.value("fontSize", 0), c.value("fontStyle", 0));
        nlohmann::json cursor = nlohmann::json::array();
        for (const Vector2f& p : entry.GetCursorPositions())
            cursor.push_back({p.x, p.y});
        const Rectf& r = entry.GetRect();
        results[c["name"].get<std::string>()] = {{"cursor", cursor}, {"rect", {r.x, r.y, r.width, r.height}}};
    }
    const std::string path = ::testing::TempDir() + "layout-results.json";
    std::ofstream(path) << results.dump();
    int status = 0;
    const std::string output = Shell(std::string(VELTO_PYTHON) + " " + VELTO_LAYOUT_ORACLE + " " +
                                         VELTO_GLYPH_REFERENCE + " /usr/share/fonts " + VELTO_LAYOUT_CASES + " " +
                                         path + " 2>&1",
                                     status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("layout: 32 cases, 0 differences"), std::string::npos) << output;
    // The results stay for a look only when they differ.
    if (!::testing::Test::HasFailure())
        std::remove(path.c_str());
    TextMeshGenerator::FlushAll();
    DestroyFont(font);
}
