using System.Collections.Generic;
using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// A grid of colour swatches for one skin class, keeping the chosen
    /// colour; announces itself after every selection. A picker without
    /// swatches builds nothing and neither selects nor randomizes.
    public class ColorPicker : MonoBehaviour
    {
        public List<Color> colours = new List<Color>();
        public ColorSwatch swatchTemplate;
        public List<ColorSwatch> swatches = new List<ColorSwatch>();
        public readonly Signal Changed = new Signal(typeof(ColorPicker));
        public int columns = 3;
        public float spacing = 50f;
        public VornSkinItemClass skinClass;
        public Color chosenColour = new Color(0f, 0f, 0f, 0f);
        public VornSkinItemClass activeClass;
        bool chosen;

        void Start() { Build(); }

        public void Build()
        {
            Vector3 origin = transform.position;
            int column = 0;
            for (int i = 0; i < colours.Count; i++)
            {
                ColorSwatch swatch = (ColorSwatch)Instantiate(swatchTemplate);
                swatch.gameObject.SetActive(true);
                // The copy is made at the top of the scene: under the picker
                // it takes its template's own scale, so it keeps the
                // template's size on a scaled screen, and is measured then.
                swatch.transform.parent = transform;
                swatch.transform.localScale = swatchTemplate.transform.localScale;
                float x = (swatch.Width() + spacing) * column;
                float y = -(swatch.Height() + spacing) * (i / columns);
                swatch.transform.position = new Vector3(origin.x + x, origin.y + y, origin.z);
                swatch.name = Literals.SwatchPrefix + i.ToString(System.Globalization.CultureInfo.InvariantCulture);
                swatch.SetColour(colours[i]);
                swatch.SetSelected(false);
                swatch.Chosen.AddListener(gameObject, nameof(Select));
                swatches.Add(swatch);
                column = column + 1 == columns ? 0 : column + 1;
            }
            activeClass = skinClass;
        }

        public void SelectFirst()
        {
            if (swatches.Count == 0)
                return;
            swatches[0].SetSelected(true);
            Select(swatches[0]);
        }

        public void Randomize()
        {
            if (swatches.Count == 0)
                return;
            ColorSwatch swatch = swatches[Random.Range(0, swatches.Count)];
            swatch.SetSelected(true);
            Select(swatch);
        }

        public void Select(ColorSwatch swatch)
        {
            foreach (ColorSwatch other in swatches)
                other.SetSelected(false);
            swatch.SetSelected(true);
            chosenColour = swatch.GetColour();
            chosen = true;
            Changed.Send(this);
        }

        public Color GetColour() { return chosenColour; }
        /// Whether a swatch was selected: until then the class wears its art's own colours.
        public bool HasChoice() { return chosen; }
        public VornSkinItemClass GetSkinClass() { return activeClass; }
    }
}
