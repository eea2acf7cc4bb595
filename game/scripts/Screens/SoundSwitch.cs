using Enums;
using Sound;
using VeltoEngine;

namespace Screens
{
    /// Binds the switch on its object to the sound manager's sound switch,
    /// and keeps the choice for the next launch.
    /// Setting the switch at start sends its state, so the forced click plays once then.
    public class SoundSwitch : MonoBehaviour
    {
        public const string ToggledHandler = "OnToggled";
        ToggleSwitch toggle;

        void Start()
        {
            toggle = GetComponent<ToggleSwitch>();
            toggle.changed.AddListener(gameObject, ToggledHandler);
            toggle.SetState(SoundManager.IsSoundOn());
        }

        public void OnToggled(bool on)
        {
            SoundManager.PlayOneShot(SoundId.Effect02, 1f, true);
            SoundManager.SetSoundOn(on);
            SoundManager.StoreChoice(Sound.Literals.SoundOnKey, on);
        }
    }
}
