using System.Globalization;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// Lays a background layer's row of hill tiles along the current
    /// mountain's line, so the hills keep to the height the camera rides at
    /// across the whole course. Each mountain's row gives the line's height
    /// at every tile's ends (tiles.Length + 1 values, the rows one after the
    /// other in the order of mountains); each tile is turned and its picture
    /// stretched so that the line its top edge lies tileTop under runs from
    /// one end's point to the next.
    public class HillRow : MonoBehaviour
    {
        const string NoRowLog = "HillRow: {0} holds no row for mountain {1}; its tiles stay where the scene put them";

        public int[] mountains;
        public float[] heights;
        public Transform[] tiles;
        /// Where the first tile's left end lies along the layer, and the step from one end to the next.
        public float firstEnd;
        public float tileWidth;
        public float tileHeight;
        /// Metres from the line down to the tile's top edge: the clear rows over the crests are cut off its picture.
        public float tileTop;
        /// The width the tile's picture covers unstretched.
        public float pictureWidth;

        /// Before the first frame draws, and before the scroller moves the layer.
        void Awake()
        {
            Lay(LevelOrder.CurrentMountain);
        }

        public void Lay(int mountain)
        {
            int row = mountains == null ? -1 : System.Array.IndexOf(mountains, mountain);
            int count = tiles == null ? 0 : tiles.Length;
            if (row < 0 || heights == null || heights.Length < (row + 1) * (count + 1))
            {
                Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, NoRowLog, name, mountain));
                return;
            }
            int first = row * (count + 1);
            for (int i = 0; i < count; i++)
            {
                if (tiles[i] == null)
                    continue;
                float left = firstEnd + i * tileWidth;
                float rise = heights[first + i + 1] - heights[first + i];
                float chord = Mathf.Sqrt(tileWidth * tileWidth + rise * rise);
                float sine = rise / chord, cosine = tileWidth / chord;
                // The chord's middle; the tile's centre its top and half its height below, across the turn.
                float middleX = left + tileWidth / 2f, middleY = (heights[first + i] + heights[first + i + 1]) / 2f;
                float below = tileTop + tileHeight / 2f;
                Transform tile = tiles[i];
                float depth = tile.localPosition.z;
                tile.localPosition = new Vector3(middleX + sine * below, middleY - cosine * below, depth);
                float half = Mathf.Atan2(rise, tileWidth) / 2f;
                tile.localRotation = new Quaternion(0f, 0f, Mathf.Sin(half), Mathf.Cos(half));
                tile.localScale = new Vector3(chord / pictureWidth, 1f, 1f);
            }
        }
    }
}
