// Makes the build's system font folder: make-system-font-folder FOLDER.
#include "Host/SystemFonts/HostSystemFonts.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make-system-font-folder FOLDER\n");
        return 2;
    }
    return HostSystemFonts::MakeSystemFontFolder(argv[1], HostSystemFonts::kDebianFontRoot) ? 0 : 1;
}
