namespace VeltoEngine
{
    /// What a script's 2D collision method receives: the other party's body
    /// and collider, the contact points and the relative velocity. The engine
    /// makes one for every receiving method and writes its fields itself.
    public class Collision2D
    {
        Rigidbody2D m_Rigidbody;
        Collider2D m_Collider;
        ContactPoint2D[] m_Contacts;
        Vector2 m_RelativeVelocity;

        public Collision2D()
        {
        }

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        /// The receiver's velocity at the contact minus the other party's.
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }

        public Transform transform
        {
            get { return rigidbody != null ? rigidbody.transform : collider.transform; }
        }

        public GameObject gameObject
        {
            get { return rigidbody != null ? rigidbody.gameObject : collider.gameObject; }
        }
    }
}
