using VeltoEngine;

namespace Samples
{
    /// The generated look of a sample list item: two words, two numbers and
    /// a light colour, written to the item's named children.
    public static class SampleFill
    {
        public static string RandomFirstWord() { return Literals.FirstWords[Random.Range(0, Literals.FirstWords.Length)]; }

        public static string RandomSecondWord() { return Literals.SecondWords[Random.Range(0, Literals.SecondWords.Length)]; }

        public static Color RandomColour()
        {
            return new Color32((byte)Random.Range(192, 255), (byte)Random.Range(192, 255), (byte)Random.Range(192, 255), 255);
        }

        public static void Show(Transform item, string name, string first, string second, Color colour)
        {
            SetText(item, Literals.NameChild, name);
            SetText(item, Literals.FirstNumberChild, first);
            SetText(item, Literals.SecondNumberChild, second);
            Transform swatch = item.Find(Literals.ColourChild);
            Pix2dBaseSprite sprite = swatch != null ? swatch.GetComponent<Pix2dBaseSprite>() : null;
            if (sprite != null)
                sprite.color = colour;
        }

        static void SetText(Transform item, string child, string text)
        {
            Transform found = item.Find(child);
            Pix2dTextMesh mesh = found != null ? found.GetComponent<Pix2dTextMesh>() : null;
            if (mesh != null)
                mesh.text = text;
        }

        public static float WidthOf(Pix2dUILayout layout) { return layout.GetMaxBounds().x - layout.GetMinBounds().x; }
    }
}
