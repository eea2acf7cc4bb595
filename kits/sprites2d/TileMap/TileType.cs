namespace Pix2dRuntime.TileMap
{
    /// Tile shape: rectangles, or staggered diamonds whose odd rows are
    /// shifted right by half a tile.
    public enum TileType
    {
        Rectangle = 0,
        Isometric = 1,
    }
}
