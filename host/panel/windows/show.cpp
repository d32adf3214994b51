// panel show in the Windows build of the development host: it runs headless (scenarios and their
// pictures); the window is the Linux build's.
#include "show.h"

#include <cstdio>

const std::vector<option_row>& show_options_table() {
    static const std::vector<option_row> none;
    return none;
}

int panel_show(const std::vector<std::string>&, const std::string&) {
    std::fprintf(stderr, "panel: the Windows build runs scenarios only (panel run FILE.scn); "
                         "the window is in the Linux build\n");
    return 2;
}
