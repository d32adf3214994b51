// panel show: the panel of a panel.cfg in a window, or drawn to a PNG picture.
#pragma once

#include <string>
#include <vector>

// `args` are the words after "show"; returns the program's exit status.
int panel_show(const std::vector<std::string>& args, const std::string& default_sim);
