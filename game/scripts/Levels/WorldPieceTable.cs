using System;
using VeltoEngine;

namespace Levels
{
    [Serializable]
    public class WorldPieceTable
    {
        public GameObject prefab1, prefab2, prefab3, prefab4, prefab5, prefab6, prefab7, prefab8, prefab9;
    }
}
