using Enums;
using Sound;
using VeltoEngine;

namespace Prizes
{
    /// The wheel's fixed pointer: notes the segment it touches and ticks as pegs pass.
    public class WheelPointer : MonoBehaviour
    {
        /// The segment under the pointer, the last one noted.
        public static WheelSegment Current;

        string lastName = "";
        public SoundId[] tickSounds = { SoundId.Effect05, SoundId.Effect06, SoundId.Effect07, SoundId.Effect08,
                                        SoundId.Effect09 };
        int lastPegId = -1;

        void OnTriggerEnter2D(Collider2D other)
        {
            string name = other.gameObject.name;
            if (name == Literals.PegName || name == Literals.IgnoredName || name == lastName)
                return;
            Current = other.gameObject.GetComponent<WheelSegment>();
            lastName = name;
        }

        void OnCollisionEnter2D(Collision2D collision)
        {
            int pegId = collision.collider.GetInstanceID();
            if (collision.gameObject.name == Literals.PegName && pegId != lastPegId)
                SoundManager.PlayRandom(tickSounds, 0.5f);
            lastPegId = pegId;
        }
    }
}
