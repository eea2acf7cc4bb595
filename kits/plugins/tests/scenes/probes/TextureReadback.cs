using VeltoEngine;

/// On the camera: draws a texture the probe names over the screen's
/// bottom-left corner after the camera renders, reads the pixels back and
/// logs them as "reelcast-probe readback" lines: the mean colour of the
/// whole picture, and the colours at eight evenly spread columns of row
/// `sampleRow`. The frame it draws on is one the recording does not take.
public class TextureReadback : MonoBehaviour
{
    const string kOpaqueShader = @"Shader ""ReelcastProbe/Opaque"" {
Properties {
    _MainTex (""Texture"", 2D) = ""white"" {}
}
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off
        Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
Bind ""texcoord"" TexCoord0
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_MainTex] 2D 0
""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying mediump vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 v_uv;
void main ()
{
  gl_FragData[0] = texture2D(_MainTex, v_uv);
}
#endif
""
}
SubProgram ""gles3 "" {
Bind ""vertex"" Vertex
Bind ""texcoord"" TexCoord0
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_MainTex] 2D 0
""!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out mediump vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture(_MainTex, v_uv);
}
#endif
""
}
        }
        Program ""fp"" {
SubProgram ""gles "" {
""!!GLES""
}
SubProgram ""gles3 "" {
""!!GLES3""
}
        }
    }
}
Fallback Off
}";

    public static Texture target;
    public static string label;
    public static int sampleRow;
    Material m_Material;

    void OnPostRender()
    {
        if (target == null)
            return;
        if (m_Material == null)
            m_Material = new Material(kOpaqueShader);
        int width = target.width;
        int height = target.height;
        GL.PushMatrix();
        GL.LoadPixelMatrix(0, Screen.width, Screen.height, 0);
        Graphics.DrawTexture(new Rect(0, Screen.height - height, width, height), target, m_Material);
        GL.PopMatrix();
        Texture2D readBack = new Texture2D(width, height, TextureFormat.RGB24, false);
        readBack.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
        Color32[] pixels = readBack.GetPixels32();
        long r = 0, g = 0, b = 0;
        foreach (Color32 pixel in pixels)
        {
            r += pixel.r;
            g += pixel.g;
            b += pixel.b;
        }
        string line = "readback " + label + " mean " + r / pixels.Length + "," + g / pixels.Length + "," +
                      b / pixels.Length + " row";
        for (int column = 0; column < 8; ++column)
        {
            Color32 pixel = pixels[sampleRow * width + (2 * column + 1) * width / 16];
            line += " " + pixel.r + "," + pixel.g + "," + pixel.b;
        }
        Debug.Log("reelcast-probe " + line);
        Destroy(readBack);
        target = null;
    }
}
