using System.Collections.Generic;
using System.IO;
using System.Linq;
using Catalogue;
using Course;
using Enums;
using Intro;
using Menus;
using Profile;
using Screens;
using Skins;
using VeltoEngine;

namespace GameProbes
{
    /// The intro figures and the race bar's heads. A single figure and a
    /// pair, over a skeleton of the intro animations and the four world
    /// skins, through a countdown's shown and trigger-frame signals, their
    /// tracks drained between steps; the pair dressed for a world. Heads set
    /// to a medal ghost, to the current player and to another. Lines go to
    /// intro.txt: "STEP single=... a=... b=..." and "head ID ...".
    public class IntroProbe : MonoBehaviour
    {
        static readonly string[] Animations = { "intro-idle", "intro-cheer", "intro-idle-b", "intro-wave-b", "intro-clap-b" };
        static readonly string[] Worlds = { "valley", "glacier", "desert", "volcano" };
        static readonly Color OwnTint = new Color(0.4f, 0.8f, 0.25f, 1f);
        const int ProfileId = 72;

        StreamWriter m_Log;
        Sinew.SkeletonData m_Data;
        readonly List<SkeletonAnimation> m_Rigs = new List<SkeletonAnimation>();
        readonly List<Sinew.Skeleton> m_Poses = new List<Sinew.Skeleton>();
        SkeletonAnimation m_Single, m_A, m_B;
        IntroCharacterPair m_Pair;
        int m_Frame;

        void Put(string line)
        {
            m_Log.WriteLine(line);
            m_Log.Flush();
        }

        GameObject Figure(string name)
        {
            GameObject figure = new GameObject(name);
            SkeletonAnimation rig = figure.AddComponent<SkeletonAnimation>();
            rig.skeleton = new Sinew.Skeleton(m_Data);
            rig.state = new Sinew.AnimationState(new Sinew.AnimationStateData(m_Data));
            m_Rigs.Add(rig);
            m_Poses.Add(rig.skeleton);
            figure.AddComponent<SkeletonAnimationHelper>();
            return figure;
        }

        static string Current(SkeletonAnimation rig)
        {
            Sinew.TrackEntry entry = rig.state.GetCurrent(0);
            return entry == null || entry.Animation == null ? "none" : entry.Animation.name;
        }

        /// Runs every figure's track on for the given seconds, in 0.05 s steps.
        void Drain(float seconds)
        {
            for (float t = 0f; t < seconds; t += 0.05f)
                for (int i = 0; i < m_Rigs.Count; i++)
                {
                    m_Rigs[i].state.Update(0.05f);
                    m_Rigs[i].state.Apply(m_Poses[i]);
                }
        }

        void Note(string step)
        {
            Put(step + " single=" + Current(m_Single) + " a=" + Current(m_A) + " b=" + Current(m_B));
        }

        void Start()
        {
            m_Log = new StreamWriter(ProbeFiles.PathOf("intro.txt"));
            m_Data = new Sinew.SkeletonData();
            m_Data.bones.Add(new Sinew.BoneData("root", null));
            foreach (string skin in new[] { "default" }.Concat(Worlds))
                m_Data.skins.Add(new Sinew.Skin(skin));
            m_Data.defaultSkin = m_Data.skins[0];
            foreach (string name in Animations)
                m_Data.animations.Add(new Sinew.Animation(name, new List<Sinew.Timeline>(), name.Contains("idle") ? 1f : 0.5f));

            GameObject single = Figure("Single");
            m_Single = single.GetComponent<SkeletonAnimation>();
            single.AddComponent<IntroCharacter>();

            GameObject pairHolder = new GameObject("Pair");
            pairHolder.SetActive(false);
            GameObject a = Figure("A"), b = Figure("B");
            m_A = a.GetComponent<SkeletonAnimation>();
            m_B = b.GetComponent<SkeletonAnimation>();
            m_Pair = pairHolder.AddComponent<IntroCharacterPair>();
            m_Pair.animatorA = a.GetComponent<SkeletonAnimationHelper>();
            m_Pair.animatorB = b.GetComponent<SkeletonAnimationHelper>();
            m_Pair.skinA = a.AddComponent<VornSkinApplier>();
            m_Pair.skinB = b.AddComponent<VornSkinApplier>();
            pairHolder.SetActive(true);
        }

        void Update()
        {
            // The figures' helpers and the pair start in frame 1.
            if (++m_Frame != 2)
                return;
            Drain(0.2f);
            Note("start");
            CountdownSprite.shownSignal.Send();
            Drain(0.1f);
            Note("shown");
            CountdownSprite.frameReachedSignal.Send();
            Drain(0.1f);
            Note("frame");
            Drain(0.5f);
            Note("after");
            Drain(1f);
            Note("later");
            m_Pair.SetWorld(World.Desert);
            Put("skins " + m_A.skeleton.skin.name + " " + m_B.skeleton.skin.name);
            Heads();
            Debug.Log("IntroProbe done");
        }

        void Heads()
        {
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            new StateModel(new PlayerObj(ProfileId, "Head", "Probe", 1, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.white, Color.white, Color.white, Color.white));
            Pix2dSpriteCollectionData sprites = ProbeSprites.Collection("head", "badge-a-1", "badge-a-2", "badge-a-3",
                                                                        "badge-b-1", "badge-b-2", "badge-b-3");
            foreach (int id in new[] { -2, -3, -1, ProfileId })
            {
                GameObject holder = new GameObject("Head" + id);
                ProbeSprites.Sprite(holder, sprites, "head");
                SkeletonAnimation rig = holder.AddComponent<SkeletonAnimation>();
                rig.skeleton = new Sinew.Skeleton(m_Data);
                PositionalBubbleHead head = holder.AddComponent<PositionalBubbleHead>();
                GameObject face = new GameObject("Face" + id);
                ProbeSprites.Sprite(face, sprites, "head");
                face.AddComponent<SkeletonAnimation>().skeleton = new Sinew.Skeleton(m_Data);
                head.skinApplier = face.AddComponent<VornSkinApplier>();
                head.badge = holder.AddComponent<MedalBadge>();
                head.badge.spriteA = ProbeSprites.Sprite(new GameObject("BadgeA" + id), sprites, "badge-a-1");
                head.badge.spriteB = ProbeSprites.Sprite(new GameObject("BadgeB" + id), sprites, "badge-b-1");
                head.badge.Hide();
                head.SetPlayer(id);
                Color tint = holder.GetComponent<Pix2dBaseSprite>().color;
                Put("head " + id + " " + head.GetPlayerId() + " face=" + face.GetComponent<Renderer>().enabled + "," +
                    head.skinApplier.enabled + " badge=" + head.badge.spriteA.CurrentSprite.name + ":" +
                    head.badge.spriteA.GetComponent<Renderer>().enabled + " still=" + rig.skipPoseUpdate + " own=" +
                    (tint == OwnTint));
            }
        }
    }
}
