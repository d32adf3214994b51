// artwork DELIVERABLE OUTDIR: draws the pictures of a gauge module into OUTDIR/BITMAP_<id>.bmp.
#include "run.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: artwork DELIVERABLE OUTDIR\n";
        return 1;
    }
    return artwork::run(argv[1], argv[2], std::cerr);
}
