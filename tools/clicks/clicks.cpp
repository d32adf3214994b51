// clicks FORM OUT.wav: synthesizes the mechanical click of a switch and writes it as a RIFF WAVE
// file in one of the forms the modules carry.
//
//   form          samples                    data bytes  chunks
//   stereo8       PCM stereo 8-bit 22050 Hz   628        "fmt " (18 bytes), "fact", "data"
//   mono16_1534   PCM mono 16-bit 11025 Hz   1534        "fmt " (16 bytes), "data"
//   mono16_694    PCM mono 16-bit 11025 Hz    694        "fmt " (16 bytes), "data"
//
// The click is two short strikes (the toggle leaving its rest, then hitting its stop), each a
// burst of noise and a few damped resonances of the switch body, so it is crisp rather than a
// beep. The noise is a fixed sequence: the same form always gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct click_form {
    const char* name;
    int channels;
    int bits;
    int rate;
    int data_bytes;
    int format_bytes; // 16, or 18 with the extra-size field
    bool fact;        // a "fact" chunk (sample frames) before the data
};

const click_form forms[] = {
    {"stereo8", 2, 8, 22050, 628, 18, true},
    {"mono16_1534", 1, 16, 11025, 1534, 16, false},
    {"mono16_694", 1, 16, 11025, 694, 16, false},
};

struct strike {
    double at;       // seconds from the start
    double strength; // relative to the first
};
const strike strikes[] = {{0.0005, 1.0}, {0.0050, 0.55}};

struct resonance {
    double hertz;
    double decay; // seconds for the ring to fall to 1/e
    double weight;
};
const resonance body[] = {{880, 0.0040, 0.45}, {2300, 0.0018, 0.8}, {3650, 0.0011, 0.6}};

constexpr double NOISE_DECAY = 0.0006; // seconds for the burst to fall to 1/e
constexpr double PEAK = 0.72;          // of full scale
constexpr double FADE = 0.002;         // seconds of fade into silence at the end

// A fixed pseudo-random sequence in -1..1.
class noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// The click as samples in -1..1 at the form's rate.
std::vector<double> synthesize(const click_form& form, int frames) {
    constexpr double pi = 3.14159265358979323846;
    std::vector<double> wave(frames, 0.0);
    noise random;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / form.rate;
        double burst = random.next();
        for (const strike& s : strikes) {
            double since = t - s.at;
            if (since < 0) continue;
            double v = burst * std::exp(-since / NOISE_DECAY);
            for (const resonance& r : body)
                v += r.weight * std::exp(-since / r.decay) * std::sin(2 * pi * r.hertz * since);
            wave[i] += s.strength * v;
        }
    }
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::fabs(v));
    int fade = std::min(frames, static_cast<int>(FADE * form.rate));
    for (int i = 0; i < frames; ++i) {
        wave[i] *= PEAK / peak;
        int left = frames - 1 - i;
        if (left < fade) wave[i] *= static_cast<double>(left) / fade;
    }
    return wave;
}

void put_u16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

void put_chunk(std::vector<std::uint8_t>& out, const char* tag,
               const std::vector<std::uint8_t>& body) {
    put_tag(out, tag);
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(0);
}

std::vector<std::uint8_t> samples(const click_form& form, const std::vector<double>& wave) {
    std::vector<std::uint8_t> out;
    for (double v : wave)
        for (int c = 0; c < form.channels; ++c) {
            if (form.bits == 8)
                out.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * v)));
            else
                put_u16(out, static_cast<std::uint16_t>(
                                 static_cast<std::int16_t>(std::lround(32767 * v))));
        }
    return out;
}

std::vector<std::uint8_t> riff_wave(const click_form& form) {
    int block = form.channels * form.bits / 8;
    int frames = form.data_bytes / block;
    std::vector<std::uint8_t> format;
    put_u16(format, 1); // PCM
    put_u16(format, form.channels);
    put_u32(format, form.rate);
    put_u32(format, form.rate * block);
    put_u16(format, block);
    put_u16(format, form.bits);
    if (form.format_bytes == 18) put_u16(format, 0);

    std::vector<std::uint8_t> body;
    put_tag(body, "WAVE");
    put_chunk(body, "fmt ", format);
    if (form.fact) {
        std::vector<std::uint8_t> fact;
        put_u32(fact, frames);
        put_chunk(body, "fact", fact);
    }
    put_chunk(body, "data", samples(form, synthesize(form, frames)));

    std::vector<std::uint8_t> file;
    put_tag(file, "RIFF");
    put_u32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

int usage() {
    std::fprintf(stderr, "usage: clicks FORM OUT.wav\n  forms:");
    for (const click_form& f : forms)
        std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const click_form* form = nullptr;
    for (const click_form& f : forms)
        if (std::strcmp(f.name, argv[1]) == 0) form = &f;
    if (form == nullptr) return usage();
    std::vector<std::uint8_t> file = riff_wave(*form);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "clicks: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
