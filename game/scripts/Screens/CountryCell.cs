using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// One country of the picker's grid: its flag and label, announcing
    /// its country when pressed.
    public class CountryCell : TouchTarget
    {
        public readonly Signal Chosen = new Signal(typeof(PlayerFlag));
        public Pix2dBaseSprite sprite;
        public Pix2dTextMesh label;
        public PlayerFlag country;

        protected override void Start()
        {
            base.Start();
            sprite = GetComponent<Pix2dBaseSprite>();
            Pressed.AddListener(gameObject, nameof(OnTapped));
        }

        public void OnTapped() { Chosen.Send(country); }

        public void Show(PlayerFlag shown)
        {
            if (sprite == null)
                sprite = GetComponent<Pix2dBaseSprite>();
            if (sprite != null)
                sprite.SetSprite(shown.ToString());
            if (label != null)
                label.text = EnumLabel.ToText(shown);
            country = shown;
        }

        Vector3 Size
        {
            get
            {
                Renderer view = sprite != null ? sprite.GetComponent<Renderer>() : GetComponent<Renderer>();
                return view != null ? view.bounds.size : Vector3.zero;
            }
        }

        public float Width() { return Size.x; }
        public float Height() { return Size.y; }
    }
}
