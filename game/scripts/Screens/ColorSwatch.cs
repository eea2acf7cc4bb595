using Signals;
using VeltoEngine;

namespace Screens
{
    /// One colour of a colour picker's grid, with its selection frame;
    /// reports a tap on itself.
    public class ColorSwatch : TouchTarget
    {
        public Component frame;
        public Component selectionMark;
        public Pix2dBaseSprite colourSprite;
        public Component unselectedMark;
        public readonly Signal Chosen = new Signal(typeof(ColorSwatch));
        public Color colour;

        protected override void Start()
        {
            base.Start();
            Tapped.AddListener(gameObject, nameof(OnTapped));
        }

        public void OnTapped() { Chosen.Send(this); }

        public void SetSelected(bool selected)
        {
            ButtonLook.Show(unselectedMark, !selected);
            ButtonLook.Show(frame, selected);
            ButtonLook.Show(selectionMark, selected);
        }

        public Color GetColour() { return colour; }

        public void SetColour(Color c)
        {
            colour = c;
            if (colourSprite != null)
                colourSprite.color = c;
        }

        Vector3 FrameSize
        {
            get
            {
                Renderer view = frame != null ? frame.GetComponent<Renderer>() : null;
                return view != null ? view.bounds.size : Vector3.zero;
            }
        }

        public float Width() { return FrameSize.x; }
        public float Height() { return FrameSize.y; }
    }
}
