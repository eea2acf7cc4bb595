#pragma once
// The built-in sources under Assets/ that the drawing tests read, and an
// inverting copy shader made from the copy shader's source. Needs
// VELTO_ASSETS_DIR.

#include <fstream>
#include <sstream>
#include <string>

namespace cameradevicetest
{
inline std::string ReadAsset(const char* relative)
{
    std::ifstream in(std::string(VELTO_ASSETS_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A copy of BlitCopy that writes 1 - colour (alpha kept).
inline std::string InvertShaderText()
{
    std::string text = ReadAsset("Shaders/Internal-BlitCopy.shader");
    const std::string es2 = "gl_FragData[0] = texture2D(_MainTex, v_uv);";
    const std::string es3 = "_glesFragColor = texture(_MainTex, v_uv);";
    text.replace(text.find(es2), es2.size(),
                 "lowp vec4 c = texture2D(_MainTex, v_uv); gl_FragData[0] = vec4(1.0 - c.rgb, c.a);");
    text.replace(text.find(es3), es3.size(),
                 "mediump vec4 c = texture(_MainTex, v_uv); _glesFragColor = vec4(1.0 - c.rgb, c.a);");
    text.replace(text.find("Hidden/BlitCopy"), 15, "Tests/Invert");
    return text;
}
} // namespace cameradevicetest
