namespace Compression
{
    /// The fixed texts of the byte compressor.
    static class Literals
    {
        public const string TooLongToCompress = "ByteCompressor: input too long to compress";
        public const string CompressFailed = "ByteCompressor: the compressor refused the input";
        public const string TooLongToDecompress = "ByteCompressor: block longer than 64 MB when decompressed; giving null";
        public const string CorruptBlock = "ByteCompressor: corrupt block; giving null";
    }
}
