using System;
using System.Runtime.InteropServices;

namespace Compression
{
    /// Raw LZF blocks, through the game's native compressor plug-in. A block
    /// carries no length, so Decompress guesses four times the input and the
    /// plug-in tries doubled sizes up to 64 MB. Safe on worker threads.
    public static class ByteCompressor
    {
        /// Largest text Decompress gives back; the plug-in's limit.
        public const int MaxOutput = 64 * 1024 * 1024;

        const int kDone = 0;
        const int kOutputTooSmall = 1;
        const int kTooLong = 3;

        [DllImport("__Internal")]
        static extern int ByteCompressorCompress(byte[] input, int inputLength, byte[] output, int outputCapacity);

        [DllImport("__Internal")]
        static extern int ByteCompressorDecompress(byte[] input, int inputLength, byte[] output, int outputCapacity,
                                                   out int length);

        /// The LZF block of the bytes, in an array of exactly its length; empty for empty input.
        public static byte[] Compress(byte[] data)
        {
            if (data == null || data.Length == 0)
                return new byte[0];
            long bound = (long)data.Length + data.Length / 16 + 64;
            if (bound > int.MaxValue)
            {
                VeltoEngine.Debug.LogWarning(Literals.TooLongToCompress);
                return null;
            }
            byte[] output = Scratch((int)bound);
            int written = ByteCompressorCompress(data, data.Length, output, (int)bound);
            if (written <= 0)
            {
                VeltoEngine.Debug.LogWarning(Literals.CompressFailed);
                return null;
            }
            // Always a copy: the room is the thread's, used again by its next call.
            byte[] block = new byte[written];
            Buffer.BlockCopy(output, 0, block, 0, written);
            return block;
        }

        /// The bytes of a block made by Compress; null, with one warning, for a
        /// corrupt block or one longer than MaxOutput.
        public static byte[] Decompress(byte[] data)
        {
            if (data == null || data.Length == 0)
                return new byte[0];
            byte[] output = new byte[Math.Min(4L * data.Length, MaxOutput)];
            int length;
            int status = ByteCompressorDecompress(data, data.Length, output, output.Length, out length);
            if (status == kOutputTooSmall)
            {
                output = new byte[length];
                status = ByteCompressorDecompress(data, data.Length, output, output.Length, out length);
            }
            if (status != kDone)
            {
                VeltoEngine.Debug.LogWarning(status == kTooLong ? Literals.TooLongToDecompress : Literals.CorruptBlock);
                return null;
            }
            return Exactly(output, length);
        }

        /// Each thread's compression room, kept up to 16 MB: a fresh 1 MB
        /// array a call would cost more than the compression of its megabyte.
        const int kKeptScratch = 16 * 1024 * 1024;
        [ThreadStatic]
        static byte[] t_Scratch;

        static byte[] Scratch(int length)
        {
            if (t_Scratch != null && t_Scratch.Length >= length)
                return t_Scratch;
            byte[] room = new byte[length];
            if (length <= kKeptScratch)
                t_Scratch = room;
            return room;
        }

        static byte[] Exactly(byte[] buffer, int length)
        {
            if (length == buffer.Length)
                return buffer;
            byte[] exact = new byte[length];
            Buffer.BlockCopy(buffer, 0, exact, 0, length);
            return exact;
        }
    }
}
