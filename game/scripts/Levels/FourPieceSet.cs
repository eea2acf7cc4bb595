using System;
using VeltoEngine;

namespace Levels
{
    [Serializable]
    public class FourPieceSet
    {
        public GameObject prefab1, prefab2, prefab3, prefab4;
    }
}
