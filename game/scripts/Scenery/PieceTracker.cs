using VeltoEngine;

namespace Scenery
{
    /// Measurements of a set of pieces against a camera.
    public class PieceTracker : MonoBehaviour
    {
        const float FarLeft = -1000f;

        public Camera viewCamera;
        public GameObject[] pieces;
        public float spacing;

        public PieceTracker()
        {
            spacing = 5f;
        }

        GameObject[] Pieces()
        {
            if (pieces == null)
                pieces = new GameObject[0];
            return pieces;
        }

        public GameObject LastPiece()
        {
            GameObject[] all = Pieces();
            return all[all.Length - 1];
        }

        /// Pieces left of −1000 count as the first piece.
        public float RightEdge()
        {
            GameObject[] all = Pieces();
            GameObject best = all[0];
            foreach (GameObject piece in all)
            {
                GameObject counted = piece.transform.position.x < FarLeft ? all[0] : piece;
                if (counted.transform.position.x > best.transform.position.x)
                    best = counted;
            }
            return best.transform.position.x + best.GetComponent<Renderer>().bounds.size.x;
        }

        public float HalfWidth(GameObject piece)
        {
            return piece.GetComponent<Pix2dBaseSprite>().GetBounds().size.x / 2f;
        }

        public bool IsLeftOfView(GameObject piece)
        {
            return viewCamera.WorldToScreenPoint(piece.transform.position).x + HalfWidth(piece) < 0f;
        }

        public float ViewHeight()
        {
            return 2f * viewCamera.orthographicSize;
        }

        public float ViewWidth()
        {
            return ViewHeight() * viewCamera.aspect;
        }
    }
}
