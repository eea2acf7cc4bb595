using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// One chunk of a layer: its raw tile values (empty while it holds no
    /// tile) and the objects a build made for it.
    [Serializable]
    public class SpriteChunk
    {
        public int[] tileIds = new int[0];
        public GameObject gameObject;
        public Mesh mesh;
        public MeshCollider meshCollider;
        public Mesh colliderMesh;
        public List<EdgeCollider2D> edgeColliders = new List<EdgeCollider2D>();
        public bool dirty;

        public bool Dirty { get { return dirty; } set { dirty = value; } }

        public bool IsEmpty { get { return tileIds == null || tileIds.Length == 0; } }

        public bool HasObjects
        {
            get
            {
                return gameObject != null || mesh != null || meshCollider != null || colliderMesh != null ||
                       (edgeColliders != null && edgeColliders.Count > 0);
            }
        }

        public void DestroyObjects(Pix2dTileMap map)
        {
            if (mesh != null)
                map.DestroyMesh(mesh);
            if (gameObject != null)
                Pix2dObjectUtility.DestroyImmediate(gameObject);
            mesh = null;
            gameObject = null;
            DestroyColliders(map);
        }

        public void DestroyColliders(Pix2dTileMap map)
        {
            if (colliderMesh != null)
                map.DestroyMesh(colliderMesh);
            if (meshCollider != null)
            {
                Mesh shared = meshCollider.sharedMesh;
                if (shared != null && shared != colliderMesh)
                    map.DestroyMesh(shared);
                Pix2dObjectUtility.DestroyImmediate(meshCollider);
            }
            meshCollider = null;
            colliderMesh = null;
            if (edgeColliders == null)
                edgeColliders = new List<EdgeCollider2D>();
            foreach (EdgeCollider2D edge in edgeColliders)
                if (edge != null)
                    Pix2dObjectUtility.DestroyImmediate(edge);
            edgeColliders.Clear();
        }
    }
}
