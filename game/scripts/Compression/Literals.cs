namespace Compression
{
    /// The fixed texts of the byte compressor.
    static class Literals
    {
        public const string TooLongToCompress = "ByteCompressor: input too long to compress";
        public const string CompressFailed = "ByteCompressor: the compressor refused the input";
        public const string TooLongToDecompress = "ByteCompressor: block longer than 64 MB when decompressed; giving null";
        public const string CorruptBlock = "ByteCompressor: corrupt block; giving null";

        public const string LzmaEncoderRefused = "LzmaHelper: liblzma refused the encoder's settings";
        public const string LzmaShortHeader = "LzmaHelper: input shorter than the 13-byte header";
        public const string LzmaLengthRefused = "LzmaHelper: the header's length is past the 256 MB limit: ";
        public const string LzmaBadProperties = "LzmaHelper: the header's properties are not LZMA settings";
        public const string LzmaOutOfMemory = "LzmaHelper: no memory for the decoder";
        public const string LzmaCorrupt = "LzmaHelper: the coded data is damaged";
        public const string LzmaTruncated = "LzmaHelper: the coded data ends before the stream does";
        public const string LzmaTooLong = "LzmaHelper: the stream decodes past the 256 MB limit";
    }
}
