using System;
using VeltoEngine;

/// A prefab instance spawned for a tile: the object and its tile.
[Serializable]
public class Pix2dTilePrefabInstance
{
    public GameObject instance;
    public int x;
    public int y;
    public int layer;
}
