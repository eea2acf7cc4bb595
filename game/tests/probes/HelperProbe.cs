using System.Collections.Generic;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// The skeletal animation front over a skeleton of two empty 0.25 s
    /// animations: a replace that ignores its delay, a queue that follows
    /// once the first animation has played, and the clear name emptying the
    /// track whatever the other arguments say. Logs "Helper CASE current=NAME".
    public class HelperProbe : MonoBehaviour
    {
        SkeletonAnimationHelper m_Helper;
        SkeletonAnimation m_Skeleton;
        Sinew.Skeleton m_Pose;
        Sinew.AnimationStateData m_Data;

        void Start()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            foreach (string name in new[] { "first", "second" })
                data.animations.Add(new Sinew.Animation(name, new List<Sinew.Timeline>(), 0.25f));
            m_Data = new Sinew.AnimationStateData(data);
            m_Pose = new Sinew.Skeleton(data);
            GameObject rig = new GameObject("Rig");
            m_Skeleton = rig.AddComponent<SkeletonAnimation>();
            m_Helper = rig.AddComponent<SkeletonAnimationHelper>();
        }

        string Current()
        {
            Sinew.TrackEntry entry = m_Skeleton.state.GetCurrent(0);
            return entry == null || entry.Animation == null ? "none" : entry.Animation.name;
        }

        void Drain()
        {
            for (int i = 0; i < 12; i++)
            {
                m_Skeleton.state.Update(0.05f);
                m_Skeleton.state.Apply(m_Pose);
            }
        }

        void Fresh() { m_Skeleton.state = new Sinew.AnimationState(m_Data); }

        AudioSource m_MusicSource;

        /// The music manager by index: a second request for the playing clip keeps it going.
        void Music(int frame)
        {
            if (frame == 3)
            {
                GameObject holder = new GameObject("Music");
                Sound.MusicManager manager = holder.AddComponent<Sound.MusicManager>();
                m_MusicSource = holder.AddComponent<AudioSource>();
                manager.musicSource = m_MusicSource;
                manager.effectsSource = holder.AddComponent<AudioSource>();
                foreach (string name in new[] { "m0", "m1" })
                    manager.musicClips.Add(AudioClip.Create(name, 44100 * 4, 1, 44100, false, false));
                Sound.MusicManager.PlayMusic(0);
            }
            else if (frame == 33)
                Debug.Log("Helper done");
            else if (frame == 30 || frame == 31 || frame == 32)
            {
                if (frame == 31)
                    Sound.MusicManager.PlayMusic(0);
                if (frame == 32)
                    Sound.MusicManager.PlayMusic(1);
                Debug.Log("Helper music frame=" + frame + " clip=" + m_MusicSource.clip.name + " playing=" +
                          m_MusicSource.isPlaying + " time=" + m_MusicSource.time.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
            }
        }

        void Update()
        {
            Music(Time.frameCount);
            if (Time.frameCount != 3)
                return;
            Fresh();
            m_Helper.Play("first", true, false, 99f);
            Debug.Log("Helper replace current=" + Current());
            Fresh();
            m_Helper.Play("first", false, false, 0f);
            m_Helper.Play("second", true, true, 0f);
            Debug.Log("Helper queued current=" + Current());
            Drain();
            Debug.Log("Helper queued-later current=" + Current());
            m_Helper.Play(SkeletonAnimationHelper.ClearName, true, true, 5f);
            Debug.Log("Helper clear current=" + Current());
            Debug.Log("Helper scale=" + m_Helper.TimeScale().ToString(System.Globalization.CultureInfo.InvariantCulture) +
                      " same=" + (m_Helper.Skeleton() == m_Skeleton.skeleton));

        }
    }
}
