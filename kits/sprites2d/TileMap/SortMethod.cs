namespace Pix2dRuntime.TileMap
{
    /// The order chunks and the tiles inside them are visited, named by
    /// the direction of the columns (inner loop) and then the rows.
    public enum SortMethod
    {
        ColumnsUpRowsUp = 0,
        ColumnsUpRowsDown = 1,
        ColumnsDownRowsUp = 2,
        ColumnsDownRowsDown = 3,
    }
}
