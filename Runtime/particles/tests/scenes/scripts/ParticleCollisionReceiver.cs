using System;
using VeltoEngine;

namespace ParticleScenes
{
    /// Logs every "OnParticleCollision" its game object receives, with the
    /// other game object; on a collider's game object also the sending
    /// system's collision events with it, floats as their bits.
    /// Optionally sets the particle raycast budget first.
    public class ParticleCollisionReceiver : MonoBehaviour
    {
        /// The quality level's particle raycast budget to set at Awake (-1: none).
        public int raycastBudget = -1;
        ParticleSystem.CollisionEvent[] events = new ParticleSystem.CollisionEvent[0];

        static string Bits(Vector3 v)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(v.x), 0).ToString("x8") + " " +
                   BitConverter.ToUInt32(BitConverter.GetBytes(v.y), 0).ToString("x8") + " " +
                   BitConverter.ToUInt32(BitConverter.GetBytes(v.z), 0).ToString("x8");
        }

        void Awake()
        {
            if (raycastBudget >= 0)
                QualitySettings.particleRaycastBudget = raycastBudget;
        }

        void OnParticleCollision(GameObject other)
        {
            Debug.Log("PW message " + name + " " + other.name);
            ParticleSystem system = other.GetComponent<ParticleSystem>();
            if (system == null)
                return;
            if (events.Length < system.safeCollisionEventSize)
                events = new ParticleSystem.CollisionEvent[system.safeCollisionEventSize];
            int count = system.GetCollisionEvents(gameObject, events);
            for (int i = 0; i < count; ++i)
            {
                Collider collider = events[i].collider;
                Debug.Log("PW event " + other.name + " " + name + " " + (collider != null ? collider.name : "none") +
                          " " + Bits(events[i].intersection) + " " + Bits(events[i].normal) + " " +
                          Bits(events[i].velocity));
            }
        }
    }
}
