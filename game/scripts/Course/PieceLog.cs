using System.Globalization;
using VeltoEngine;

namespace Course
{
    /// The one log line of a course piece that acted (taken, broken,
    /// exploded, hit, fell): its name, what it did and where, so a run's log
    /// tells which pieces the rider met and in what order.
    public static class PieceLog
    {
        public const string Prefix = "CoursePiece: ";
        public const string Taken = "taken";
        public const string Broken = "broken";
        public const string Exploded = "exploded";
        public const string Hit = "hit";
        public const string Fell = "fell";
        public const string Crushed = "crushed";
        public const string Played = "played";
        public const string Spawned = "spawned";
        public const string Passed = "passed";

        public static void Acted(GameObject piece, string what)
        {
            Acted(piece.name, what, piece.transform.position.x);
        }

        public static void Acted(string name, string what, float x)
        {
            Debug.Log(Prefix + name + " " + what + " at x=" + x.ToString("F2", CultureInfo.InvariantCulture));
        }
    }
}
