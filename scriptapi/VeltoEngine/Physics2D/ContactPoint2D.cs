namespace VeltoEngine
{
    /// One contact point of a 2D collision: the point, the normal toward the
    /// receiver, the other party's collider and the receiver's own.
    public struct ContactPoint2D
    {
        Vector2 m_Point;
        Vector2 m_Normal;
        Collider2D m_Collider;
        Collider2D m_OtherCollider;

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public Collider2D collider { get { return m_Collider; } }
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }
}
