using System.Collections.Generic;
using System.Globalization;
using Enums;
using Profile;
using Scenes;
using Screens;
using Services;
using Skins;
using Sound;
using Worlds;
using VeltoEngine;

namespace Menus
{
    /// The main menu: the selected player's figure and completion, five
    /// buttons and three panels, and its intro. Once the intro animation
    /// passes frame 8 the music starts, the figure enters and the overlay
    /// fades out; two seconds into the music the pieces slide home. Without
    /// any player buttons 1 and 2 are off and play leads to player creation.
    public class MainMenuScreen : MonoBehaviour
    {
        /// The intro's piece of music: value 5.
        public const MusicKind IntroMusic = MusicKind.Menu;
        public const float Hidden = 999999f;
        public const float SideShift = 900f;
        public const float RiseShift = 350f;
        public const float DropShift = 217f;
        public const float PercentPerMedal = 1.96f;

        public SkeletonAnimationHelper character;
        public VornSkinApplier lookApplier;
        public MenuButton button1;
        public MenuButton button2;
        public GameObject block3;
        public MenuButton button3;
        public GameObject playerBlock;
        public Pix2dTextMesh completionLabel;
        public MenuButton button4;
        public MenuButton button5;
        public GameObject playerExtra;
        /// The selected player's name, shown on the extra piece beside the block.
        public Pix2dTextMesh playerName;
        public Pix2dSpriteAnimator introAnimator;
        public Pix2dSpriteAnimator animatorA;
        public Pix2dSpriteAnimator animatorB;
        public Pix2dSpriteAnimator animatorC;
        public Pix2dSpriteAnimator animatorD;
        public GameObject panel1;
        public GameObject panel3;
        public Pix2dBaseSprite overlay;
        public GameObject panel2;
        public Transform anchorA;
        public Transform anchorB;
        public bool introStarted;
        public bool slideStarted;
        public float overlayAlpha = 1f;
        public Color overlayColour = new Color(1f, 1f, 1f, 1f);
        Renderer overlayRenderer;
        public bool noPlayer = true;

        void Start()
        {
            Debug.Log(Literals.PlatformPrefix + Pix2dSystem.CurrentPlatform);
            Listen(button1, nameof(OnSkins));
            Listen(button3, nameof(OnPlay));
            Listen(button4, nameof(OpenPanel1));
            Listen(button2, nameof(OpenPanel2));
            Listen(button5, nameof(OpenPanel3));
            StartRefresh();
        }

        void Listen(MenuButton button, string handler)
        {
            if (button != null)
                button.Clicked.AddListener(gameObject, handler);
        }

        public void StartRefresh() { Refresh(); }

        public void Refresh()
        {
            List<PlayerObj> players = PlayerRoster.LoadPlayersFromJson();
            if (PlayerRoster.GetSelectedPlayerId() == 0 && players.Count == 0)
            {
                SetInteractable(button2, false);
                SetInteractable(button1, false);
                ArrangeForIntro(true);
                PlayIntro();
                if (character != null)
                    character.transform.position = new Vector3(0f, Hidden, 0f);
                if (completionLabel != null)
                    completionLabel.GetComponent<Renderer>().enabled = false;
                return;
            }
            noPlayer = false;
            int selected = PlayerRoster.GetSelectedPlayerId();
            if (selected == 0 && players.Count > 0)
                selected = players[0].Id;
            if (!PlayerRoster.HasPlayer(selected))
            {
                // The roster cannot make a profile of a player it lacks.
                Debug.LogWarning(Literals.UnknownSelection + selected);
                selected = players.Count > 0 ? players[0].Id : selected;
            }
            if (PlayerRoster.HasPlayer(selected))
            {
                PlayerRoster.SelectPlayer(selected);
                if (playerName != null)
                    View.TextFit.Show(playerName, PlayerRoster.GetPlayer(selected).Name);
            }
            ArrangeForIntro(false);
            PlayIntro();
            ShowPlayerLook();
            if (completionLabel != null)
            {
                completionLabel.GetComponent<Renderer>().enabled = true;
                completionLabel.text = CompletionPercent() + Literals.PercentSuffix;
            }
        }

        static void SetInteractable(MenuButton button, bool value)
        {
            if (button != null)
                button.SetInteractable(value);
        }

        /// The medals' share of all: 1.96 a medal step on every mountain
        /// played (a time of 0 is not played; the tutorial has no medals),
        /// rounded half to even.
        public static string CompletionPercent()
        {
            float total = 0f;
            foreach (Mountain mountain in System.Enum.GetValues(typeof(Mountain)))
            {
                float time = StateModel.GetBestTime((int)mountain);
                if (time != 0f)
                    total = total + PercentPerMedal * MedalRules.EarnedMedal(mountain, time);
            }
            return Mathf.Round(total).ToString(CultureInfo.InvariantCulture);
        }

        public void ShowPlayerLook()
        {
            if (lookApplier == null || !StateModel.HasCurrent)
                return;
            int id = StateModel.GetId();
            lookApplier.ApplyDefaults(PlayerRoster.GetWornItems(id), PlayerRoster.GetPlayerColor10(id),
                                      PlayerRoster.GetPlayerColor8(id), PlayerRoster.GetPlayerColor17(id),
                                      PlayerRoster.GetPlayerColor18(id), 0);
        }

        public void PlayIntro()
        {
            if (introAnimator == null)
                return;
            introAnimator.ClipCompleted = DestroyAnimated;
            introAnimator.Play();
        }

        public void DestroyAnimated(Pix2dSpriteAnimator animator, Pix2dSpriteAnimationClip clip)
        {
            Object.Destroy(animator.gameObject);
        }

        static void Shift(GameObject piece, float dx, float dy)
        {
            if (piece == null)
                return;
            Vector3 p = piece.transform.position;
            piece.transform.position = new Vector3(p.x + dx, p.y + dy, p.z);
        }

        static void Shift(Component piece, float dx, float dy)
        {
            if (piece != null)
                Shift(piece.gameObject, dx, dy);
        }

        /// Moves the pieces away so that the slide-in brings them back.
        public void ArrangeForIntro(bool withoutPlayer)
        {
            Transform anchor = withoutPlayer ? anchorA : anchorB;
            if (playerBlock != null && anchor != null)
                playerBlock.transform.position = anchor.position;
            if (withoutPlayer)
                Shift(playerBlock, 0f, -RiseShift);
            else
                Shift(playerBlock, SideShift, 0f);
            Shift(button5, 0f, DropShift);
            Shift(button4, 0f, DropShift);
            Shift(block3, 0f, -RiseShift);
            Shift(button1, -SideShift, 0f);
            Shift(button2, -SideShift, 0f);
            if (playerExtra != null)
            {
                if (withoutPlayer)
                    playerExtra.SetActive(false);
                else
                    Shift(playerExtra, SideShift, 0f);
            }
        }

        void Update()
        {
            if (!introStarted && introAnimator != null && introAnimator.CurrentFrame > 8)
                BeginIntro();
            if (!slideStarted && SoundManager.GetMusicTime() > 2f)
                SlideIn();
            if (introStarted && overlay != null)
            {
                overlayColour.a = overlayAlpha;
                overlay.color = overlayColour;
                // Faded out, the cover shows nothing but would still blend a
                // whole screen every refresh.
                if (overlayRenderer == null)
                    overlayRenderer = overlay.GetComponent<Renderer>();
                if (overlayRenderer != null)
                    overlayRenderer.enabled = overlayAlpha > 0f;
            }
        }

        void BeginIntro()
        {
            introStarted = true;
            SoundManager.PlayMusic(IntroMusic, false);
            if (character != null)
            {
                character.Play(Literals.IntroEntrance, false, false, 0f);
                character.Play(Literals.IntroLoop, true, true, 0f);
            }
            Color white = new Color(1f, 1f, 1f, 1f);
            foreach (Component piece in new Component[] { animatorA, animatorC, animatorB, animatorD, overlay })
            {
                Pix2dBaseSprite sprite = piece != null ? piece.GetComponent<Pix2dBaseSprite>() : null;
                if (sprite != null)
                    sprite.color = white;
            }
            Twine.To(this, 0.6f, Literals.OverlayAlphaMember, 0f);
            if (animatorA != null)
                animatorA.Play();
            if (animatorC != null)
                animatorC.Play();
            foreach (Pix2dSpriteAnimator passing in new[] { animatorB, animatorD })
                if (passing != null)
                {
                    passing.ClipCompleted = DestroyAnimated;
                    passing.Play();
                }
        }

        static void Slide(Component piece, float dx, float dy)
        {
            if (piece != null)
                Slide(piece.gameObject, dx, dy);
        }

        static void Slide(GameObject piece, float dx, float dy)
        {
            if (piece == null)
                return;
            Vector3 p = piece.transform.position;
            Tweener tween = Twine.To(piece.transform, 1f, Literals.PositionMember, new Vector3(p.x + dx, p.y + dy, p.z));
            tween.easeType = EaseKind.SineOut;
        }

        void SlideIn()
        {
            slideStarted = true;
            if (noPlayer)
                Slide(playerBlock, 0f, RiseShift);
            else
            {
                Slide(playerBlock, -SideShift, 0f);
                Slide(playerExtra, -SideShift, 0f);
            }
            Slide(button5, 0f, -DropShift);
            Slide(button4, 0f, -DropShift);
            Slide(block3, 0f, RiseShift);
            Slide(button1, SideShift, 0f);
            Slide(button2, SideShift, 0f);
        }

        public void OpenPanel1() { SetActive(panel1); }
        public void OpenPanel2() { SetActive(panel2); }
        public void OpenPanel3() { SetActive(panel3); }

        static void SetActive(GameObject panel)
        {
            if (panel != null)
                panel.SetActive(true);
        }

        public void OnSkins() { SceneLoader.LoadLevel(Names.Levels.Shop); }

        public void OnPlay()
        {
            SceneLoader.LoadLevel(noPlayer ? Names.Levels.Creation : Names.Levels.Mountains);
        }
    }
}
