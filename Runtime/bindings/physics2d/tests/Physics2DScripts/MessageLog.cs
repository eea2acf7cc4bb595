using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// Logs every 2D collision and trigger message its game object receives:
    /// "<receiver> <message> <other> [normal relativeVelocity contacts]".
    public class MessageLog : MonoBehaviour
    {
        public static List<string> lines = new List<string>();
        /// A receiver that tries to destroy what it touches at once.
        public bool destroyOther;
        public static string destroyResult = "";

        static string F(float value)
        {
            return value.ToString("0.#", CultureInfo.InvariantCulture);
        }

        void Log(string message, Collision2D collision)
        {
            Vector2 n = collision.contacts.Length > 0 ? collision.contacts[0].normal : Vector2.zero;
            lines.Add(name + " " + message + " " + collision.collider.name + " normal (" + F(n.x) + ", " + F(n.y) +
                      ") relative (" + F(collision.relativeVelocity.x) + ", " + F(collision.relativeVelocity.y) +
                      ") contacts " + collision.contacts.Length + " own " +
                      (collision.contacts.Length > 0 ? collision.contacts[0].otherCollider.name : "-") +
                      " body " + (collision.rigidbody != null ? collision.rigidbody.name : "none") +
                      " object " + collision.gameObject.name);
            if (destroyOther)
            {
                destroyOther = false;
                try
                {
                    Object.DestroyImmediate(collision.gameObject);
                    destroyResult = "destroyed";
                }
                catch (System.Exception e)
                {
                    destroyResult = e.GetType().Name;
                }
            }
        }

        void LogTrigger(string message, Collider2D other)
        {
            lines.Add(name + " " + message + " " + other.name);
        }

        void OnCollisionEnter2D(Collision2D collision) { Log("OnCollisionEnter2D", collision); }
        void OnCollisionStay2D(Collision2D collision) { Log("OnCollisionStay2D", collision); }
        void OnCollisionExit2D(Collision2D collision) { Log("OnCollisionExit2D", collision); }
        void OnTriggerEnter2D(Collider2D other) { LogTrigger("OnTriggerEnter2D", other); }
        void OnTriggerStay2D(Collider2D other) { LogTrigger("OnTriggerStay2D", other); }
        void OnTriggerExit2D(Collider2D other) { LogTrigger("OnTriggerExit2D", other); }

        public static string[] Take()
        {
            string[] taken = lines.ToArray();
            lines.Clear();
            return taken;
        }
    }
}
