using System;

namespace Levels
{
    [Serializable]
    public class WorldPieceSet
    {
        public WorldPieceTable table;
    }
}
