using System;
using VeltoEngine;

namespace Levels
{
    [Serializable]
    public class FivePieceSet
    {
        public GameObject prefab1, prefab2, prefab3, prefab4, prefab5;
    }
}
