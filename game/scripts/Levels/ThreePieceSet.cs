using System;
using VeltoEngine;

namespace Levels
{
    [Serializable]
    public class ThreePieceSet
    {
        public GameObject prefab1, prefab2, prefab3;
    }
}
