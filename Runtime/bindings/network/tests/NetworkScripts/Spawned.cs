using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// Writes what a network-instantiated clone was told: its name, who sent
    /// it, its pose and the view IDs of its hierarchy, depth first.
    public class Spawned : MonoBehaviour
    {
        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            Vector3 p = transform.position;
            string ids = "";
            foreach (NetworkView view in GetComponentsInChildren<NetworkView>())
                ids += (ids.Length > 0 ? "," : "") + view.viewID;
            Receiver.Lines.Add(string.Format(CultureInfo.InvariantCulture, "{0} from {1} at {2},{3},{4} {5}",
                                             gameObject.name, info.sender, p.x, p.y, p.z, ids));
        }

        public static string Instantiate(Object prefab, int group)
        {
            Object clone = Network.Instantiate(prefab, new Vector3(1f, 2f, 3f), Quaternion.identity, group);
            return clone == null ? "null" : clone.GetType().Name + " " + clone.name;
        }
    }
}

namespace ObjectTests
{
    public static class Destroys
    {
        public static void ByView(NetworkView view)
        {
            Network.Destroy(view.viewID);
        }

        public static void ByObject(GameObject gameObject)
        {
            Network.Destroy(gameObject);
        }

        public static void PlayerObjects(int player)
        {
            foreach (NetworkPlayer connected in Network.connections)
            {
                if (connected.ToString() == player.ToString())
                    Network.DestroyPlayerObjects(connected);
            }
        }
    }
}
