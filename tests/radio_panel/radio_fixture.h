// The radio and clock panel loaded and installed in a host panel, with silent clicks: a fixture
// for plain tests (radio_panel) and, through its base, for parameterized ones.
#pragma once

#include "core/panel.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

template <typename Base = testing::Test> class radio_panel_fixture : public Base {
protected:
    host::panel panel{PANEL_SIM};
    host::gauge_instance* radio = nullptr;

    void SetUp() override {
        // Chosen before the gauge is loaded, so nothing it does can reach the sound output.
        platform::audio_select_backend(platform::audio_backend::none);
        radio = &panel.load("fmc_radio");
        panel.install(*radio);
        ASSERT_TRUE(panel.take_problems().empty());
    }
    void TearDown() override { platform::audio_select_backend(platform::audio_backend::output); }

    void click(int x, int y) {
        panel.mouse_down(*radio, x, y);
        panel.mouse_up();
    }
    string_element& string(int element) {
        // The cast is unchecked: the index must be that of a string, 2 to 18, as elements 0 and 1
        // are pictures.
        return *reinterpret_cast<string_element*>(radio->element(element)->element);
    }
    std::string text(int element) {
        string_element& s = string(element);
        // Stops after char_count + 1 bytes even when no zero ends the text.
        return std::string(s.text, strnlen(s.text, s.char_count + 1u));
    }
};

using radio_panel = radio_panel_fixture<>;
