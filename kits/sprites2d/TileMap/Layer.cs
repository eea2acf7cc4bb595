using System;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// The tiles of one layer of a map, cut into chunks that are allocated
    /// on their first write and rebuilt only when dirty.
    [Serializable]
    public class Layer
    {
        public SpriteChannel spriteChannel;
        public GameObject gameObject;
        public int hash;
        public int width;
        public int height;
        public int numColumns;
        public int numRows;
        public int chunkWidth;
        public int chunkHeight;

        public Layer()
        {
            spriteChannel = new SpriteChannel();
        }

        public Layer(int hash, int width, int height, int chunkWidth, int chunkHeight)
        {
            spriteChannel = new SpriteChannel();
            Init(hash, width, height, chunkWidth, chunkHeight);
        }

        public void Init(int hash, int width, int height, int chunkWidth, int chunkHeight)
        {
            this.hash = hash;
            this.width = width;
            this.height = height;
            this.chunkWidth = chunkWidth;
            this.chunkHeight = chunkHeight;
            numColumns = chunkWidth > 0 ? (width + chunkWidth - 1) / chunkWidth : 0;
            numRows = chunkHeight > 0 ? (height + chunkHeight - 1) / chunkHeight : 0;
            if (numColumns < 0 || numRows < 0)
                numColumns = numRows = 0;
            SpriteChunk[] chunks = new SpriteChunk[numColumns * numRows];
            for (int i = 0; i < chunks.Length; ++i)
                chunks[i] = new SpriteChunk();
            spriteChannel.chunks = chunks;
        }

        public bool IsEmpty { get { return spriteChannel.chunks == null || spriteChannel.chunks.Length == 0; } }

        public SpriteChunk GetChunk(int cx, int cy) { return spriteChannel.chunks[cx + cy * numColumns]; }

        public int[] GetChunkTileIds(int cx, int cy) { return GetChunk(cx, cy).tileIds; }

        public bool Contains(int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && !IsEmpty; }

        public SpriteChunk LocateTile(int x, int y, out int offset)
        {
            int cx = x / chunkWidth, cy = y / chunkHeight;
            offset = (y - cy * chunkHeight) * chunkWidth + (x - cx * chunkWidth);
            return GetChunk(cx, cy);
        }

        // Cells outside the layer are refused with one error: the chunk
        // arithmetic would otherwise land on another cell.
        bool CheckCell(int x, int y)
        {
            if (Contains(x, y))
                return true;
            Debug.LogError("Pix2d: tile (" + x + ", " + y + ") lies outside the " + width + " x " + height + " layer");
            return false;
        }

        public bool TryGetRawTile(int x, int y, ref int raw)
        {
            if (!CheckCell(x, y))
                return false;
            int offset;
            SpriteChunk chunk = LocateTile(x, y, out offset);
            if (chunk.IsEmpty)
                return false;
            raw = chunk.tileIds[offset];
            return true;
        }

        public int GetRawTile(int x, int y)
        {
            int raw = -1;
            return TryGetRawTile(x, y, ref raw) ? raw : -1;
        }

        public int GetTile(int x, int y)
        {
            int raw = -1;
            if (!TryGetRawTile(x, y, ref raw) || raw == -1)
                return -1;
            return raw & 0x00FFFFFF;
        }

        public int GetTileFlags(int x, int y)
        {
            int raw = -1;
            if (!TryGetRawTile(x, y, ref raw) || raw == -1)
                return 0;
            return raw & unchecked((int)0xFF000000);
        }

        public void StoreRawTile(int x, int y, int raw)
        {
            if (!CheckCell(x, y))
                return;
            int offset;
            SpriteChunk chunk = LocateTile(x, y, out offset);
            EnsureChunkTiles(chunk);
            chunk.tileIds[offset] = raw;
            chunk.dirty = true;
        }

        public void SetRawTile(int x, int y, int raw) { StoreRawTile(x, y, raw); }

        public void SetTile(int x, int y, int tile)
        {
            if (!CheckCell(x, y))
                return;
            StoreRawTile(x, y, tile == -1 ? -1 : tile | GetTileFlags(x, y));
        }

        public void SetTileFlags(int x, int y, int flags)
        {
            if (!CheckCell(x, y))
                return;
            int t = GetTile(x, y);
            if (t == -1)
                return;
            StoreRawTile(x, y, flags | t);
        }

        public void ClearTile(int x, int y) { SetTile(x, y, -1); }

        public void EnsureChunkTiles(SpriteChunk chunk)
        {
            if (!chunk.IsEmpty)
                return;
            int[] ids = new int[chunkWidth * chunkHeight];
            for (int i = 0; i < ids.Length; ++i)
                ids[i] = -1;
            chunk.tileIds = ids;
        }

        public void ReleaseChunkIfBlank(SpriteChunk chunk)
        {
            if (chunk.tileIds != null)
                foreach (int raw in chunk.tileIds)
                    if (raw != -1)
                        return;
            chunk.tileIds = new int[0];
        }

        public void ReleaseBlankChunks()
        {
            foreach (SpriteChunk chunk in spriteChannel.chunks)
                ReleaseChunkIfBlank(chunk);
        }

        public void ReleaseBlankDirtyChunks()
        {
            foreach (SpriteChunk chunk in spriteChannel.chunks)
                if (chunk.dirty)
                    ReleaseChunkIfBlank(chunk);
        }

        public void ClearDirtyFlags()
        {
            foreach (SpriteChunk chunk in spriteChannel.chunks)
                chunk.dirty = false;
        }

        public int CountAllocatedChunks()
        {
            int count = 0;
            foreach (SpriteChunk chunk in spriteChannel.chunks)
                if (!chunk.IsEmpty)
                    ++count;
            return count;
        }

        public void DestroyChunkObjects(Pix2dTileMap map)
        {
            foreach (SpriteChunk chunk in spriteChannel.chunks)
                if (chunk.HasObjects)
                {
                    chunk.DestroyColliders(map);
                    chunk.DestroyObjects(map);
                }
        }
    }
}
