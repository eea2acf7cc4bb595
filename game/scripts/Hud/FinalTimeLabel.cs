using Util;
using VeltoEngine;

namespace Hud
{
    /// Shows the time the run timer announced.
    public class FinalTimeLabel : MonoBehaviour
    {
        Pix2dTextMesh textMesh;

        void Awake()
        {
            textMesh = TimeLabels.FindTextMesh(this);
            Timer.timeSignal.AddListener(gameObject, nameof(ShowTime));
        }

        public void ShowTime(float seconds)
        {
            string shown = Helpers.TimeToText(seconds);
            Debug.Log(Literals.FinalTimeShown + shown);
            if (textMesh != null)
                textMesh.text = shown;
        }
    }
}
