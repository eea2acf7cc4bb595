using System;
using VeltoEngine;

namespace Levels
{
    [Serializable]
    public class MainPieceSet
    {
        public FourPieceSet fourSet;
        public ThreePieceSet threeSet;
        public FivePieceSet fiveSet;
        public GameObject prefab4, prefab5, prefab6, prefab7, prefab8;
    }
}
