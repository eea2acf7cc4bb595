using System.Globalization;
using VeltoEngine;

namespace Ghosts
{
    /// How far one object is ahead of another, in whole units rounded up:
    /// green while ahead, red otherwise. The colour is written only when it
    /// changes.
    public class GhostGapLabel : MonoBehaviour
    {
        public Pix2dTextMesh text;
        public GameObject subject;
        public GameObject rival;
        public Color32 aheadColour = new Color32(38, 210, 96, 255);
        public Color32 behindColour = new Color32(223, 41, 41, 255);

        void Awake()
        {
            text = GetComponent<Pix2dTextMesh>();
            SetVisible(false);
        }

        public void SetVisible(bool visible)
        {
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = visible;
        }

        void Update()
        {
            int gap = Mathf.CeilToInt(subject.transform.position.x - rival.transform.position.x);
            text.text = gap.ToString(CultureInfo.InvariantCulture) + Literals.GapSuffix;
            Color wanted = gap > 0 ? (Color)aheadColour : (Color)behindColour;
            if (text.color != wanted)
                text.color = wanted;
        }
    }
}
