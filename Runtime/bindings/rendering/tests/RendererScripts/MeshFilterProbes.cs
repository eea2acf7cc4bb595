using VeltoEngine;

namespace ObjectTests
{
    /// The mesh filter's two references as scripts set and read them.
    public static class MeshFilterProbes
    {
        public static string Instantiate(MeshFilter filter)
        {
            Mesh shared = Probes.Quad(1f);
            filter.sharedMesh = shared;
            Mesh own = filter.mesh;
            Mesh again = filter.mesh;
            return (filter.sharedMesh == own) + " " + (own == again) + " " + (own != shared) + " " + own.vertexCount +
                   " " + (filter.sharedMesh == shared);
        }

        public static string SetDestroyed(MeshFilter filter, Mesh destroyed)
        {
            filter.sharedMesh = Probes.Quad(1f);
            filter.mesh = destroyed;
            string afterMesh = (filter.sharedMesh == null).ToString();
            filter.sharedMesh = destroyed;
            return afterMesh + " " + (filter.sharedMesh == null);
        }
    }
}
