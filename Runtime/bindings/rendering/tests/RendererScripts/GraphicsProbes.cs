using System;
using System.Globalization;
using System.Reflection;
using System.Text;
using VeltoEngine;

namespace ObjectTests
{
    /// GL, Graphics, sprites and compute as scripts use them, each probe
    /// answering in a line of text.
    public static class GraphicsProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", CultureInfo.InvariantCulture);
        }

        static string M(Matrix4x4 m)
        {
            return "[" + F(m.m00) + " " + F(m.m11) + " " + F(m.m22) + " " + F(m.m03) + " " + F(m.m13) + " " +
                   F(m.m23) + "]";
        }

        /// The device code of each accepted mode, or the exception of a refused one.
        public static string BeginModes()
        {
            StringBuilder text = new StringBuilder();
            foreach (int mode in new int[] { 1, 4, 5, 7, 2, 3, 6 })
            {
                string thrown = Probes.Thrown(() => { GL.Begin(mode); GL.End(); });
                text.Append(text.Length == 0 ? "" : " ").Append(mode).Append(":").Append(thrown);
            }
            return text.ToString();
        }

        static Matrix4x4 Translation(float x, float y, float z)
        {
            return Matrix4x4.TRS(new Vector3(x, y, z), Quaternion.identity, Vector3.one);
        }

        /// MultMatrix replaces the world part; Push and Pop bring back all three matrices.
        public static string Matrices()
        {
            GL.LoadIdentity();
            GL.modelview = Translation(1, 0, 0);
            GL.MultMatrix(Translation(0, 2, 0));
            GL.MultMatrix(Translation(0, 0, 3));
            string replaced = M(GL.modelview);
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.LoadIdentity();
            string inside = M(GL.modelview);
            GL.PopMatrix();
            string restored = M(GL.modelview);
            Matrix4x4 projection = Matrix4x4.Perspective(60f, 1.5f, 0.3f, 100f);
            string gpu = (GL.GetGPUProjectionMatrix(projection, false) == projection) + " " +
                         (GL.GetGPUProjectionMatrix(projection, true) == projection);
            return replaced + " " + inside + " " + restored + " " + gpu;
        }

        /// Sixteen pushes: the last is refused and a pop gives back the fifteenth.
        public static string DeepPush()
        {
            GL.LoadIdentity();
            for (int i = 1; i <= 16; ++i)
            {
                GL.modelview = Translation(i, 0, 0);
                GL.PushMatrix();
            }
            GL.LoadIdentity();
            GL.PopMatrix();
            string fifteenth = M(GL.modelview);
            for (int i = 0; i < 14; ++i)
                GL.PopMatrix();
            string bottom = M(GL.modelview);
            GL.PopMatrix();
            return fifteenth + " " + bottom;
        }

        /// The pixel matrix without a camera rendering leaves the projection.
        public static string PixelMatrixWithoutCamera()
        {
            GL.LoadProjectionMatrix(Matrix4x4.identity);
            GL.LoadPixelMatrix();
            string without = (GL.GetGPUProjectionMatrix(Matrix4x4.identity, false) == Matrix4x4.identity).ToString();
            GL.LoadPixelMatrix(0, 200, 0, 100);
            return without;
        }

        /// The short position overload, then the full matrix one with its shadow flags.
        public static void QueueMeshes(Mesh mesh, Material material, Camera camera)
        {
            Graphics.DrawMesh(mesh, new Vector3(1, 2, 3), Quaternion.identity, material, 7, camera);
            Graphics.DrawMesh(mesh, Matrix4x4.identity, material, 9, camera, 0, null, false, true);
        }

        public static string DrawMeshWithoutPass(Mesh mesh)
        {
            Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity);
            Graphics.DrawMeshNow(mesh, Matrix4x4.identity, 0);
            return Probes.Thrown(() => Graphics.DrawMeshNow(null, Matrix4x4.identity));
        }

        /// A texture drawn with the caller's material keeps the material as given.
        public static string DrawTextureKeepsMaterial(Texture texture, Texture other, string shaderText)
        {
            Material material = new Material(shaderText);
            material.mainTexture = other;
            string given = (material.mainTexture == other).ToString();
            Graphics.DrawTexture(new Rect(0, 0, 200, 100), texture, 10, 10, 10, 10, material);
            Graphics.DrawTexture(new Rect(0, 0, 200, 100), null, material);
            return given + " " + (material.mainTexture == other);
        }

        public static string TextureColour(Texture texture, string shaderText)
        {
            Material material = new Material(shaderText);
            Graphics.DrawTexture(new Rect(0, 0, 8, 8), texture, new Rect(0, 0, 1, 1), 0, 0, 0, 0,
                                 new Color(2f, -1f, 0.5f, 1f), material);
            return "drawn";
        }

        /// A blit with a pass the material lacks draws nothing; the caller
        /// checks that the active target stayed.
        public static void BlitWithInvalidPass(Texture source, RenderTexture dest, string shaderText)
        {
            Material material = new Material(shaderText);
            Graphics.Blit(source, dest, material, 5);
            Graphics.Blit(source, dest, null);
        }

        static RenderBuffer BufferOf(RenderTexture texture)
        {
            object buffer = new RenderBuffer();
            typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(buffer, texture.GetInstanceID());
            return (RenderBuffer)buffer;
        }

        /// A render texture's buffer beside the screen's, either way round,
        /// and no colour buffer at all: each refused.
        public static void MixedRenderBuffers(RenderTexture texture)
        {
            RenderBuffer screen = new RenderBuffer();
            Graphics.SetRenderTarget(BufferOf(texture), screen);
            Graphics.SetRenderTarget(screen, BufferOf(texture));
            Graphics.SetRenderTarget(new RenderBuffer[0], screen);
        }

        public static void ReadRect(Texture2D texture, float x, float y, float width, float height, int destX,
                                    int destY)
        {
            texture.ReadPixels(new Rect(x, y, width, height), destX, destY, false);
        }

        public static string ReadPixelsRules(Texture2D readable, Texture2D unreadable)
        {
            return Probes.Thrown(() => readable.ReadPixels(new Rect(0, 0, 4, 4), 0, 0)) + " " +
                   Probes.Thrown(() => unreadable.ReadPixels(new Rect(0, 0, 4, 4), 0, 0, false));
        }

        /// Buffers dropped without a release: the finalizer's release waits for the main thread.
        public static void DropBuffers(int count)
        {
            for (int i = 0; i < count; ++i)
                new ComputeBuffer(4, 4);
        }

        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        /// One sprite from a rect and a pivot: bounds, rect, texture rect and UVs as numbers.
        public static float[] SpriteValues(Texture2D texture, float x, float y, float width, float height, float pivotX,
                                           float pivotY, float pixelsToUnits, int meshType, float left, float bottom,
                                           float right, float top)
        {
            Sprite sprite = Sprite.Create(texture, new Rect(x, y, width, height), new Vector2(pivotX, pivotY),
                                          pixelsToUnits, 0, (SpriteMeshType)meshType,
                                          new Vector4(left, bottom, right, top));
            Bounds b = sprite.bounds;
            Rect r = sprite.rect;
            Rect t = sprite.textureRect;
            Vector4 outer = VeltoEngine.Sprites.DataUtility.GetOuterUV(sprite);
            Vector4 inner = VeltoEngine.Sprites.DataUtility.GetInnerUV(sprite);
            Vector4 padding = VeltoEngine.Sprites.DataUtility.GetPadding(sprite);
            Vector2 minSize = VeltoEngine.Sprites.DataUtility.GetMinSize(sprite);
            Vector2 offset = sprite.textureRectOffset;
            return new float[] {
                b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z,
                r.x, r.y, r.width, r.height, t.x, t.y, t.width, t.height,
                outer.x, outer.y, outer.z, outer.w, inner.x, inner.y, inner.z, inner.w,
                padding.x, padding.y, padding.z, padding.w, minSize.x, minSize.y, offset.x, offset.y,
                sprite.packed ? 1f : 0f, sprite.texture == texture ? 1f : 0f };
        }

        public static string SpriteRules(Texture2D texture, SpriteRenderer renderer)
        {
            StringBuilder text = new StringBuilder();
            text.Append(Sprite.Create(null, new Rect(0, 0, 4, 4), Vector2.zero) == null);
            Sprite sprite = Sprite.Create(texture, new Rect(0, 0, 16, 16), new Vector2(0.5f, 0.5f));
            text.Append(" ").Append(Probes.Thrown(() => { SpritePackingMode m = sprite.packingMode; }));
            text.Append(" ").Append(Probes.Thrown(() => { SpritePackingRotation m = sprite.packingRotation; }));
            renderer.sprite = sprite;
            renderer.color = new Color(2f, -1f, 0.5f, 1f);
            Color c = renderer.color;
            text.Append(" ").Append(renderer.sprite == sprite).Append(" (").Append(F(c.r)).Append(", ")
                .Append(F(c.g)).Append(", ").Append(F(c.b)).Append(", ").Append(F(c.a)).Append(")");
            renderer.sprite = null;
            text.Append(" ").Append(renderer.sprite == null);
            return text.ToString();
        }
    
        /// Fifty static quads under one root, two materials taking turns,
        /// combined; Static k stands at (k, k % 7, 0). A renderer with three
        /// materials on its two-submesh mesh and a lone quad under another
        /// root come along.
        public static string BatchFifty(string shaderText)
        {
            Material[] materials = { new Material(shaderText), new Material(shaderText) };
            Mesh quad = Probes.Quad(1f);
            GameObject root = new GameObject("Static Root");
            for (int k = 0; k < 50; ++k)
            {
                GameObject go = new GameObject("Static " + k);
                go.transform.parent = root.transform;
                go.transform.position = new Vector3(k, k % 7, 0);
                go.AddComponent<MeshFilter>().sharedMesh = quad;
                go.AddComponent<MeshRenderer>().sharedMaterial = materials[k % 2];
            }
            StaticBatchingUtility.Combine(root);

            Mesh two = Probes.Quad(1f);
            two.subMeshCount = 2;
            two.SetTriangles(new int[] { 0, 1, 2 }, 0);
            two.SetTriangles(new int[] { 0, 2, 3 }, 1);
            GameObject extra = new GameObject("Three Materials");
            extra.AddComponent<MeshFilter>().sharedMesh = two;
            MeshRenderer renderer = extra.AddComponent<MeshRenderer>();
            renderer.sharedMaterials = new Material[] { materials[0], materials[1], materials[0] };
            GameObject other = new GameObject("Other Quad");
            other.AddComponent<MeshFilter>().sharedMesh = quad;
            other.AddComponent<MeshRenderer>().sharedMaterial = materials[1];
            StaticBatchingUtility.Combine(new GameObject[] { extra, other, root }, null);

            Mesh combined = root.transform.GetChild(0).GetComponent<MeshFilter>().sharedMesh;
            return combined.name + " " + combined.isReadable + " " + combined.vertices.Length + " " +
                   renderer.sharedMaterials.Length + " " + (extra.GetComponent<MeshFilter>().sharedMesh != two) + " " +
                   renderer.isPartOfStaticBatch;
        }
    }
}
