// panel show and panel serve in the Windows build of the development host: it runs headless
// (scenarios and their pictures); the window and the web pages are the Linux build's.
#include "serve.h"
#include "show.h"

#include <cstdio>

namespace {

const std::vector<option_row> NO_OPTIONS;

int linux_only(const char* what) {
    std::fprintf(stderr,
                 "panel: the Windows build runs scenarios only (panel run FILE.scn); %s in the "
                 "Linux build\n",
                 what);
    return 2;
}

} // namespace

const std::vector<option_row>& show_options_table() {
    return NO_OPTIONS;
}
const std::vector<option_row>& serve_options_table() {
    return NO_OPTIONS;
}

int panel_show(const std::vector<std::string>&, const std::string&) {
    return linux_only("the window is");
}
int panel_serve(const std::vector<std::string>&, const std::string&) {
    return linux_only("the web pages are");
}
