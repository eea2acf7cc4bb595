using Enums;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// A zone that shows its hint once when the rider enters it.
    public class HintTrigger : MonoBehaviour
    {
        public HintKind kind;

        public static readonly Signal HintEntered = new Signal(typeof(string));

        void Start()
        {
            HintPanel.HintsDismissed.AddListener(gameObject, nameof(Disable));
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(Names.Tags.Player))
                return;
            HintEntered.Send(kind.ToString());
            gameObject.SetActive(false);
        }

        public void Disable()
        {
            gameObject.SetActive(false);
        }
    }
}
