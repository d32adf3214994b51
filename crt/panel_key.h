// The key combination that switches a CRT display, taken from a line of the host's configuration
// file, and the once-per-frame test for its press.
#pragma once

#include "runtime/gauge.h"

struct panel_key {
    i32 key;           // Windows virtual-key code
    i32 modifier_bits; // bit 0: Shift must be down (1) or up (0); bit 1: the same for Ctrl;
                       // other bits are ignored
};

// The entries of the host's configuration file and the built-in combinations kept when the file
// gives none.
inline constexpr char PFD_KEY_ENTRY[] = "PANEL_8=";
inline constexpr char ND_KEY_ENTRY[] = "PANEL_9=";
inline constexpr panel_key PFD_KEY_BUILT_IN = {9, 9}; // Tab with Shift down, Ctrl up
inline constexpr panel_key ND_KEY_BUILT_IN = {9, 8};  // Tab with Shift and Ctrl up

// Reads "Fltsim98.cfg" in the host's folder, or "Fs2000.cfg" when the first cannot be opened. The
// first line that starts (after its leading blanks) with the 8 characters of `entry` gives the key
// (the number after the entry; 0 without digits) and the modifier bits (the number after the first
// comma that follows; unchanged when there is no comma). Without a file or a matching line both
// outputs stay unchanged.
void host_cfg_panel_key(const char* entry, i32* key, i32* modifier_bits);

// True when the key went down since its previous poll and Shift and Ctrl are each down exactly
// when the modifier bits ask for it. The press is consumed by this call even when the modifiers
// do not match.
bool panel_key_pressed(const panel_key& key);
