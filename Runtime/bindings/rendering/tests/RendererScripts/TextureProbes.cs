using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Textures made, filled, read, encoded and loaded as scripts do.
    public static class TextureProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture);
        }

        static string C(Color c)
        {
            return "(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")";
        }

        static string C32(Color32 c)
        {
            return "(" + c.r + ", " + c.g + ", " + c.b + ", " + c.a + ")";
        }

        /// "none", or the exception's type and message.
        internal static string Raised(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + " '" + e.Message + "'";
            }
        }

        static string Length(Array array)
        {
            return array == null ? "null" : array.Length.ToString();
        }

        /// The byte the round-trip table holds at (x, y), channel c; the
        /// Python check computes the same.
        public static byte TableValue(int x, int y, int c)
        {
            return (byte)((x * 37 + y * 91 + c * 53 + x * y * 7) & 0xFF);
        }

        /// The defaults of the constructors and the mip-level sizes of both sides.
        public static string CreationAndMipSizes()
        {
            Texture2D plain = new Texture2D(64, 64);
            Texture2D odd = new Texture2D(5, 3, TextureFormat.RGBA32, true);
            Texture2D flat = new Texture2D(16, 8, TextureFormat.RGB24, false, true);
            Texture2D wide = new Texture2D(16, 8);
            return plain.format + " " + plain.mipmapCount + " " + plain.width + "x" + plain.height + " " +
                   Length(plain.GetPixels32(6)) + " " + Length(plain.GetPixels32(7)) + " | " +
                   odd.mipmapCount + " " + Length(odd.GetPixels32()) + " " + Length(odd.GetPixels32(2)) + " " +
                   Length(odd.GetPixels32(3)) + " " + Length(odd.GetPixels32(-1)) + " | " +
                   flat.format + " " + flat.mipmapCount + " " + Length(flat.GetPixels()) + " | " +
                   Length(wide.GetPixels(2)) + " " + Length(wide.GetPixels(5)) + " " + Length(wide.GetPixels(33)) + " " +
                   F(wide.texelSize.x) + " " + F(wide.texelSize.y);
        }

        /// Each failed creation raises; the next member call on nothing bound raises too.
        public static string CreationFailures()
        {
            return Raised(delegate { new Texture2D(20000, 4); }) + " | " +
                   Raised(delegate { new Texture2D(4, 4, (TextureFormat)99, false); }) + " | " +
                   Raised(delegate { new Cubemap(3, TextureFormat.RGBA32, false); }) + " | " +
                   Raised(delegate { new Texture3D(3, 4, 4, TextureFormat.RGBA32, false); }) + " | " +
                   Raised(delegate { new SparseTexture(0, 0, TextureFormat.RGBA32, 1); });
        }

        /// SetPixel/GetPixel, blocks, whole mips in floats and bytes, bilinear reads.
        public static string PixelRoundTrips()
        {
            Texture2D t = new Texture2D(4, 2, TextureFormat.RGBA32, false);
            t.SetPixel(1, 0, new Color(1f, 0.5f, -1f, 2f));
            string single = C(t.GetPixel(1, 0)) + " " + C(t.GetPixel(5, 2));
            Color[] block = new Color[] { Color.red, Color.green, Color.blue, Color.white };
            t.SetPixels(2, 0, 2, 2, block);
            Color[] read = t.GetPixels(2, 0, 2, 2);
            string blocks = C(read[0]) + " " + C(read[3]) + " " + Length(t.GetPixels(0, 0, 0, 9));
            Color32[] bytes = t.GetPixels32();
            bytes[0] = new Color32(10, 20, 30, 40);
            t.SetPixels32(bytes);
            t.SetPixels32(new Color32[3]);
            t.SetPixels32(bytes, 1);
            string whole = C32(t.GetPixels32()[0]) + " " + C32(t.GetPixels32()[3]);
            t.filterMode = FilterMode.Bilinear;
            t.wrapMode = TextureWrapMode.Clamp;
            t.anisoLevel = 3;
            t.mipMapBias = 0.5f;
            string sampler = t.filterMode + " " + t.wrapMode + " " + t.anisoLevel + " " + F(t.mipMapBias);
            return single + " | " + blocks + " | " + whole + " | " + sampler;
        }

        /// Blocks whose size can not fit the texture answer an empty array.
        public static string BlockSizesChecked()
        {
            Texture2D t = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            return Length(t.GetPixels(0, 0, 100000, 100000)) + " " + Length(t.GetPixels(0, 0, -1, 4)) + " " +
                   Length(t.GetPixels(0, 0, 4, -3)) + " " + Length(t.GetPixels(0, 0, 65536, 65536)) + " " +
                   Length(t.GetPixels(3, 3, 4, 4)) + " " + Length(t.GetPixels(0, 0, 4, 4));
        }

        /// Apply(false, true) closes the readable gate for good.
        public static string ReadableGate()
        {
            Texture2D t = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            t.name = "Sealed";
            t.Apply(false, true);
            return Raised(delegate { t.GetPixel(0, 0); }) + " | " + Raised(delegate { t.EncodeToPNG(); }) + " | " +
                   Raised(delegate { t.Resize(2, 2); }) + " | " + t.Resize(2, 2, TextureFormat.RGBA32, false) + " " +
                   Raised(delegate { t.Compress(true); }) + " | " + Raised(delegate { t.SetPixels32(new Color32[16]); }) +
                   " | " + Raised(delegate { t.Apply(); });
        }

        /// The same on a texture the engine made without its readable flag.
        public static string NotReadable(Texture2D t)
        {
            return Raised(delegate { t.GetPixels32(); }) + " | " + Raised(delegate { t.LoadRawTextureData(new byte[64]); }) +
                   " | " + t.format;
        }

        /// Setting a size always throws and changes nothing.
        public static string SizeSetters()
        {
            Texture2D t = new Texture2D(8, 4);
            Texture plain = t;
            return Raised(delegate { plain.width = 3; }).Split(' ')[0] + " " +
                   Raised(delegate { plain.height = 3; }).Split(' ')[0] + " " + t.width + "x" + t.height;
        }

        /// The table's texture in the format, encoded as PNG and written to path.
        public static string EncodeTable(string path, int format, int width, int height)
        {
            Texture2D t = new Texture2D(width, height, (TextureFormat)format, false);
            Color32[] table = new Color32[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    table[y * width + x] = new Color32(TableValue(x, y, 0), TableValue(x, y, 1), TableValue(x, y, 2),
                                                       TableValue(x, y, 3));
            t.SetPixels32(table);
            t.Apply();
            byte[] png = t.EncodeToPNG();
            System.IO.File.WriteAllBytes(path, png);
            return png.Length > 0 ? "written" : "empty";
        }

        /// JPEG quality is clamped; the default is 75.
        public static string JpegQualities()
        {
            Texture2D t = new Texture2D(16, 16, TextureFormat.RGB24, false);
            Color32[] table = new Color32[256];
            for (int i = 0; i < 256; ++i)
                table[i] = new Color32((byte)i, (byte)(i * 3), (byte)(255 - i), 255);
            t.SetPixels32(table);
            return Same(t.EncodeToJPG(150), t.EncodeToJPG(100)) + " " + Same(t.EncodeToJPG(-5), t.EncodeToJPG(0)) + " " +
                   Same(t.EncodeToJPG(), t.EncodeToJPG(75)) + " " + Same(t.EncodeToJPG(10), t.EncodeToJPG(90));
        }

        static bool Same(byte[] a, byte[] b)
        {
            if (a == null || b == null || a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; ++i)
                if (a[i] != b[i])
                    return false;
            return true;
        }

        /// The image's size, format and pixels, bottom row first, as "w h format" then bytes.
        public static byte[] LoadAndRead(byte[] data, int format)
        {
            Texture2D t = new Texture2D(2, 2, (TextureFormat)format, false);
            bool loaded = t.LoadImage(data);
            Color32[] pixels = t.GetPixels32();
            byte[] result = new byte[12 + pixels.Length * 4];
            BitConverter.GetBytes(loaded ? t.width : -t.width).CopyTo(result, 0);
            BitConverter.GetBytes(t.height).CopyTo(result, 4);
            BitConverter.GetBytes((int)t.format).CopyTo(result, 8);
            for (int i = 0; i < pixels.Length; ++i)
            {
                result[12 + i * 4] = pixels[i].r;
                result[13 + i * 4] = pixels[i].g;
                result[14 + i * 4] = pixels[i].b;
                result[15 + i * 4] = pixels[i].a;
            }
            return result;
        }

        /// Raw data: too little raises and changes nothing, more copies the texture's size.
        public static string RawData()
        {
            Texture2D t = new Texture2D(2, 2, TextureFormat.RGBA32, false);
            t.SetPixels32(new Color32[] { new Color32(1, 2, 3, 4), new Color32(5, 6, 7, 8), new Color32(9, 9, 9, 9),
                                          new Color32(0, 0, 0, 0) });
            string shortData = Raised(delegate { t.LoadRawTextureData(new byte[15]); }) + " " + C32(t.GetPixels32()[0]);
            byte[] more = new byte[40];
            for (int i = 0; i < more.Length; ++i)
                more[i] = (byte)(100 + i);
            t.LoadRawTextureData(more);
            return shortData + " | " + C32(t.GetPixels32()[0]) + " " + C32(t.GetPixels32()[3]);
        }

        /// Atlas packing keeps one rect per entry; a null entry gets an empty rect.
        public static string Packing()
        {
            Texture2D a = new Texture2D(8, 8, TextureFormat.RGBA32, false);
            Texture2D b = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            Texture2D atlas = new Texture2D(1, 1);
            Rect[] rects = atlas.PackTextures(new Texture2D[] { a, null, b }, 2);
            return rects.Length + " " + (rects[1].width == 0f && rects[1].height == 0f) + " " + (rects[0].width > 0f) +
                   " " + atlas.width + "x" + atlas.height + " " + a.GetPixels32().Length;
        }

        /// The faces of a cubemap are images 0 to 5; face 6 is refused.
        public static string CubemapFaces()
        {
            Cubemap cube = new Cubemap(4, TextureFormat.RGBA32, false);
            for (int face = 0; face < 6; ++face)
                cube.SetPixel((CubemapFace)face, 1, 2, new Color(face / 5f, 0f, 1f, 1f));
            string faces = "";
            for (int face = 0; face < 6; ++face)
                faces += F(cube.GetPixel((CubemapFace)face, 1, 2).r) + " ";
            Color[] all = cube.GetPixels(CubemapFace.NegativeZ);
            cube.SetPixels(all, CubemapFace.PositiveX);
            string outside = C(cube.GetPixel((CubemapFace)6, 0, 0));
            cube.Apply(false, true);
            return faces + outside + " " + all.Length + " " + cube.format + " | " +
                   Raised(delegate { cube.GetPixels(CubemapFace.PositiveX); }).Split(' ')[0];
        }

        /// Volume textures: the level's voxel count, written and read back without a readable gate.
        public static string Volumes()
        {
            Texture3D volume = new Texture3D(4, 2, 8, TextureFormat.RGBA32, true);
            Color[] voxels = volume.GetPixels();
            voxels[voxels.Length - 1] = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            volume.SetPixels(voxels);
            volume.Apply(false);
            return volume.depth + " " + volume.format + " " + voxels.Length + " " + volume.GetPixels(1).Length + " " +
                   volume.GetPixels(3).Length + " " + C(volume.GetPixels()[63]);
        }
    }
}
