using System;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// A map's vertex colours by tile corner, chunked like its layers; a
    /// corner on a chunk border is stored in every chunk that holds it.
    [Serializable]
    public class ColorChannel
    {
        public ColorChunk[] chunks = new ColorChunk[0];
        public Color clearColor = Color.white;
        public int numColumns;
        public int numRows;
        public int chunkWidth;
        public int chunkHeight;

        public ColorChannel()
        {
            clearColor = Color.white;
            chunks = new ColorChunk[0];
        }

        public ColorChannel(int width, int height, int chunkWidth, int chunkHeight)
        {
            clearColor = Color.white;
            Init(width, height, chunkWidth, chunkHeight);
        }

        public void Init(int width, int height, int chunkWidth, int chunkHeight)
        {
            numColumns = chunkWidth > 0 ? (width + chunkWidth - 1) / chunkWidth : 0;
            numRows = chunkHeight > 0 ? (height + chunkHeight - 1) / chunkHeight : 0;
            chunks = new ColorChunk[0];
            this.chunkWidth = chunkWidth;
            this.chunkHeight = chunkHeight;
        }

        public bool IsEmpty { get { return chunks == null || chunks.Length == 0; } }

        public int CountAllocatedChunks()
        {
            int count = 0;
            if (chunks != null)
                foreach (ColorChunk chunk in chunks)
                    if (chunk != null && !chunk.IsEmpty)
                        ++count;
            return count;
        }

        public void AllocateChunks()
        {
            chunks = new ColorChunk[Math.Max(0, numColumns * numRows)];
            for (int i = 0; i < chunks.Length; ++i)
                chunks[i] = new ColorChunk();
        }

        public void ReleaseAllChunks() { chunks = new ColorChunk[0]; }

        public ColorChunk GetChunk(int cx, int cy)
        {
            if (IsEmpty)
                return null;
            return chunks[cx + cy * numColumns];
        }

        public ColorChunk GetChunkForWrite(int cx, int cy)
        {
            ColorChunk chunk = GetChunk(cx, cy);
            if (chunk != null)
                EnsureChunkColors(chunk);
            return chunk;
        }

        public void EnsureChunkColors(ColorChunk chunk)
        {
            if (!chunk.IsEmpty)
                return;
            chunk.colors = new Color32[(chunkWidth + 1) * (chunkHeight + 1)];
            FillChunk(chunk);
        }

        public ColorChunk LocateVertex(int x, int y, out int offset)
        {
            int cx = Mathf.Clamp(x / chunkWidth, 0, numColumns - 1);
            int cy = Mathf.Clamp(y / chunkHeight, 0, numRows - 1);
            offset = (y - cy * chunkHeight) * (chunkWidth + 1) + (x - cx * chunkWidth);
            return chunks[cx + cy * numColumns];
        }

        bool ContainsVertex(int x, int y)
        {
            return x >= 0 && y >= 0 && x <= numColumns * chunkWidth && y <= numRows * chunkHeight;
        }

        public Color GetColor(int x, int y)
        {
            if (IsEmpty)
                return clearColor;
            if (!ContainsVertex(x, y))
            {
                Debug.LogError("Pix2d: colour vertex (" + x + ", " + y + ") lies outside the map");
                return clearColor;
            }
            int offset;
            ColorChunk chunk = LocateVertex(x, y, out offset);
            if (chunk == null || chunk.IsEmpty || offset < 0 || offset >= chunk.colors.Length)
                return clearColor;
            return chunk.colors[offset];
        }

        void Store(int cx, int cy, int x, int y, Color32 c)
        {
            ColorChunk chunk = GetChunkForWrite(cx, cy);
            chunk.colors[(y - cy * chunkHeight) * (chunkWidth + 1) + (x - cx * chunkWidth)] = c;
            chunk.dirty = true;
        }

        public void SetColor(int x, int y, Color color)
        {
            if (!ContainsVertex(x, y) || numColumns <= 0 || numRows <= 0)
            {
                Debug.LogError("Pix2d: colour vertex (" + x + ", " + y + ") lies outside the map");
                return;
            }
            if (IsEmpty)
                AllocateChunks();
            Color32 c = color;
            int cx = Math.Max(x - 1, 0) / chunkWidth, cy = Math.Max(y - 1, 0) / chunkHeight;
            Store(cx, cy, x, y, c);
            bool rightToo = x != 0 && x % chunkWidth == 0 && cx + 1 < numColumns;
            bool upToo = y != 0 && y % chunkHeight == 0 && cy + 1 < numRows;
            if (rightToo)
                Store(cx + 1, cy, x, y, c);
            if (upToo)
                Store(cx, cy + 1, x, y, c);
            if (rightToo && upToo)
                Store(cx + 1, cy + 1, x, y, c);
        }

        public void FillChunk(ColorChunk chunk)
        {
            Color32 c = clearColor;
            for (int i = 0; i < chunk.colors.Length; ++i)
                chunk.colors[i] = c;
        }

        public void Clear(Color color)
        {
            clearColor = color;
            foreach (ColorChunk chunk in chunks)
                FillChunk(chunk);
            ReleaseUniformChunks();
        }

        public void ReleaseChunkIfUniform(ColorChunk chunk)
        {
            Color32 c = clearColor;
            foreach (Color32 k in chunk.colors)
                if (k.r != c.r || k.g != c.g || k.b != c.b || k.a != c.a)
                    return;
            chunk.colors = new Color32[0];
        }

        public void ReleaseUniformChunks()
        {
            foreach (ColorChunk chunk in chunks)
                ReleaseChunkIfUniform(chunk);
        }

        public void ClearDirtyFlags()
        {
            foreach (ColorChunk chunk in chunks)
                if (chunk != null)
                    chunk.dirty = false;
        }
    }
}
