using System.Collections.Generic;
using VeltoEngine;

namespace Scenery
{
    /// A row of tiles scrolled left at a rate in tile widths per second; a
    /// tile that leaves the view on the left goes back to the right end.
    public class ScrollingStrip : MonoBehaviour
    {
        public Camera viewCamera;
        public Pix2dBaseSprite[] tiles;
        public List<StripTile> records = new List<StripTile>();
        public float speed;
        public float extent;
        public Vector3 workPosition;
        public int tileCount;
        public float viewWidth;

        void Awake()
        {
            string cameraName = name == Literals.MainStripName ? Literals.MainCameraName : Literals.BackgroundCameraName;
            GameObject found = GameObject.Find(cameraName);
            if (found != null)
                viewCamera = found.GetComponent<Camera>();
            tiles = GetComponentsInChildren<Pix2dBaseSprite>();
            extent = Mathf.Abs(tiles[tiles.Length - 1].transform.position.x - tiles[0].transform.position.x);
            foreach (Pix2dBaseSprite tile in tiles)
                records.Add(new StripTile(tile, tile.GetBounds().size.x));
            tileCount = records.Count;
            viewWidth = ViewWidth();
        }

        void FixedUpdate()
        {
            float r = transform.position.x;
            for (int i = 0; i < tileCount; i++)
            {
                StripTile record = records[i];
                Transform t = record.sprite.transform;
                workPosition = t.position;
                workPosition.x -= speed * record.width * Time.fixedDeltaTime;
                if (workPosition.x < r - viewWidth - extent / 2f)
                    workPosition.x = r + extent / 2f + viewWidth;
                t.position = workPosition;
            }
        }

        public float ViewHeight()
        {
            return 2f * viewCamera.orthographicSize;
        }

        public float ViewWidth()
        {
            return ViewHeight() * viewCamera.aspect;
        }

        public static float SpriteWidth(GameObject holder)
        {
            return holder.GetComponent<Pix2dBaseSprite>().GetBounds().size.x;
        }
    }
}
