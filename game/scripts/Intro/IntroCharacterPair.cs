using System.Globalization;
using Course;
using Enums;
using Screens;
using Skins;
using VeltoEngine;

namespace Intro
{
    /// Two figures beside the start; the second goes on to a loop of its own
    /// after its cue.
    public class IntroCharacterPair : MonoBehaviour
    {
        public SkeletonAnimationHelper animatorA;
        public VornSkinApplier skinA;
        public SkeletonAnimationHelper animatorB;
        public VornSkinApplier skinB;

        void Awake()
        {
            CountdownSprite.shownSignal.AddListener(gameObject, nameof(OnCountdownShown));
            CountdownSprite.frameReachedSignal.AddListener(gameObject, nameof(OnCountdownFrame));
        }

        void Start()
        {
            animatorA.Play(IntroAnimations.Idle, true, false, 0f);
            animatorB.Play(IntroAnimations.IdleB, true, false, 0f);
        }

        public void OnCountdownShown()
        {
            animatorA.Play(IntroAnimations.Cue, false, false, 0f);
            animatorB.Play(IntroAnimations.CueB, false, false, 0f);
            animatorB.Play(IntroAnimations.AfterCueB, true, true, 0f);
        }

        public void OnCountdownFrame()
        {
            animatorA.Play(IntroAnimations.Idle, true, true, 0f);
        }

        public void SetWorld(World world)
        {
            string skin = world.ToString().ToLower(CultureInfo.InvariantCulture);
            Debug.Log(IntroAnimations.SettingWorld + skin);
            skinA.SetSkin(skin);
            skinB.SetSkin(skin);
        }
    }
}
