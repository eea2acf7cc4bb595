using System;

namespace Pix2dRuntime.TileMap
{
    /// A layer's chunks, row-major: chunk (cx, cy) at cx + cy * columns.
    [Serializable]
    public class SpriteChannel
    {
        public SpriteChunk[] chunks = new SpriteChunk[0];
    }
}
