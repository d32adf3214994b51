// panel serve: the panel running as in panel show, served to web browsers (web/server.h).
#pragma once

#include "show.h"

#include <string>
#include <vector>

// The options of `panel serve`, in the order the help lists them.
const std::vector<option_row>& serve_options_table();

// `args` are the words after "serve"; returns the program's exit status (2 for a bad command line).
int panel_serve(const std::vector<std::string>& args, const std::string& default_sim);
