using System.Globalization;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// The hills' material takes the current world's colours at start: the
    /// worlds share the hills' pictures, each drawn in its own palette.
    public class HillPalette : MonoBehaviour
    {
        const string WrongCountLog =
            "HillPalette: {0} holds {1} colours, not {2} for each of its worlds; the hills keep their colours";

        /// The material's colour properties, and their colours world by world in the worlds' order.
        public string[] names;
        public Color[] colours;
        /// A hill tile: its material is the one every tile draws with.
        public Pix2dBaseSprite tile;

        void Start()
        {
            int count = names == null ? 0 : names.Length;
            int world = LevelOrder.CurrentWorld;
            if (count == 0 || colours == null || colours.Length % count != 0 || world < 0 ||
                (world + 1) * count > colours.Length)
            {
                Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, WrongCountLog, name,
                                               colours == null ? 0 : colours.Length, count));
                return;
            }
            Material material = tile.GetComponent<Renderer>().sharedMaterial;
            for (int i = 0; i < count; i++)
                material.SetColor(names[i], colours[world * count + i]);
        }
    }
}
