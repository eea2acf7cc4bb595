using Enums;
using Sound;
using VeltoEngine;

namespace Screens
{
    /// Binds the switch on its object to the sound manager's music switch,
    /// and keeps the choice for the next launch.
    public class MusicSwitch : MonoBehaviour
    {
        ToggleSwitch toggle;

        void Start()
        {
            toggle = GetComponent<ToggleSwitch>();
            toggle.changed.AddListener(gameObject, SoundSwitch.ToggledHandler);
            toggle.SetState(SoundManager.IsMusicOn());
        }

        public void OnToggled(bool on)
        {
            SoundManager.PlayOneShot(SoundId.Effect02, 1f, true);
            SoundManager.SetMusicOn(on);
            SoundManager.StoreChoice(Sound.Literals.MusicOnKey, on);
        }
    }
}
