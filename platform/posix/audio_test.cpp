// The test output: records every play and mixes it as the real output would, without sounding;
// and the failures and counts tests ask for.
#include "audio_output.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>

namespace platform {
namespace {

class test_output : public audio_output {
public:
    void start(const audio_play& play) override {
        plays.push_back(play);
        // The play is kept above with its own bytes and format, while the mixer gets converted
        // frames. Tests can therefore check what was submitted and what would sound separately.
        mixer.start(play.buffer, audio_convert(play.format, play.bytes.data(), play.bytes.size()));
    }

    std::vector<audio_play> plays;
    audio_mixer mixer;
};

test_output& the_test_output() {
    static test_output output;
    return output;
}

// Each step has its own queue, taken in the order the failures were asked for: two queued for one
// step meet its next two attempts.
std::map<audio_step, std::deque<audio_result>> pending_failures;
audio_counts counts;
std::vector<std::string> calls;

} // namespace

std::shared_ptr<audio_output> audio_test_output() {
    // Process-wide and never destroyed: devices share it without owning it.
    return std::shared_ptr<audio_output>(&the_test_output(), [](audio_output*) {});
}

// Writes *result only when it returns true. A used-up queue stays in the map, so an empty one
// counts as no failure.
bool audio_take_failure(audio_step step, audio_result* result) {
    auto it = pending_failures.find(step);
    if (it == pending_failures.end() || it->second.empty()) return false;
    *result = it->second.front();
    it->second.pop_front();
    return true;
}

void audio_record_call(const char* format, ...) {
    if (audio_selected_backend() != audio_backend::test) return;
    // vsnprintf cuts longer text to 95 characters and the closing zero.
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    calls.emplace_back(text);
}

void audio_count_device() {
    ++counts.devices;
}
void audio_count_buffer() {
    ++counts.buffers;
}

void audio_fail_next(audio_step step, audio_result result) {
    pending_failures[step].push_back(result);
}

std::vector<audio_play> audio_test_plays() {
    return the_test_output().plays;
}
audio_counts audio_test_counts() {
    return counts;
}
std::vector<std::string> audio_test_calls() {
    return calls;
}

// Rendering moves the mixer on, so successive calls return consecutive stretches of sound, not the
// same one again.
std::vector<std::int16_t> audio_test_render(std::size_t frames) {
    std::vector<std::int16_t> out(frames * AUDIO_OUTPUT_CHANNELS);
    the_test_output().mixer.render(out.data(), frames);
    return out;
}

// The output object itself survives, so pointers handed out by audio_test_output stay valid across
// a reset.
void audio_test_reset() {
    the_test_output().plays.clear();
    the_test_output().mixer.clear();
    pending_failures.clear();
    counts = audio_counts{};
    calls.clear();
}

} // namespace platform
