using Enums;
using Pickups;
using Util;
using VeltoEngine;

namespace Levels
{
    /// Places a course's pieces from the library and files each family
    /// under its own container, whose depth the piece takes. Coins get
    /// consecutive numbers. Design-time operations: the game never calls them.
    public class LevelPieceBuilder : MonoBehaviour
    {
        public PieceLibrary library;
        public Object reference;
        public World world;

        public GameObject CreateContainer(string containerName, int z, Transform parent)
        {
            GameObject container = new GameObject();
            container.transform.position = new Vector3(0f, 0f, z);
            container.transform.parent = parent;
            container.name = containerName;
            return container;
        }

        GameObject Container(string containerName, int z)
        {
            GameObject found = Helpers.FindChild(gameObject, containerName);
            return found != null ? found : CreateContainer(containerName, z, transform);
        }

        GameObject SubContainer(GameObject parent, string containerName, int z)
        {
            GameObject found = Helpers.FindChild(parent, containerName);
            return found != null ? found : CreateContainer(containerName, z, parent.transform);
        }

        static GameObject Spawn(GameObject prefab, Vector3 position, string pieceName)
        {
            GameObject piece = (GameObject)Instantiate(prefab, position, Quaternion.identity);
            piece.name = pieceName;
            return piece;
        }

        static GameObject File(GameObject piece, GameObject container, Vector3 position)
        {
            piece.transform.parent = container.transform;
            piece.transform.position = new Vector3(position.x, position.y, container.transform.position.z);
            return piece;
        }

        public GameObject PlaceFamily1(Vector3 position, int variant)
        {
            GameObject prefab = variant == 1 ? library.mainSet.prefab7 : library.mainSet.prefab6;
            GameObject piece = Spawn(prefab, position, variant == 1 ? PieceNames.Family1B : PieceNames.Family1A);
            return File(piece, Container(PieceNames.C1, -5), position);
        }

        public GameObject PlaceFamily2(Vector3 position, int selector)
        {
            GameObject piece = Spawn(library.mainSet.prefab8, position, PieceNames.Family2);
            return File(piece, Container(PieceNames.C2, -5), position);
        }

        public GameObject PlaceFamily3(Vector3 position)
        {
            GameObject piece = Spawn(library.mainSet.prefab6, position, "");
            File(piece, Container(PieceNames.C3, 0), position);
            piece.name = PieceNames.Family3;
            return piece;
        }

        public GameObject PlaceFamily4(Vector3 position)
        {
            GameObject piece = Spawn(library.mainSet.prefab4, position, "");
            File(piece, Container(PieceNames.C4, 0), position);
            piece.name = PieceNames.Family4;
            return piece;
        }

        public GameObject PlaceFamily5(Vector3 position, int kind)
        {
            FivePieceSet set = library.mainSet.fiveSet;
            GameObject[] prefabs = { set.prefab1, set.prefab2, set.prefab3, set.prefab4, set.prefab5 };
            int k = kind >= 0 && kind <= 4 ? kind : 0;
            GameObject piece = Spawn(prefabs[k], position, PieceNames.Family5[k]);
            return File(piece, SubContainer(Container(PieceNames.S, 0), PieceNames.S5, -6), position);
        }

        public GameObject PlaceFamily6(Vector3 position, int variant)
        {
            ThreePieceSet set = library.mainSet.threeSet;
            GameObject piece = Spawn(variant == 1 ? set.prefab2 : set.prefab1, position,
                                     variant == 0 ? PieceNames.Family6A
                                     : variant == 1 ? PieceNames.Family6B : PieceNames.Family6C);
            return File(piece, SubContainer(Container(PieceNames.S, 0), PieceNames.S6, 0), position);
        }

        public GameObject PlaceFamily7(Vector3 position, int index)
        {
            GameObject piece = Spawn(library.mainSet.threeSet.prefab3, position,
                                     PieceNames.Family7Prefix + index + PieceNames.Suffix);
            return File(piece, SubContainer(Container(PieceNames.S, 0), PieceNames.S7, -5), position);
        }

        /// A coin (kind 3) takes the number after the highest active coin's.
        public GameObject PlaceFamily8(Vector3 position, int kind)
        {
            GameObject pickups = Container(PieceNames.C8, -4);
            FourPieceSet set = library.mainSet.fourSet;
            GameObject[] prefabs = { set.prefab1, set.prefab2, set.prefab3, set.prefab4 };
            int k = kind >= 0 && kind <= 3 ? kind : 0;
            GameObject piece = Spawn(prefabs[k], position, PieceNames.Family8[k]);
            if (kind != 3)
                return File(piece, pickups, position);
            Coin coin = piece.GetComponent<Coin>();
            if (coin != null)
            {
                float highest = -1f;
                foreach (Coin placed in pickups.GetComponentsInChildren<Coin>())
                    highest = Mathf.Max(highest, placed.number);
                coin.number = highest + 1f;
                piece.name = PieceNames.CoinPrefix + coin.number;
            }
            return File(piece, SubContainer(pickups, PieceNames.C8Coins, -4), position);
        }

        /// Kinds 0 and 1 have a piece per world; a world outside 0-3 gets none.
        public GameObject PlaceFamily9(Vector3 position, int kind)
        {
            GameObject container = Container(PieceNames.C9, -6);
            WorldPieceTable table = library.worldSet.table;
            int w = (int)world;
            GameObject prefab;
            string prefix;
            if (kind == 0 || kind == 1)
            {
                if (w < 0 || w > 3)
                    return null;
                GameObject[] column = kind == 0
                    ? new[] { table.prefab1, table.prefab3, table.prefab6, table.prefab8 }
                    : new[] { table.prefab2, table.prefab4, table.prefab7, table.prefab9 };
                prefab = column[w];
                prefix = kind == 0 ? PieceNames.Family9PrefixA : PieceNames.Family9PrefixB;
            }
            else if (kind == 2)
            {
                prefab = table.prefab5;
                prefix = PieceNames.Family9PrefixC;
            }
            else
            {
                prefab = table.prefab1;
                prefix = PieceNames.Family9PrefixA;
            }
            GameObject piece = Spawn(prefab, position, prefix + world + PieceNames.Suffix);
            piece.transform.parent = container.transform;
            float z = container.transform.position.z;
            float pieceZ = kind == 1 ? 2f : kind == 2 ? z - 1f : z;
            piece.transform.position = new Vector3(position.x, position.y, pieceZ);
            return piece;
        }
    }
}
