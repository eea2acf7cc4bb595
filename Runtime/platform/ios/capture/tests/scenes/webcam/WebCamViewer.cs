using System.Globalization;
using System.Text;
using VeltoEngine;

namespace WebCamScene
{
    /// Two cameras of the default device at the scripting defaults (192 x
    /// 144): one readable, one non-readable. After the camera renders, each
    /// is drawn one texel to one pixel (the readable one at the left, the
    /// other beside it) with an opaque copy shader, the two blocks are read
    /// back from the screen, and every second pixel of every second row is
    /// printed as RRGGBB, bottom row first; so is GetPixels32 of the readable
    /// one. Each frame prints the textures' state. At frame 20 the level is
    /// loaded again: the textures it left behind must be paused and stay
    /// without updates. Lines read
    /// "webcam FRAME WHAT VALUE" for webcam_check.py.
    public class WebCamViewer : MonoBehaviour
    {
        const string OpaqueShader = @"Shader ""WebCamScene/Opaque"" {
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
        const int Width = 192;
        const int Height = 144;
        const int Gap = 8;

        static WebCamTexture s_Readable;
        static WebCamTexture s_NonReadable;
        static bool s_Reloaded;
        Material material;

        static void Print(string what, string value)
        {
            Debug.Log("webcam " + Time.frameCount + " " + what + " " + value);
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Hex(Color32 c)
        {
            return c.r.ToString("x2") + c.g.ToString("x2") + c.b.ToString("x2");
        }

        static string Sampled(Color32[] pixels, int width, int height)
        {
            StringBuilder text = new StringBuilder();
            for (int y = 0; y < height; y += 2)
                for (int x = 0; x < width; x += 2)
                    text.Append(Hex(pixels[y * width + x]));
            return text.ToString();
        }

        void Start()
        {
            material = new Material(OpaqueShader);
            if (s_Reloaded)
            {
                Print("afterLoad", s_Readable.isPlaying + "," + s_NonReadable.isPlaying);
                return;
            }
            Print("devices", WebCamTexture.devices.Length + "," + WebCamTexture.devices[0].name);
            s_Readable = new WebCamTexture();
            s_NonReadable = new WebCamTexture();
            s_NonReadable.MarkNonReadable();
            s_Readable.Play();
            s_NonReadable.Play();
            Print("play", s_Readable.deviceName + "," + s_Readable.isReadable + "," + s_NonReadable.isReadable + "," +
                  R(Time.realtimeSinceStartup));
        }

        void Update()
        {
            if (s_Readable == null)
                return;
            if (s_Reloaded)
            {
                // Paused: no camera frame reaches them any more.
                if (Time.frameCount == 23)
                    Print("paused", s_Readable.didUpdateThisFrame + "," + s_NonReadable.didUpdateThisFrame);
                return;
            }
            Print("state", R(Time.realtimeSinceStartup) + "," + s_Readable.width + "x" + s_Readable.height + "," + s_Readable.didUpdateThisFrame + "," +
                  s_NonReadable.width + "x" + s_NonReadable.height + "," + s_NonReadable.didUpdateThisFrame + "," +
                  s_Readable.videoVerticallyMirrored + "," + s_NonReadable.videoVerticallyMirrored);
            if (Time.frameCount == 20)
            {
                s_Reloaded = true;
                Application.LoadLevel(0);
            }
        }

        void OnPostRender()
        {
            if (s_Reloaded || s_Readable == null || Time.frameCount > 12)
                return;
            GL.PushMatrix();
            // Top-down pixels, as the texture draws take their rectangles: the
            // blocks sit on the screen's bottom edge.
            GL.LoadPixelMatrix(0, Screen.width, Screen.height, 0);
            float top = Screen.height - Height;
            Graphics.DrawTexture(new Rect(0, top, Width, Height), s_Readable, material);
            Graphics.DrawTexture(new Rect(Width + Gap, top, Width, Height), s_NonReadable, material);
            GL.PopMatrix();
            Texture2D readBack = new Texture2D(2 * Width + Gap, Height, TextureFormat.RGB24, false);
            readBack.ReadPixels(new Rect(0, 0, 2 * Width + Gap, Height), 0, 0, false);
            Color32[] screen = readBack.GetPixels32();
            Color32[] left = new Color32[Width * Height];
            Color32[] right = new Color32[Width * Height];
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                {
                    left[y * Width + x] = screen[y * (2 * Width + Gap) + x];
                    right[y * Width + x] = screen[y * (2 * Width + Gap) + Width + Gap + x];
                }
            Print("readable", Sampled(left, Width, Height));
            Print("nonReadable", Sampled(right, Width, Height));
            if (s_Readable.width == Width)
                Print("pixels32", Sampled(s_Readable.GetPixels32(), Width, Height));
            Object.Destroy(readBack);
        }
    }
}
