// The demo scene's meshes: a colour under the scene's lights. Forward
// cameras light each pixel: the base pass adds the main directional light by
// N.L to the ambient of the harmonics, and each extra pixel light adds its
// pass, N.L times the attenuation ramp looked up at the squared distance
// over the squared range. Vertex-lit cameras draw the second subshader, the
// same lights per vertex. Lights count twice their colour in both, as the
// vertex-lit combiner's "double" does. Pre-pass cameras draw the normals,
// then the colour lit by the light buffer the lights were added into; the
// same lights, so both paths give one picture. GLSL ES on both devices.
Shader "Velto/Lit" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        LOD 200
        Pass {
            Tags { "LightMode"="ForwardBase" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  gl_FragData[0] = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl)), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl)), 1.0);
}
#endif
"
}
            }
            Program "fp" {
SubProgram "gles " {
"!!GLES"
}
SubProgram "gles3 " {
"!!GLES3"
}
            }
        }
        Pass {
            Tags { "LightMode"="ForwardAdd" }
            ZWrite Off
            Blend One One
            // Fogged towards black, so the fog colour is added once, by the base pass.
            Fog { Color (0, 0, 0, 0) }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
void main ()
{
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 v_world;
out mediump vec3 v_normal;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
in highp vec3 v_world;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
            }
            Program "fp" {
SubProgram "gles " {
"!!GLES"
}
SubProgram "gles3 " {
"!!GLES3"
}
            }
        }
        // Pre-pass cameras: the world normal into the normals texture, no shininess.
        Pass {
            Tags { "LightMode"="PrePassBase" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 v_normal;
void main ()
{
  gl_FragData[0] = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
}
#endif
"
}
            }
            Program "fp" {
SubProgram "gles " {
"!!GLES"
}
SubProgram "gles3 " {
"!!GLES3"
}
            }
        }
        // ... then the colour times the ambient and the light buffer (kept as 2^-light
        // unless the camera renders HDR).
        Pass {
            Tags { "LightMode"="PrePassFinal" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  light.rgb = -log2(max(light.rgb, vec3(0.0001)));
  gl_FragData[0] = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "HDR_LIGHT_PREPASS_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  gl_FragData[0] = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
out highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
in highp vec4 v_screen;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  light.rgb = -log2(max(light.rgb, vec3(0.0001)));
  _glesFragColor = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "HDR_LIGHT_PREPASS_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
out highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
in highp vec4 v_screen;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  _glesFragColor = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
            }
            Program "fp" {
SubProgram "gles " {
"!!GLES"
}
SubProgram "gles3 " {
"!!GLES3"
}
            }
        }
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        LOD 200
        Pass {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary double, texture * primary }
        }
    }
    Fallback Off
}
