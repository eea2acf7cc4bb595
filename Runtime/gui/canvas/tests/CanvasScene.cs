using System.Runtime.CompilerServices;
using VeltoEngine;

namespace CanvasSceneCheck
{
    /// The test program's internal calls that feed UI renderers
    /// (UIRendererTestCalls.cpp); the shipped player has none of them.
    public static class UIRendererCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetVertices(Component renderer, float[] vertices);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetColor(Component renderer, int r, int g, int b, int a);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMaterial(Component renderer, Material material, Texture texture);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMask(Component renderer, bool on);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetRect(Component rectTransform, float[] rect);
    }

    /// Gives every UI renderer of the scene one quad over its rect
    /// transform's rectangle, in its colour (vertex colours white, the
    /// renderer's colour set), with the material its index names and the
    /// shared texture, and makes the masks masks; logs the screen size and
    /// the materials' instance IDs, which order batches.
    public class CanvasScene : MonoBehaviour
    {
        public Component[] renderers;
        public Component[] rects;
        public int[] colours;
        public int[] materialIndices;
        public Material[] materials;
        public Texture2D texture;
        public int[] masks;

        void Start()
        {
            Debug.Log("CanvasScene: screen " + Screen.width + " " + Screen.height);
            for (int i = 0; i < materials.Length; ++i)
                Debug.Log("CanvasScene: material " + i + " id " + materials[i].GetInstanceID());
            float[] rect = new float[4];
            for (int i = 0; i < renderers.Length; ++i)
            {
                UIRendererCalls.GetRect(rects[i], rect);
                float x0 = rect[0], y0 = rect[1], x1 = rect[0] + rect[2], y1 = rect[1] + rect[3];
                UIRendererCalls.SetVertices(renderers[i], new float[] {
                    x0, y0, 0, 255, 255, 255, 255, 0, 0,
                    x0, y1, 0, 255, 255, 255, 255, 0, 1,
                    x1, y1, 0, 255, 255, 255, 255, 1, 1,
                    x1, y0, 0, 255, 255, 255, 255, 1, 0 });
                int c = colours[i];
                UIRendererCalls.SetColor(renderers[i], (c >> 16) & 255, (c >> 8) & 255, c & 255, 255);
                UIRendererCalls.SetMaterial(renderers[i], materials[materialIndices[i]], texture);
                UIRendererCalls.SetMask(renderers[i], masks[i] != 0);
                Debug.Log("CanvasScene: renderer " + i + " rect " + rect[0] + " " + rect[1] + " " + rect[2] + " " +
                          rect[3]);
            }
        }
    }
}
