using Enums;
using Profile;
using Screens;
using Signals;
using Sound;
using VeltoEngine;
using Worlds;

namespace Menus
{
    /// One mountain of the selection: a radio button that can be locked and
    /// shows the medals its saved best time earns.
    public class MountainButton : TouchTarget
    {
        /// A locked button's picture.
        static readonly Color LockedTint = new Color(0.7f, 0.7f, 0.7f, 1f);

        public static readonly Signal mountainSelected = new Signal(typeof(Mountain));
        /// A tap on a locked button: the screen says what opens it.
        public static readonly Signal LockedTapped = new Signal(typeof(Mountain));
        public Pix2dBaseSprite selectedSprite;
        public Pix2dBaseSprite normalSprite;
        public Pix2dBaseSprite lockIcon;
        public MedalRow medalRow;
        public Signal buttonSelected;
        public Mountain mountain;
        public int slot;
        public bool locked;
        public bool selected;

        public MountainButton()
        {
            buttonSelected = new Signal(typeof(MountainButton));
        }

        protected override void Start()
        {
            base.Start();
            Tapped.AddListener(gameObject, nameof(OnClick));
            mountainSelected.AddListener(gameObject, nameof(Deselect));
            if (!locked && medalRow != null)
                medalRow.Show(MedalCount());
        }

        /// The same rule as the results screen: a best time at a threshold
        /// earns that medal.
        public int MedalCount()
        {
            float best = StateModel.HasCurrent ? StateModel.GetBestTime((int)mountain) : 0f;
            return MedalRules.MedalForTime(mountain, best);
        }

        public void OnClick()
        {
            if (locked)
            {
                LockedTapped.Send(mountain);
                return;
            }
            SoundManager.PlayOneShot((SoundId)1, 1f, false);
            mountainSelected.Send(mountain);
            buttonSelected.Send(this);
            SetSelected(true);
            selected = true;
        }

        public void Deselect(Mountain chosen)
        {
            SetSelected(false);
            selected = false;
        }

        public void SetSelected(bool on)
        {
            if (selectedSprite != null)
                selectedSprite.GetComponent<Renderer>().enabled = on;
            if (normalSprite != null)
                normalSprite.GetComponent<Renderer>().enabled = !on;
        }

        public void SetLocked(bool value)
        {
            locked = value;
            if (lockIcon != null)
                lockIcon.GetComponent<Renderer>().enabled = value;
            if (value)
            {
                if (normalSprite != null)
                    normalSprite.color = LockedTint;
                if (medalRow != null)
                    medalRow.Show(0);
            }
            else if (normalSprite != null)
            {
                normalSprite.color = Color.white;
            }
        }

        public bool IsLocked() { return locked; }
        public bool IsSelected() { return selected; }
        public Mountain GetMountain() { return mountain; }
        public int GetSlot() { return slot; }
        public string GetMountainName() { return mountain.ToString(); }
    }
}
