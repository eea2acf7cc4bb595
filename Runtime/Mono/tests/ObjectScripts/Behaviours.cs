using System;
using System.Text;
using VeltoEngine;

namespace ObjectTests
{
    /// What the behaviours did, in order.
    public static class Trace
    {
        static StringBuilder s_Text = new StringBuilder();

        public static void Add(string entry)
        {
            if (s_Text.Length > 0)
                s_Text.Append(' ');
            s_Text.Append(entry);
        }

        public static string Take()
        {
            string text = s_Text.ToString();
            s_Text.Length = 0;
            return text;
        }
    }

    public interface IGreeter
    {
    }

    public class Receiver : MonoBehaviour, IGreeter
    {
        void Ping()
        {
            Trace.Add(gameObject.name + "." + GetType().Name);
        }

        void Count(int value)
        {
            Trace.Add(gameObject.name + "." + GetType().Name + "=" + value);
        }

        void Note(string text)
        {
            Trace.Add(gameObject.name + "." + GetType().Name + ":" + text);
        }
    }

    public class SecondReceiver : Receiver
    {
    }

    public class Silent : MonoBehaviour
    {
    }

    /// A method of Receiver's names with a body of its own.
    public class OtherPinger : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(gameObject.name + ":other");
        }

        /// Receiver's message name with another parameter type.
        void Count(float value)
        {
            Trace.Add(gameObject.name + ":other=" + value.ToString(System.Globalization.CultureInfo.InvariantCulture));
        }
    }

    /// Destroys the script after it on its game object before that one hears the message.
    public class NextRemover : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(gameObject.name + ".NextRemover");
            MonoBehaviour[] scripts = GetComponents<MonoBehaviour>();
            for (int i = 0; i + 1 < scripts.Length; ++i)
            {
                if (scripts[i] == this)
                {
                    DestroyImmediate(scripts[i + 1]);
                    return;
                }
            }
        }
    }

    /// Added by type from a script: its script asset is made then.
    public class AddedByType : MonoBehaviour
    {
    }

    /// Added without a script asset: found by name only through its full class name.
    public class Unlisted : MonoBehaviour
    {
    }

    public class SelfDestroyer : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(gameObject.name + ".SelfDestroyer");
            DestroyImmediate(gameObject);
        }
    }

    public class SelfRemover : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(gameObject.name + ".SelfRemover");
            DestroyImmediate(this);
        }
    }

    public class Thrower : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(gameObject.name + ".Thrower");
            throw new InvalidOperationException("the receiver failed");
        }
    }
}
