// The runtime shader as tintora-dump prints it: chosen subshaders, passes
// with their light modes, resolved state, stages and kept variants. Tag names
// print as first registered: the runtime registers "LIGHTMODE" itself.

#include "Runtime/shaders/runtime/RuntimeShaderDump.h"
#include "Runtime/shaders/runtime/tests/RuntimeShaderFixture.h"

using namespace Tintora;
using ShaderTests::RuntimeShaderTest;

// Compares the whole dump as one text, so a missing line, a changed number or an extra space fails
// the row.
TEST_F(RuntimeShaderTest, TheDumpShowsWhatTheBuildKept)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* dump;
    };
    // In the first row "Transparent+1" becomes 3000 + 1 = 3001, and [_Src] resolves to its default
    // 5, giving "blend 5 10". The pass name "p" is printed in upper case, and the subshader's
    // Queue tag shows up on the pass too. The second row sets no queue and gets 2000. The third
    // names a shader that cannot be found, so its only subshader is dropped and nothing is left to
    // build.
    const Case cases[] = {
        {"resolved state against the defaults",
         R"(Shader "d" { Properties { _Src ("Src", Float) = 5 }
            SubShader { Tags { "Queue"="Transparent+1" } Pass { Name "p" Blend [_Src] OneMinusSrcAlpha ZWrite Off
            SetTexture [_MainTex] { combine texture } } } })",
         "runtime queue 3001 default 0 paths 0 -1 0 -1\n"
         "subshader 0 lod 0 paths 5 tags Queue=Transparent+1\n"
         "  pass name \"P\" lightmode ALWAYS tags Queue=Transparent+1\n"
         "    blend 5 10, 5 10 op 0 0 mask 15 alphatest 0\n"
         "    zwrite 0 ztest 4 cull 2 offset 0 0 stencil off\n"
         "    settexture [_MainTex] 01010000 01010000\n"},
        {"variants kept per slot with their keywords",
         R"(Shader "v" { SubShader { Pass { Tags { "LightMode"="ShadowCaster" }
            Program "vp" { SubProgram "gles " { Keywords { "RIM_ON" } "!!GLES
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
" } SubProgram "gles " { Keywords { "RIM_OFF" } "!!GLES
#ifdef VERTEX
void main() { gl_Position = vec4(1.0); }
#endif
" } } } } })",
         "runtime queue 2000 default 0 paths -1 -1 -1 -1\n"
         "subshader 0 lod 0 paths 0 caster 0\n"
         "  pass lightmode SHADOWCASTER tags LIGHTMODE=ShadowCaster\n"
         "    blend 1 0, 1 0 op 0 0 mask 15 alphatest 0\n"
         "    zwrite 1 ztest 4 cull 2 offset 0 0 stencil off\n"
         "    program vp: 2 variants\n"
         "      RIM_ON\n"
         "      RIM_OFF\n"},
        {"nothing built", R"(Shader "n" { SubShader { UsePass "Gone/P" } })",
         "no runtime shader\nwarning: No subshaders can run on this graphics card\n"},
    };
    for (const Case& c : cases)
    {
        RuntimeShader* shader = Build(c.text);
        // The shader may be null, as in the last row; the dump then says so and prints the warning
        // from the library's errors.
        EXPECT_EQ(DumpRuntimeShader(shader, library->errors), c.dump) << c.name;
    }
}
