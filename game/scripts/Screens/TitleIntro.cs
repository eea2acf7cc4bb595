using System.Collections.Generic;
using Enums;
using Profile;
using Scenes;
using Services;
using Skins;
using Sound;
using VeltoEngine;

namespace Screens
{
    /// The title screen's opening: after a second an object falls to
    /// height 0, bursts play with a sound, a second object rises, and two
    /// seconds later the music starts, the figures' animations are queued
    /// and the group slides back home. Time is counted in fixed steps a
    /// frame, whatever the frame time.
    public class TitleIntro : MonoBehaviour
    {
        public static float step = 0.1f;

        public GameObject fallingObject;
        public GameObject risingObject;
        public ParticleSystem[] bursts;
        public MenuButton startButton;
        public GameObject variantA;
        public GameObject variantB;
        public SkeletonAnimationHelper[] animations = new SkeletonAnimationHelper[4];
        public VornSkinApplier figure;
        public Vector3 movingPosition;
        public int phase;
        public float timer;
        public bool finaleStarted;
        public Vector3 homePosition;

        void Start()
        {
            int progress = StoredProgress();
            if (progress == 1 || progress == 2)
            {
                if (variantA != null)
                    variantA.SetActive(progress == 1);
                if (variantB != null)
                    variantB.SetActive(progress == 2);
            }
            homePosition = transform.position;
            transform.position = homePosition + new Vector3(25f, 0f, 0f);
            phase = 0;
            if (startButton != null)
                startButton.Clicked.AddListener(gameObject, nameof(OnStart));
            ApplyPlayerSkin();
        }

        /// The current profile's progress. The title is the first level, and
        /// no profile is current before the menu picks one: then the stored
        /// selected player's, so a returning player sees the banner earned.
        public static int StoredProgress()
        {
            if (StateModel.HasCurrent)
                return StateModel.GetProgress();
            PlayerObj player = StoredPlayer();
            return player != null ? player.Progress : 0;
        }

        /// The stored selected player: no profile is current at the title.
        static PlayerObj StoredPlayer()
        {
            if (StateModel.HasCurrent)
                return StateModel.Current.Player;
            int selected = PlayerRoster.GetSelectedPlayerId();
            return PlayerRoster.HasPlayer(selected) ? PlayerRoster.GetPlayer(selected) : null;
        }

        /// The runner figure, then every other figure of the line-up, in the
        /// player's colours (no items: the figures keep their own outfits).
        /// Without a player they keep the skeleton's own colours.
        public void ApplyPlayerSkin()
        {
            PlayerObj player = StoredPlayer();
            if (player == null)
                return;
            List<VornSkinApplier> dressed = new List<VornSkinApplier>();
            if (figure != null)
                dressed.Add(figure);
            foreach (SkeletonAnimationHelper helper in animations)
            {
                VornSkinApplier applier = helper != null ? helper.GetComponent<VornSkinApplier>() : null;
                if (applier != null && !dressed.Contains(applier))
                    dressed.Add(applier);
            }
            foreach (VornSkinApplier applier in dressed)
                applier.ApplyDefaults(null, player.Colour10, player.Colour8, player.Colour17, player.Colour18, 0);
        }

        public void OnStart() { SceneLoader.LoadLevel(Names.Levels.Start); }

        void Update()
        {
            if (phase == 0)
            {
                timer += Time.fixedDeltaTime;
                if (timer > 1f)
                {
                    movingPosition = fallingObject.transform.position;
                    phase = 1;
                }
            }
            else if (phase == 1)
            {
                if (fallingObject.transform.position.y <= 0f)
                {
                    timer = 0f;
                    if (bursts != null)
                        foreach (ParticleSystem burst in bursts)
                            if (burst != null)
                                burst.Play();
                    SoundManager.PlayRepeated(SoundId.Effect38, 1f, 2, 0.2f);
                    movingPosition = risingObject.transform.position;
                    phase = 2;
                }
                else
                {
                    movingPosition.y -= 2f * step;
                    fallingObject.transform.position = movingPosition;
                }
            }
            else if (phase == 2)
            {
                movingPosition.y += step;
                risingObject.transform.position = movingPosition;
                if (timer > 2f && !finaleStarted)
                    Finale();
                timer += Time.fixedDeltaTime;
            }
        }

        void Finale()
        {
            finaleStarted = true;
            SoundManager.PlayMusic(MusicKind.Title, false);
            for (int i = 0; i < animations.Length; i++)
                if (animations[i] != null)
                    animations[i].Play(Literals.TitleAnimations[i % Literals.TitleAnimations.Length], true, true, 0f);
            Twine.To(transform, 1.5f, new TweenParms().Prop(Literals.WorldPositionMember, homePosition)
                .Ease(EaseKind.ElasticOut));
            Debug.Log(Literals.TitleFinale);
        }
    }
}
