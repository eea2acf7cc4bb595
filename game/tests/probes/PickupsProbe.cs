using System.Collections.Generic;
using System.IO;
using Enums;
using Game;
using Pickups;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// The two boost pickups and the power-up, each a sprite with an idle
    /// and a touched clip (three frames at 30 a second, played once) and a
    /// touch relay. The probe touches each at frame 5, plays the idles once
    /// they hide, kills the player, and touches the power-up again 60 frames
    /// after the first. Lines go to pickups.txt: "frame EVENT" and "frame
    /// shown A B P playing-A playing-B playing-P". A coin beside them is
    /// touched at frame 5, again while its collect clip plays and again
    /// once it hides: "frame coin" for each Collected.
    public class PickupsProbe : MonoBehaviour
    {
        StreamWriter m_Log;
        Pix2dSpriteAnimator m_A, m_B, m_P;
        TouchRelay m_RelayA, m_RelayB, m_RelayP, m_RelayCoin;

        void Put(string line)
        {
            m_Log.WriteLine(Time.frameCount + " " + line);
            m_Log.Flush();
        }

        public void OnPickedA() { Put("picked-a"); }
        public void OnPickedB() { Put("picked-b"); }
        public void OnStarted() { Put("started"); }
        public void OnEnded() { Put("ended"); }
        public void OnCoin() { Put("coin"); }

        static Pix2dSpriteAnimator Pickup<T>(string name, string idle, string touched, Pix2dSpriteCollectionData sprites,
                                             out TouchRelay relay) where T : Component
        {
            GameObject holder = new GameObject(name);
            holder.SetActive(false);
            Pix2dSprite sprite = ProbeSprites.Sprite(holder, sprites, "frame");
            Pix2dSpriteAnimationLibrary library = holder.AddComponent<Pix2dSpriteAnimationLibrary>();
            foreach (string clipName in new[] { idle, touched })
            {
                Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
                clip.name = clipName;
                clip.framesPerSecond = 30f;
                clip.playMode = ClipPlayMode.Once;
                for (int i = 0; i < 3; i++)
                    clip.frames.Add(new Pix2dSpriteAnimationFrame { collection = sprite.Collection, spriteId = 0 });
                library.clips.Add(clip);
            }
            Pix2dSpriteAnimator animator = Pix2dSpriteAnimator.AddAnimatorComponent(holder, library, 0);
            relay = holder.AddComponent<TouchRelay>();
            holder.AddComponent<T>();
            holder.SetActive(true);
            return animator;
        }

        void Start()
        {
            Application.targetFrameRate = 60;
            m_Log = new StreamWriter(ProbeFiles.PathOf("pickups.txt"));
            Pix2dSpriteCollectionData sprites = ProbeSprites.Collection("frame");
            m_A = Pickup<BoostPickupA>("A", "boost-a-idle", "boost-a-touched", sprites, out m_RelayA);
            m_B = Pickup<BoostPickupB>("B", "boost-b-idle", "boost-b-touched", sprites, out m_RelayB);
            m_P = Pickup<BoostPowerUp>("P", "power-idle", "power-touched", sprites, out m_RelayP);
            Pickup<Coin>("Coin", "idle", "collect", sprites, out m_RelayCoin);
            Coin.Collected.AddListener(gameObject, nameof(OnCoin));
            BoostPickupA.Picked.AddListener(gameObject, nameof(OnPickedA));
            BoostPickupB.Picked.AddListener(gameObject, nameof(OnPickedB));
            BoostPowerUp.Started.AddListener(gameObject, nameof(OnStarted));
            BoostPowerUp.Ended.AddListener(gameObject, nameof(OnEnded));
        }

        static string Shown(Pix2dSpriteAnimator animator)
        {
            return animator.GetComponent<Renderer>().enabled ? "1" : "0";
        }

        static string Playing(Pix2dSpriteAnimator animator)
        {
            return animator.Playing && animator.CurrentClip != null ? animator.CurrentClip.name : "-";
        }

        void Update()
        {
            int frame = Time.frameCount;
            if (frame == 5)
            {
                Put("touch");
                m_RelayA.touched.Send();
                m_RelayB.touched.Send();
                m_RelayP.touched.Send();
                m_RelayCoin.touched.Send();
            }
            // The rider's other bodies come into the coin while it plays its collect clip, and after.
            if (frame == 7 || frame == 25)
            {
                Put("touch-coin");
                m_RelayCoin.touched.Send();
            }
            if (frame == 20)
            {
                Put("idle");
                m_A.GetComponent<BoostPickupA>().PlayIdle();
                m_B.GetComponent<BoostPickupB>().PlayIdle();
            }
            if (frame == 35)
            {
                Put("died");
                GameController.PlayerDied.Send(Death.Fallen);
            }
            if (frame == 65)
            {
                Put("touch-power");
                m_RelayP.touched.Send();
            }
            if (frame == 4 || frame == 6 || frame == 19 || frame == 34 || frame == 36 || frame == 50)
                Put("shown " + Shown(m_A) + " " + Shown(m_B) + " " + Shown(m_P) + " " + Playing(m_A) + " " + Playing(m_B) +
                    " " + Playing(m_P));
            if (frame == 900)
                Debug.Log("PickupsProbe done");
        }
    }
}
