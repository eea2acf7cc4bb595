using System;

namespace Levels
{
    /// The level piece builder's prefabs, edited in the scene, as a tree of sets.
    [Serializable]
    public class PieceLibrary
    {
        public MainPieceSet mainSet;
        public WorldPieceSet worldSet;
    }
}
