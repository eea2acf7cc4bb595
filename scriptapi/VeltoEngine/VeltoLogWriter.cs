using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine
{
    /// The runtime console's standard output once Init has run: what scripts
    /// write with Console goes, unchanged, to the engine's console.
    public sealed class VeltoLogWriter : TextWriter
    {
        /// The engine calls it once the engine module is loaded.
        public static void Init()
        {
            Console.SetOut(new VeltoLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToVeltoLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToVeltoLog(s);
        }

        /// No line break is added; null writes nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToVeltoLog(string s);
    }
}
