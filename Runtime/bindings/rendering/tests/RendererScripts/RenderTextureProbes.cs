using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Render textures and the pool's temporaries as scripts use them.
    public static class RenderTextureProbes
    {
        static RenderTexture s_Kept;

        /// Depth bits in, depth bits out.
        public static string DepthBits()
        {
            RenderTexture rt = new RenderTexture(16, 16, 0);
            string bits = "";
            foreach (int requested in new int[] { 8, 32, -1, 0, 16, 24, 17 })
            {
                rt.depth = requested;
                bits += requested + ":" + rt.depth + " ";
            }
            return bits.Trim();
        }

        /// What the constructors and GetTemporary's shortest overload leave.
        public static string Descriptions()
        {
            RenderTexture deep = new RenderTexture(256, 128, 24);
            RenderTexture linear = new RenderTexture(64, 64, 16, RenderTextureFormat.ARGB32, RenderTextureReadWrite.Linear);
            RenderTexture srgb = new RenderTexture(64, 64, 16, RenderTextureFormat.ARGB32, RenderTextureReadWrite.sRGB);
            RenderTexture temp = RenderTexture.GetTemporary(32, 32);
            string result = deep.width + "x" + deep.height + " " + deep.depth + " " + (deep.format != RenderTextureFormat.Default) +
                            " " + deep.sRGB + " " + linear.sRGB + " " + srgb.sRGB + " | " + temp.depth + " " +
                            temp.antiAliasing + " " + (temp.format != RenderTextureFormat.Default) + " " + deep.IsCreated();
            RenderTexture.ReleaseTemporary(temp);
            return result;
        }

        /// Power-of-two reads the size; its setter does nothing.
        public static string PowerOfTwo()
        {
            RenderTexture rt = new RenderTexture(256, 256, 0);
            string square = rt.isPowerOfTwo.ToString();
            rt.width = 0;
            rt.height = 0;
            string empty = rt.isPowerOfTwo.ToString();
            rt.width = 96;
            rt.isPowerOfTwo = true;
            return square + " " + empty + " " + rt.isPowerOfTwo;
        }

        /// The description changes only while there are no surfaces.
        public static string SurfacesAndSettings()
        {
            RenderTexture rt = new RenderTexture(32, 32, 16);
            rt.antiAliasing = 3;
            string invalid = rt.antiAliasing.ToString();
            RenderBuffer color = rt.colorBuffer;
            string created = rt.IsCreated().ToString();
            rt.antiAliasing = 4;
            rt.width = 64;
            rt.depth = 24;
            string kept = rt.antiAliasing + " " + rt.width + " " + rt.depth;
            rt.Release();
            string released = rt.IsCreated().ToString();
            rt.width = 64;
            bool again = rt.Create();
            return invalid + " " + created + " " + kept + " " + released + " " + rt.width + " " + again + " " +
                   rt.IsCreated();
        }

        /// The active target: a texture, then the screen; releasing the active one is reported.
        public static string ActiveTarget()
        {
            RenderTexture rt = new RenderTexture(16, 16, 0);
            RenderTexture.active = rt;
            string set = (RenderTexture.active == rt) + " " + rt.IsCreated();
            rt.Release();
            string afterRelease = (RenderTexture.active == null).ToString();
            RenderTexture.active = rt;
            RenderTexture.active = null;
            return set + " " + afterRelease + " " + (RenderTexture.active == null);
        }

        /// Two temporaries are two textures, named in order; a released one is handed out again.
        public static string Temporaries()
        {
            RenderTexture first = RenderTexture.GetTemporary(256, 256);
            RenderTexture second = RenderTexture.GetTemporary(256, 256);
            string names = first.name + "," + second.name + " " + (first != second);
            RenderTexture.ReleaseTemporary(first);
            RenderTexture third = RenderTexture.GetTemporary(256, 256);
            RenderTexture other = RenderTexture.GetTemporary(128, 256);
            string reused = (third == first) + " " + (other != first);
            RenderTexture.ReleaseTemporary(third);
            RenderTexture.ReleaseTemporary(second);
            RenderTexture.ReleaseTemporary(other);
            RenderTexture.ReleaseTemporary(null);
            RenderTexture.ReleaseTemporary(new RenderTexture(8, 8, 0));
            string refused = (RenderTexture.GetTemporary(16, 16, 0, RenderTextureFormat.Default,
                                                         RenderTextureReadWrite.Default, 3) == null).ToString();
            return names + " " + reused + " " + refused;
        }

        /// A temporary released now; its instance ID for the frames that follow.
        public static int ReleasedTemporary()
        {
            RenderTexture temp = RenderTexture.GetTemporary(64, 32, 16);
            s_Kept = temp;
            RenderTexture.ReleaseTemporary(temp);
            return temp.GetInstanceID();
        }

        /// Whether the released temporary is still there.
        public static string KeptTemporaryAlive()
        {
            return (s_Kept != null).ToString();
        }

        /// The camera clears a 32 x 16 texture to one colour; the texture stays active.
        public static string RenderInto(Camera camera)
        {
            RenderTexture rt = new RenderTexture(32, 16, 16, RenderTextureFormat.ARGB32);
            camera.targetTexture = rt;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.2f, 0.4f, 0.8f, 1f);
            camera.cullingMask = 0;
            camera.Render();
            RenderTexture.active = rt;
            return rt.IsCreated() + " " + rt.width + "x" + rt.height;
        }

        /// Each instance call on a wrapper whose texture is gone raises.
        public static string Destroyed()
        {
            RenderTexture rt = new RenderTexture(8, 8, 0);
            VeltoEngine.Object.DestroyImmediate(rt);
            string getter = Raised(delegate { int d = rt.depth; });
            string create = Raised(delegate { rt.Create(); });
            // The non-raising calls take a dead texture as none.
            RenderBuffer buffer = rt.colorBuffer;
            RenderTexture.ReleaseTemporary(rt);
            RenderTexture.active = rt;
            return getter + " | " + create + " | " + (RenderTexture.active == null);
        }

        static string Raised(Action action)
        {
            return TextureProbes.Raised(action);
        }
    }
}
