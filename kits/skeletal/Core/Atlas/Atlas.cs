using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;

namespace Sinew
{
    /// Texture pages and the named regions packed on them, read from the
    /// line format: a page block per page (name, optional size, format,
    /// filters, repeat, then regions), blocks separated by blank lines.
    /// Only the order of lines gives them meaning; keys are never read.
    public class Atlas
    {
        const string RepeatX = "x", RepeatY = "y", RepeatXY = "xy";

        readonly List<AtlasPage> pages = new List<AtlasPage>();
        readonly List<AtlasRegion> regions = new List<AtlasRegion>();
        TextureLoader textureLoader;

        public Atlas(string path, TextureLoader textureLoader)
        {
            using (StreamReader reader = new StreamReader(path))
            {
                try
                {
                    Load(reader, Path.GetDirectoryName(path), textureLoader);
                }
                catch (Exception e)
                {
                    throw new Exception("Error reading atlas file: " + path, e);
                }
            }
        }

        public Atlas(TextReader reader, string imagesDirectory, TextureLoader textureLoader)
        {
            Load(reader, imagesDirectory, textureLoader);
        }

        public Atlas(List<AtlasPage> pages, List<AtlasRegion> regions)
        {
            this.pages = pages;
            this.regions = regions;
        }

        public List<AtlasPage> Pages { get { return pages; } }
        public List<AtlasRegion> Regions { get { return regions; } }

        void Load(TextReader reader, string imagesDirectory, TextureLoader textureLoader)
        {
            if (textureLoader == null) throw new ArgumentNullException("textureLoader", "textureLoader cannot be null.");
            this.textureLoader = textureLoader;
            string[] tuple = new string[4];
            AtlasPage page = null;
            while (true)
            {
                string line = reader.ReadLine();
                if (line == null) break;
                if (line.Trim().Length == 0)
                {
                    page = null;
                    continue;
                }
                if (page == null)
                {
                    page = new AtlasPage();
                    page.name = line;
                    CheckPageName(line);
                    if (ReadTuple(reader, tuple) == 2)
                    {
                        page.width = ParseInt(tuple[0]);
                        page.height = ParseInt(tuple[1]);
                        ReadTuple(reader, tuple);
                    }
                    page.format = (Format)Enum.Parse(typeof(Format), tuple[0], false);
                    ReadTuple(reader, tuple);
                    page.minFilter = (TextureFilter)Enum.Parse(typeof(TextureFilter), tuple[0], false);
                    page.magFilter = (TextureFilter)Enum.Parse(typeof(TextureFilter), tuple[1], false);
                    string direction = ReadValue(reader);
                    page.uWrap = TextureWrap.ClampToEdge;
                    page.vWrap = TextureWrap.ClampToEdge;
                    if (direction == RepeatX)
                        page.uWrap = TextureWrap.Repeat;
                    else if (direction == RepeatY)
                        page.vWrap = TextureWrap.Repeat;
                    else if (direction == RepeatXY)
                        page.uWrap = page.vWrap = TextureWrap.Repeat;
                    textureLoader.Load(page, Path.Combine(imagesDirectory ?? "", line));
                    pages.Add(page);
                    continue;
                }

                AtlasRegion region = new AtlasRegion();
                region.name = line;
                region.page = page;
                region.rotate = bool.Parse(ReadValue(reader));
                ReadTuple(reader, tuple);
                int x = ParseInt(tuple[0]), y = ParseInt(tuple[1]);
                ReadTuple(reader, tuple);
                int width = ParseInt(tuple[0]), height = ParseInt(tuple[1]);
                region.u = x / (float)page.width;
                region.v = y / (float)page.height;
                if (region.rotate)
                {
                    region.u2 = (x + height) / (float)page.width;
                    region.v2 = (y + width) / (float)page.height;
                }
                else
                {
                    region.u2 = (x + width) / (float)page.width;
                    region.v2 = (y + height) / (float)page.height;
                }
                region.x = x;
                region.y = y;
                region.width = Math.Abs(width);
                region.height = Math.Abs(height);
                if (ReadTuple(reader, tuple) == 4)
                {
                    region.splits = new int[] { ParseInt(tuple[0]), ParseInt(tuple[1]), ParseInt(tuple[2]), ParseInt(tuple[3]) };
                    if (ReadTuple(reader, tuple) == 4)
                    {
                        region.pads = new int[] { ParseInt(tuple[0]), ParseInt(tuple[1]), ParseInt(tuple[2]), ParseInt(tuple[3]) };
                        ReadTuple(reader, tuple);
                    }
                }
                region.originalWidth = ParseInt(tuple[0]);
                region.originalHeight = ParseInt(tuple[1]);
                ReadTuple(reader, tuple);
                region.offsetX = ParseInt(tuple[0]);
                region.offsetY = ParseInt(tuple[1]);
                region.index = ParseInt(ReadValue(reader));
                regions.Add(region);
            }
        }

        /// A page name becomes a file name in the images directory; a name
        /// that climbs out of it or names another directory is refused.
        static void CheckPageName(string name)
        {
            if (name.IndexOf('/') >= 0 || name.IndexOf('\\') >= 0 || name.Contains("..") || Path.IsPathRooted(name)
                || name.IndexOf('\0') >= 0)
                throw new Exception("Invalid atlas page name: " + name);
        }

        static int ParseInt(string text)
        {
            return int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
        }

        static string NextLine(TextReader reader)
        {
            string line = reader.ReadLine();
            if (line == null) throw new Exception("The atlas ends inside a page or region.");
            return line;
        }

        static string ReadValue(TextReader reader)
        {
            string line = NextLine(reader);
            int colon = line.IndexOf(':');
            if (colon == -1) throw new Exception("Invalid line: " + line);
            return line.Substring(colon + 1).Trim();
        }

        /// Fills the first values of the shared buffer; answers how many.
        static int ReadTuple(TextReader reader, string[] tuple)
        {
            string line = NextLine(reader);
            int colon = line.IndexOf(':');
            if (colon == -1) throw new Exception("Invalid line: " + line);
            int i = 0, lastMatch = colon + 1;
            for (; i < 3; i++)
            {
                int comma = line.IndexOf(',', lastMatch);
                if (comma == -1) break;
                tuple[i] = line.Substring(lastMatch, comma - lastMatch).Trim();
                lastMatch = comma + 1;
            }
            tuple[i] = line.Substring(lastMatch).Trim();
            return i + 1;
        }

        public void FlipV()
        {
            for (int i = 0; i < regions.Count; i++)
            {
                AtlasRegion region = regions[i];
                region.v = 1 - region.v;
                region.v2 = 1 - region.v2;
            }
        }

        public AtlasRegion FindRegion(string name)
        {
            for (int i = 0; i < regions.Count; i++)
                if (regions[i].name == name) return regions[i];
            return null;
        }

        public void Dispose()
        {
            if (textureLoader == null) return;
            for (int i = 0; i < pages.Count; i++) textureLoader.Unload(pages[i].rendererObject);
        }
    }
}
