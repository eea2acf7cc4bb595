/* The frames ov_read_float gives for an Ogg Vorbis file, interleaved float32:
 * the library's own decode, which the kit's streams must equal. */
#include <vorbis/vorbisfile.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: ogg_float_dump IN.ogg OUT.f32\n");
        return 2;
    }
    OggVorbis_File file;
    if (ov_fopen(argv[1], &file) != 0)
        return 1;
    FILE* out = fopen(argv[2], "wb");
    const int channels = ov_info(&file, -1)->channels;
    for (;;)
    {
        float** pcm;
        int section;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == OV_HOLE)
            continue;
        if (got <= 0)
            break;
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                fwrite(&pcm[c][i], sizeof(float), 1, out);
    }
    fclose(out);
    ov_clear(&file);
    return 0;
}
