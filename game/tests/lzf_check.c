/* liblzf called directly, the byte compressor's outside reference:
 *
 *   lzf_check compress IN OUT          the block of IN, with the same output
 *                                      room the compressor gives (n + n/16 + 64)
 *   lzf_check decompress IN OUT LIMIT  the bytes of the block IN; exit 3 when
 *                                      they pass LIMIT bytes, 2 when corrupt
 */
#include <lzf.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned char* read_file(const char* path, long* length)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    fseek(file, 0, SEEK_END);
    *length = ftell(file);
    fseek(file, 0, SEEK_SET);
    unsigned char* bytes = malloc(*length > 0 ? *length : 1);
    if (bytes && fread(bytes, 1, *length, file) != (size_t)*length)
    {
        free(bytes);
        bytes = NULL;
    }
    fclose(file);
    return bytes;
}

static int write_file(const char* path, const unsigned char* bytes, long length)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    int ok = fwrite(bytes, 1, length, file) == (size_t)length;
    return fclose(file) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: lzf_check compress IN OUT | decompress IN OUT LIMIT\n");
        return 1;
    }
    long length = 0;
    unsigned char* input = read_file(argv[2], &length);
    if (!input)
    {
        fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    int status;
    unsigned char* output;
    if (argv[1][0] == 'c')
    {
        long room = length + length / 16 + 64;
        output = malloc(room);
        unsigned int written = length > 0 ? lzf_compress(input, length, output, room) : 0;
        if (length > 0 && written == 0)
        {
            fprintf(stderr, "lzf_compress refused %s\n", argv[2]);
            status = 1;
        }
        else
            status = write_file(argv[3], output, written) ? 0 : 1;
    }
    else if (argc < 5)
    {
        output = NULL;
        status = 1;
    }
    else
    {
        long limit = atol(argv[4]);
        output = malloc(limit > 0 ? limit : 1);
        errno = 0;
        unsigned int written = length > 0 ? lzf_decompress(input, length, output, limit) : 0;
        if (length > 0 && written == 0)
            status = errno == E2BIG ? 3 : 2;
        else
            status = write_file(argv[3], output, written) ? 0 : 1;
    }
    /* Freed on every path: the sanitized build's leak check runs at exit. */
    free(output);
    free(input);
    return status;
}
