using Enums;
using Levels;
using Sound;
using VeltoEngine;

namespace Course
{
    /// Switches the world's music when a tagged object enters. World music
    /// is named by the world, so the zone passes the current world.
    public class MusicZone : MonoBehaviour
    {
        public MusicKind musicKind;

        /// Only the world pieces, 0 to 2.
        public void SetMusicKind(int kind)
        {
            if (kind >= 0 && kind <= 2)
                musicKind = (MusicKind)kind;
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (other.gameObject.CompareTag(Names.Tags.MusicZone))
                SoundManager.PlayWorldMusic(musicKind, (World)LevelOrder.CurrentWorld, false);
        }
    }
}
