using System;
using System.Text;

namespace RestKit
{
    /// The kit's log operation and random texts.
    public static class KitUtils
    {
        static Random s_SharedRandom;

        public static Random sharedRandom
        {
            get { return s_SharedRandom ?? (s_SharedRandom = new Random()); }
        }

        /// Logs the value as indented JSON.
        public static void LogObject(object value)
        {
            LogJson(JsonCodec.Encode(value));
        }

        /// Logs the text indented; never raises. When the log cannot be
        /// written, the text goes to standard output instead.
        public static void LogJson(string json)
        {
            string text = "";
            try
            {
                if (json != null)
                    text = JsonFormatter.PrettyPrint(json) ?? "";
                KitLog.Write(text);
            }
            catch (Exception)
            {
                Console.Out.WriteLine(text);
            }
        }

        /// length upper-case letters A to Z; empty for 0 or less.
        public static string RandomText(int length)
        {
            if (length <= 0)
                return "";
            StringBuilder text = new StringBuilder(length);
            for (int i = 0; i < length; i++)
                text.Append((char)Math.Floor(26 * sharedRandom.NextDouble() + 65));
            return text.ToString();
        }
    }
}
