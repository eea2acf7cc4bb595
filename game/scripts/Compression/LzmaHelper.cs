using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Compression
{
    /// Whole files and arrays in the stand-alone LZMA layout: five property
    /// bytes, the uncompressed length (signed 64-bit, little-endian), then
    /// the raw LZMA1 stream, coded by the game's native plug-in over liblzma.
    ///
    /// A header is outside input: a length above MaxOutput (a damaged one may
    /// ask for 2^63 bytes) is refused before anything is decoded, -1 means
    /// "up to the end marker" as other LZMA tools write it, and decoding stops
    /// at MaxOutput whatever the header says. Errors are InvalidDataException;
    /// a file being written when one is raised is removed.
    public static class LzmaHelper
    {
        /// Largest output Decompress writes.
        public const long MaxOutput = 256L * 1024 * 1024;
        public const int HeaderSize = 13;
        const int kPropertiesSize = 5;
        const int kChunk = 64 * 1024;

        const int kMore = 0;
        const int kStreamEnd = 1;
        const int kCorrupt = 2;
        const int kOutOfMemory = 3;
        const int kBadProperties = 4;

        [DllImport("__Internal")]
        static extern int LzmaEncoderProperties(byte[] properties);

        [DllImport("__Internal")]
        static extern IntPtr LzmaCoderOpenEncoder(long length);

        [DllImport("__Internal")]
        static extern IntPtr LzmaCoderOpenDecoder(byte[] properties, long length, out int status);

        [DllImport("__Internal")]
        static extern int LzmaCoderRun(IntPtr coder, byte[] input, int inputLength, byte[] output, int outputCapacity,
                                       int finish, out int consumed, out int produced);

        [DllImport("__Internal")]
        static extern void LzmaCoderClose(IntPtr coder);

        public static void CompressFile(string inputPath, string outputPath)
        {
            using (FileStream input = new FileStream(inputPath, FileMode.Open, FileAccess.Read))
                ToFile(outputPath, output => Compress(input, output));
        }

        public static void CompressBytesToFile(byte[] data, string outputPath)
        {
            ToFile(outputPath, output => Compress(new MemoryStream(data, false), output));
        }

        public static byte[] CompressBytes(byte[] data)
        {
            MemoryStream output = new MemoryStream();
            Compress(new MemoryStream(data, false), output);
            return output.ToArray();
        }

        public static void DecompressFile(string inputPath, string outputPath)
        {
            using (FileStream input = new FileStream(inputPath, FileMode.Open, FileAccess.Read))
                ToFile(outputPath, output => Decompress(input, output));
        }

        public static void DecompressBytesToFile(byte[] data, string outputPath)
        {
            ToFile(outputPath, output => Decompress(new MemoryStream(data, false), output));
        }

        public static byte[] DecompressBytes(byte[] data)
        {
            MemoryStream output = new MemoryStream();
            Decompress(new MemoryStream(data, false), output);
            return output.ToArray();
        }

        /// Writes the header, then the whole of input coded; closes output.
        public static void Compress(Stream input, Stream output)
        {
            long length = input.Length - input.Position;
            byte[] properties = new byte[kPropertiesSize];
            if (LzmaEncoderProperties(properties) == 0)
                throw new InvalidDataException(Literals.LzmaEncoderRefused);
            output.Write(properties, 0, kPropertiesSize);
            output.Write(BitConverter.GetBytes(length), 0, 8);
            IntPtr coder = LzmaCoderOpenEncoder(length);
            if (coder == IntPtr.Zero)
                throw new InvalidDataException(Literals.LzmaEncoderRefused);
            try
            {
                Pump(coder, input, output, long.MaxValue);
            }
            finally
            {
                LzmaCoderClose(coder);
            }
            output.Flush();
            output.Close();
        }

        /// Reads the header and decodes the stream behind it into output; closes output.
        public static void Decompress(Stream input, Stream output)
        {
            byte[] header = new byte[HeaderSize];
            if (ReadFully(input, header) < HeaderSize)
                throw new InvalidDataException(Literals.LzmaShortHeader);
            long length = BitConverter.ToInt64(header, kPropertiesSize);
            if (length < -1 || length > MaxOutput)
                throw new InvalidDataException(Literals.LzmaLengthRefused + length);
            byte[] properties = new byte[kPropertiesSize];
            Buffer.BlockCopy(header, 0, properties, 0, kPropertiesSize);
            int status;
            IntPtr coder = LzmaCoderOpenDecoder(properties, length, out status);
            if (coder == IntPtr.Zero)
                throw new InvalidDataException(status == kOutOfMemory ? Literals.LzmaOutOfMemory
                                                                      : Literals.LzmaBadProperties);
            try
            {
                long written = Pump(coder, input, output, MaxOutput);
                if (length >= 0 && written != length)
                    throw new InvalidDataException(Literals.LzmaTruncated);
            }
            finally
            {
                LzmaCoderClose(coder);
            }
            output.Flush();
            output.Close();
        }

        /// Feeds input through the coder into output until the stream ends;
        /// returns the bytes written.
        static long Pump(IntPtr coder, Stream input, Stream output, long limit)
        {
            byte[] inBuffer = new byte[kChunk];
            byte[] outBuffer = new byte[kChunk];
            int available = 0;
            int offset = 0;
            bool inputEnded = false;
            long written = 0;
            while (true)
            {
                if (offset == available && !inputEnded)
                {
                    available = input.Read(inBuffer, 0, kChunk);
                    offset = 0;
                    inputEnded = available == 0;
                }
                // The coder reads from the start of the array it is given.
                if (offset > 0)
                {
                    Buffer.BlockCopy(inBuffer, offset, inBuffer, 0, available - offset);
                    available -= offset;
                    offset = 0;
                }
                int consumed, produced;
                int status = LzmaCoderRun(coder, inBuffer, available, outBuffer, kChunk, inputEnded ? 1 : 0,
                                          out consumed, out produced);
                offset += consumed;
                if (produced > 0)
                {
                    if (written + produced > limit)
                        throw new InvalidDataException(Literals.LzmaTooLong);
                    output.Write(outBuffer, 0, produced);
                    written += produced;
                }
                if (status == kStreamEnd)
                    return written;
                if (status != kMore)
                    throw new InvalidDataException(StatusText(status));
                if (inputEnded && consumed == 0 && produced == 0)
                    throw new InvalidDataException(Literals.LzmaTruncated);
            }
        }

        static string StatusText(int status)
        {
            switch (status)
            {
                case kCorrupt: return Literals.LzmaCorrupt;
                case kOutOfMemory: return Literals.LzmaOutOfMemory;
                case kBadProperties: return Literals.LzmaBadProperties;
                default: return Literals.LzmaTruncated;
            }
        }

        static int ReadFully(Stream input, byte[] buffer)
        {
            int total = 0;
            while (total < buffer.Length)
            {
                int read = input.Read(buffer, total, buffer.Length - total);
                if (read == 0)
                    break;
                total += read;
            }
            return total;
        }

        /// Creates the file (truncating) for write; removes it when write fails.
        static void ToFile(string path, Action<Stream> write)
        {
            FileStream output = new FileStream(path, FileMode.Create, FileAccess.Write);
            try
            {
                write(output);
            }
            catch
            {
                output.Dispose();
                File.Delete(path);
                throw;
            }
            output.Dispose();
        }
    }
}
