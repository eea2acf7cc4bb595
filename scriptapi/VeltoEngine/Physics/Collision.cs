using System.Collections;

namespace VeltoEngine
{
    /// What a script's collision message receives: the other side and the
    /// contact points, seen from the receiver. The engine writes the fields.
    public class Collision
    {
        Vector3 m_RelativeVelocity;
        Rigidbody m_Rigidbody;
        Collider m_Collider;
        ContactPoint[] m_Contacts;

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }

        public Transform transform
        {
            get { return rigidbody != null ? rigidbody.transform : collider.transform; }
        }

        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; }
        }

        public ContactPoint[] contacts { get { return m_Contacts; } }

        public virtual IEnumerator GetEnumerator()
        {
            return contacts.GetEnumerator();
        }

        public Vector3 impactForceSum { get { return relativeVelocity; } }
        public Vector3 frictionForceSum { get { return Vector3.zero; } }

        public Component other
        {
            get { return m_Rigidbody != null ? (Component)m_Rigidbody : (Component)m_Collider; }
        }
    }
}
