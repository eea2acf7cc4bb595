using System;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// The corner colours of one chunk, (w + 1) x (h + 1) of them, or none
    /// while every corner shows the channel's clear colour.
    [Serializable]
    public class ColorChunk
    {
        public Color32[] colors = new Color32[0];
        public bool dirty;

        public bool Dirty { get { return dirty; } set { dirty = value; } }

        public bool IsEmpty { get { return colors == null || colors.Length == 0; } }
    }
}
