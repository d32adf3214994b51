// Placeholder until the artwork generator lands.
#include <cstdio>
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::fprintf(stderr, "artwork: no artwork for %s yet\n", argv[1]);
    return 0;
}
