#include "panel_window.h"

#include "display_window.h"
#include "frame.h"
#include "key_map.h"
#include "present.h"
#include "sound_output.h"
#include "tooltip.h"
#include "window_state.h"

#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/knob_wheel.h"
#include "core/variable_source.h"

#include "platform/clock.h"
#include "platform/keys.h"
#include "runtime/vocabulary/tokens.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace host {
namespace {

constexpr double FRAME_MS = 1000.0 / PANEL_FRAMES_PER_SECOND;
constexpr Uint64 TOOLTIP_DELAY_MS = 600;
constexpr double DESKTOP_SHARE = 0.9; // the part of the desktop the window takes at first
constexpr int KEY_RETURN = 13, KEY_F11 = 122;

// Cursors by the mouse boxes' cursor numbers. Knob halves get a plus and a minus of their own
// (the system offers no minus); the others are system cursors.
const char* const PLUS_CURSOR[16] = {
    "                ", "      ....      ", "      .XX.      ", "      .XX.      ",
    "      .XX.      ", "      .XX.      ", " ......XX...... ", " .XXXXXXXXXXXX. ",
    " .XXXXXXXXXXXX. ", " ......XX...... ", "      .XX.      ", "      .XX.      ",
    "      .XX.      ", "      .XX.      ", "      ....      ", "                ",
};
const char* const MINUS_CURSOR[16] = {
    "                ", "                ", "                ", "                ",
    "                ", "                ", " .............. ", " .XXXXXXXXXXXX. ",
    " .XXXXXXXXXXXX. ", " .............. ", "                ", "                ",
    "                ", "                ", "                ", "                ",
};

struct cursor_row {
    i32 number;
    SDL_SystemCursor system;    // used when there is no drawing, or the drawing fails
    const char* const* drawing; // 16 x 16: 'X' black, '.' white, ' ' clear
};
constexpr cursor_row CURSORS[] = {
    {CURSOR_NONE, SDL_SYSTEM_CURSOR_ARROW, nullptr},
    {CURSOR_UP, SDL_SYSTEM_CURSOR_CROSSHAIR, PLUS_CURSOR}, // increasing half of a knob
    {CURSOR_DOWN, SDL_SYSTEM_CURSOR_SIZEWE, MINUS_CURSOR}, // decreasing half
    {CURSOR_DRAG_UP, SDL_SYSTEM_CURSOR_SIZENS, nullptr},   // speedbrake buttons
    {CURSOR_DRAG_DOWN, SDL_SYSTEM_CURSOR_SIZENS, nullptr},
    {CURSOR_HAND, SDL_SYSTEM_CURSOR_HAND, nullptr}, // switches, buttons and levers
};

SDL_Cursor* drawn_cursor(const char* const* rows) {
    Uint8 data[32] = {}, mask[32] = {};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            char c = rows[y][x];
            int byte = y * 2 + x / 8;
            Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
            if (c != ' ') mask[byte] |= bit;
            if (c == 'X') data[byte] |= bit;
        }
    }
    return SDL_CreateCursor(data, mask, 16, 16, 7, 7);
}

// Every variable's value, to go back to (text variables by their text).
struct saved_variable {
    u32 token;
    double number;
    std::string text;
};
std::vector<saved_variable> save_variables(variable_store& vars) {
    std::vector<saved_variable> saved;
    for (const token_info& info : token_table())
        saved.push_back(
            {info.token, vars.read_number(info.token),
             info.kind == token_kind::text ? vars.read_text(info.token) : std::string()});
    return saved;
}
void restore_variables(variable_store& vars, const std::vector<saved_variable>& saved) {
    for (const saved_variable& v : saved)
        if (token_lookup(v.token)->kind == token_kind::text)
            vars.set_text(v.token, v.text);
        else
            vars.set_number(v.token, v.number);
}

constexpr int KEY_PERIOD = 190;

class window_loop {
public:
    window_loop(panel& host, panel_layout& layout, SDL_Window* window,
                const window_options& options, window_state state)
        : host_(host), layout_(layout), window_(window), options_(options),
          start_(save_variables(host.vars())), state_(std::move(state)) {
        start_flight();
        for (std::size_t i = 1; i < layout_.windows().size(); ++i) {
            auto kept = state_.windows.find(layout_.windows()[i].config.number);
            if (kept == state_.windows.end()) continue;
            kept->second = reachable(i, kept->second);
            layout_.move_window(static_cast<int>(i), kept->second);
        }
        SDL_GetWindowSize(window_, &state_.width, &state_.height);
        layout_.set_frames(sub_panel_frames());
        for (const std::string& name : options_.displays)
            displays_.open(name);
    }

    // A kept place held to where a drag can leave a window: some of it and its title bar over the
    // main panel's picture (pixels of that picture), so that it can be reached and moved again.
    platform::point reachable(std::size_t index, platform::point at) const {
        const int main_w = layout_.windows()[0].background->width,
                  main_h = layout_.windows()[0].background->height;
        const int own_w = layout_.windows()[index].background->width;
        return {
            std::clamp(at.x, FRAME_KEEP - own_w, std::max(0, main_w - FRAME_KEEP)),
            std::clamp(at.y, FRAME_BAR_HEIGHT, std::max(FRAME_BAR_HEIGHT, main_h - FRAME_KEEP))};
    }

    // Keeps the window's size, the sub-panels' places and the displays' windows in the state file.
    void save_state() {
        if (options_.state_file.empty()) return;
        displays_.keep_places();
        std::string error;
        if (!window_state_write(options_.state_file, state_, &error) && options_.verbose)
            std::fprintf(stderr, "panel: %s\n", error.c_str());
    }

    ~window_loop() {
        for (auto& [number, cursor] : cursors_)
            SDL_FreeCursor(cursor);
        if (paused_) platform::clock_set_manual(false);
    }

    void run() {
        double next = static_cast<double>(SDL_GetTicks64());
        while (running_) {
            double now = static_cast<double>(SDL_GetTicks64());
            SDL_Event event;
            if (now < next && SDL_WaitEventTimeout(&event, static_cast<int>(next - now) + 1))
                handle(event);
            while (running_ && SDL_PollEvent(&event))
                handle(event);
            now = static_cast<double>(SDL_GetTicks64());
            if (now < next || !running_) continue;
            if (!paused_) {
                fly_script();
                source_->advance(FRAME_MS / 1000);
                host_.frame();
                source_->after_frame();
                if (source_->status() != status_) show_title();
            }
            for (const std::string& problem : host_.take_problems())
                std::fprintf(stderr, "panel: %s\n", problem.c_str());
            present();
            next += FRAME_MS;
            if (now - next > 10 * FRAME_MS) next = now + FRAME_MS; // far behind: do not catch up
        }
    }

private:
    // The flight from its start: a new aircraft, and the script from its first line.
    void start_flight() {
        script_.reset();
        if (options_.source) { // another source than the built-in aircraft: nothing flies here
            source_ = options_.source;
            return;
        }
        aircraft_ = std::make_shared<aircraft>(host_.vars(), host_.sim_folder());
        source_ = std::make_shared<aircraft_source>(aircraft_);
        if (!options_.flight_script.empty())
            script_ = std::make_unique<flight_script>(host_, aircraft_, options_.flight_script,
                                                      options_.flight_script_name);
    }

    void fly_script() {
        if (!script_ || script_->advance(FRAME_MS / 1000)) return;
        if (script_->failed())
            std::fprintf(stderr, "panel: %s\n", script_->message().c_str());
        else
            std::fprintf(stderr, "panel: the flight script %s has ended\n",
                         options_.flight_script_name.c_str());
        script_.reset();
    }

    void handle(const SDL_Event& event) {
        if (displays_.handle(event)) return;
        switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_KEYDOWN:
            key(event.key, true);
            break;
        case SDL_KEYUP:
            key(event.key, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT &&
                !press_frame(event.button.x, event.button.y))
                press(event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) release();
            break;
        case SDL_MOUSEMOTION:
            if (frames_.moving() >= 0)
                drag(event.motion.x, event.motion.y);
            else
                move(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL:
#if SDL_VERSION_ATLEAST(2, 26, 0)
            // Where the wheel turned, which the last motion may not have told yet.
            pointer_x_ = event.wheel.mouseX;
            pointer_y_ = event.wheel.mouseY;
#endif
            wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            break;
        case SDL_WINDOWEVENT:
            // With a display's window open, closing the panel's window quits without SDL_QUIT.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                platform::key_reset();
                release();
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_) {
                state_.width = event.window.data1;
                state_.height = event.window.data2;
            }
            break;
        default:
            break;
        }
    }

    void key(const SDL_KeyboardEvent& event, bool down) {
        // The modifiers as they were at this key, not as they are once the queue is drained (a
        // quick Shift+2 may be read in one go, Shift already up).
        const Uint16 mod = event.keysym.mod;
        bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
        platform::key_set_modifiers(shift, ctrl);
        int vk = virtual_key(event.keysym.sym);
        if (vk < 0 || vk == platform::KEY_SHIFT || vk == platform::KEY_CONTROL) return;
        if (vk == KEY_F11 || (vk == KEY_RETURN && (mod & KMOD_ALT) != 0)) {
            if (down && !event.repeat) toggle_fullscreen();
            return;
        }
        if (!down) {
            platform::key_release(vk);
            if (vk == KEY_PERIOD && aircraft_) aircraft_->set_brakes(false);
            return;
        }
        platform::key_press(vk);
        host_key_action action = host_key(vk, shift, ctrl);
        if (event.repeat && !host_key_repeats(action)) return;
        if (apply_flight_key(action, host_.vars())) return;
        switch (action.what) {
        case host_key_action::toggle_window:
            release();
            layout_.toggle(action.window);
            break;
        case host_key_action::toggle_display:
            displays_.toggle(display_table()[static_cast<std::size_t>(action.window)].name);
            break;
        case host_key_action::pause:
            paused_ = !paused_;
            platform::clock_set_manual(paused_);
            show_title();
            break;
        case host_key_action::reset_flight:
            // The gauges loaded anew too: what a gauge keeps itself (the avionics switch's lamp)
            // starts as it did, as the variables do.
            release();
            restore_variables(host_.vars(), start_);
            host_.reload_all();
            sent_by_.clear(); // the boxes lie elsewhere in the modules loaded anew
            displays_.redraw_all();
            start_flight();
            break;
        case host_key_action::brakes:
            if (aircraft_) aircraft_->set_brakes(true);
            break;
        case host_key_action::quit:
            running_ = false;
            break;
        default:
            break;
        }
    }

    // Full screen as a window without borders over the whole display, and back to the window's
    // place and size: it needs nothing of the window manager (there may be none).
    void toggle_fullscreen() {
        release();
        // The key's release may be lost while the window changes; without this the next press of
        // it would read as a repeat.
        SDL_ResetKeyboard();
        platform::key_reset();
        if (!fullscreen_) {
            SDL_Rect display;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) !=
                0)
                return;
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            fullscreen_ = true;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        } else {
            fullscreen_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }

    void show_title() {
        status_ = source_->status();
        std::string title = options_.title + (paused_ ? " (paused)" : "") +
                            (status_.empty() ? "" : " (" + status_ + ")");
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void press(int x, int y) {
        pointer_x_ = x;
        pointer_y_ = y;
        screen_point at = layout_.locate(x, y);
        if (at.gauge == nullptr || at.hit.child == nullptr) return;
        const std::size_t sent = host_.events().size();
        host_.mouse_down(*at.gauge, at.gauge_x, at.gauge_y);
        // A box that sends its event from its own function says which only when clicked.
        if (host_.events().size() > sent) sent_by_[at.hit.child] = host_.events()[sent].id;
        held_ = host_.mouse_held() ? at.gauge : nullptr;
        if (held_ != nullptr) SDL_CaptureMouse(SDL_TRUE);
    }

    void release() {
        if (frames_.release()) {
            SDL_CaptureMouse(SDL_FALSE);
            save_state();
        }
        if (held_ == nullptr) return;
        host_.mouse_up();
        held_ = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }

    // The open sub-panel whose title bar holds the point where it lies on top; -1 for none.
    int frame_at(int x, int y) const {
        return layout_.frame_at(x, y);
    }

    // A press on a title bar: the close box closes the window, the rest of the bar moves it.
    bool press_frame(int x, int y) {
        if (!frames_.press(x, y)) return false;
        if (frames_.moving() >= 0) SDL_CaptureMouse(SDL_TRUE);
        return true;
    }

    // The window being moved follows the pointer; its title bar stays on the screen.
    void drag(int x, int y) {
        const int index = frames_.moving();
        if (const auto at = frames_.drag(x, y, shown_w_, shown_h_))
            state_.windows[layout_.windows()[static_cast<std::size_t>(index)].config.number] = *at;
    }

    // The wheel over a knob: a click on its plus half for each notch up, on its minus half down.
    void wheel(int notches) {
        if (notches == 0 || held_ != nullptr || frames_.moving() >= 0) return;
        screen_point at = layout_.locate(pointer_x_, pointer_y_);
        if (at.gauge != nullptr) wheel_knob(host_, *at.gauge, at.gauge_x, at.gauge_y, notches);
    }

    void move(int x, int y) {
        pointer_x_ = x;
        pointer_y_ = y;
        if (held_ != nullptr) {
            int gx = 0, gy = 0;
            layout_.to_gauge(*held_, x, y, &gx, &gy);
            host_.mouse_move(gx, gy);
            return;
        }
        std::string tip;
        if (frame_at(x, y) >= 0) {
            show_cursor(CURSOR_NONE);
        } else {
            screen_point at = layout_.locate(x, y);
            show_cursor(at.hit.child != nullptr ? at.hit.cursor : CURSOR_NONE);
            auto sent = sent_by_.find(at.hit.child);
            const u32 seen = sent != sent_by_.end() ? sent->second : 0;
            tip = at.gauge != nullptr ? control_tip(*at.gauge, at.hit, seen)
                                      : control_tip(at.hit, seen);
        }
        if (tip != tip_ || x != rest_x_ || y != rest_y_) rest_since_ = SDL_GetTicks64();
        tip_ = tip;
        rest_x_ = x;
        rest_y_ = y;
    }

    void show_cursor(i32 number) {
        const cursor_row* row = &CURSORS[0];
        for (const cursor_row& r : CURSORS)
            if (r.number == number) row = &r;
        auto it = cursors_.find(row->number);
        if (it == cursors_.end()) {
            SDL_Cursor* cursor = row->drawing ? drawn_cursor(row->drawing) : nullptr;
            if (cursor == nullptr) cursor = SDL_CreateSystemCursor(row->system);
            it = cursors_.emplace(row->number, cursor).first;
        }
        if (it->second != nullptr && it->second != SDL_GetCursor()) SDL_SetCursor(it->second);
    }

    // The window's surface updated only where the screen changed: the rectangles the compositor
    // changed, and the help text's area where it came, went or moved; the whole surface when it is
    // new. The help text is a piece over the screen, made again when what lies under it changed.
    // A surface of the screen's pixel format is the compositor's target itself; another gets the
    // compositor's screen converted.
    void present() {
        present_main();
        displays_.present(); // the display windows, whatever the main window pushed
    }

    void present_main() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
        const bool whole =
            surface != presented_surface_ || surface->w != shown_w_ || surface->h != shown_h_;
        presented_surface_ = surface;
        const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 &&
                            surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0;
        const pixel_rows target(static_cast<std::uint32_t*>(surface->pixels), surface->w,
                                surface->h, surface->pitch / 4);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const image* screen = nullptr;
        if (direct) {
            if (whole) layout_.recompose_all(); // a new surface holds none of the screen
            layout_.compose_into(target);
        } else {
            screen = &layout_.compose(surface->w, surface->h);
        }
        std::vector<platform::rect> dirty = host_.compositor().changed();
        if (whole) dirty.assign(1, platform::rect{0, 0, surface->w, surface->h});
        if (surface->w != shown_w_ || surface->h != shown_h_) {
            // What lies under the pointer moved with the new size.
            shown_w_ = surface->w;
            shown_h_ = surface->h;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (frames_.moving() < 0 && SDL_GetMouseFocus() == window_) move(x, y);
        }
        const bool tooltip = !tip_.empty() && held_ == nullptr && frames_.moving() < 0 &&
                             SDL_GetTicks64() - rest_since_ >= TOOLTIP_DELAY_MS;
        const platform::rect area =
            tooltip ? tooltip_area(surface->w, surface->h, pointer_x_, pointer_y_, tip_)
                    : platform::rect{};
        bool piece_stale = whole;
        if (area != tip_area_ ||
            (tooltip && (tip_ != tip_shown_ || pointer_x_ != tip_x_ || pointer_y_ != tip_y_))) {
            if (direct) {
                // The help text lies over the composed pixels: where it was and where it comes
                // are composed again.
                layout_.recompose(tip_area_);
                layout_.recompose(area);
                layout_.compose_into(target);
                const auto& again = host_.compositor().changed();
                dirty.insert(dirty.end(), again.begin(), again.end());
            } else {
                for (const platform::rect& r : {tip_area_, area})
                    if (!r.empty()) dirty.push_back(r);
            }
            tip_area_ = area;
            tip_shown_ = tip_;
            tip_x_ = pointer_x_;
            tip_y_ = pointer_y_;
            piece_stale = true;
        }
        if (!area.empty()) {
            if (direct) keep_under_tip(target, dirty, area);
            for (const platform::rect& r : dirty)
                if (!r.intersected(area).empty()) piece_stale = true;
            if (piece_stale && direct) {
                tip_piece_ = tip_under_;
                tooltip_draw_over(tip_piece_, area, surface->w, surface->h, pointer_x_, pointer_y_,
                                  tip_);
            } else if (piece_stale) {
                tip_piece_ = tooltip_piece(*screen, area, pointer_x_, pointer_y_, tip_);
            }
        }
        for (const platform::rect& r : dirty) {
            if (!direct) push_pixels(surface, *screen, r);
            if (!area.empty())
                push_pixels(surface, tip_piece_, r.intersected(area), area.top_left());
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        show_surface(window_, dirty, whole);
    }

    // The composed pixels under the help text, where the composition laid them (`dirty`): the
    // surface holds the help text over the rest.
    void keep_under_tip(const pixel_rows& target, const std::vector<platform::rect>& dirty,
                        const platform::rect& area) {
        if (tip_under_.width != area.width() || tip_under_.height != area.height())
            tip_under_ = image(area.width(), area.height());
        for (const platform::rect& r : dirty) {
            const platform::rect under = r.intersected(area);
            for (int y = under.top; y < under.bottom; ++y)
                std::copy_n(target.row(y) + under.left, under.width(),
                            tip_under_.row(y - area.top) + (under.left - area.left));
        }
    }

    panel& host_;
    panel_layout& layout_;
    SDL_Window* window_;
    window_options options_;
    std::vector<saved_variable> start_; // the variables as the window opened
    bool running_ = true;
    bool paused_ = false;
    std::shared_ptr<aircraft> aircraft_; // none when another source gives the variables
    std::shared_ptr<variable_source> source_;
    std::string status_; // the source's status the title shows
    std::unique_ptr<flight_script> script_;
    gauge_instance* held_ = nullptr;
    int pointer_x_ = 0, pointer_y_ = 0;
    int rest_x_ = -1, rest_y_ = -1;
    std::string tip_;                          // what the tooltip says where the pointer rests
    std::map<const mouse_rect*, u32> sent_by_; // the event a click on a box was seen to send
    window_state state_;
    display_windows displays_{host_, state_};
    frame_mover frames_{layout_};   // the sub-panel moved by its title bar
    int shown_w_ = 0, shown_h_ = 0; // the size the screen was last shown at
    bool fullscreen_ = false;
    SDL_Rect windowed_{}; // the window's place and size before it went full screen
    Uint64 rest_since_ = 0;
    std::map<i32, SDL_Cursor*> cursors_;
    SDL_Surface* presented_surface_ = nullptr;
    // The help text on the screen: its area (empty: none), what it says, where the pointer was,
    // and the screen's pixels there with it.
    platform::rect tip_area_;
    std::string tip_shown_;
    int tip_x_ = 0, tip_y_ = 0;
    image tip_piece_;
    image tip_under_; // the composed pixels under the help text (composed into the surface)
};

void sdl_log_to_stderr(void*, int, SDL_LogPriority, const char* message) {
    std::fprintf(stderr, "panel: SDL: %s\n", message);
}
void sdl_log_nowhere(void*, int, SDL_LogPriority, const char*) {}

// The first panel window's shape, as large as fits the share of the desktop of the display it opens
// on (smaller or larger than its picture), or the size asked for.
void initial_size(const panel_layout& layout, const window_options& options, int* w, int* h) {
    *w = options.width > 0 ? options.width : layout.screen_width(1);
    *h = options.height > 0 ? options.height : layout.screen_height(1);
    SDL_DisplayMode desktop;
    if (options.width > 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    double fit = std::min(DESKTOP_SHARE * desktop.w / *w, DESKTOP_SHARE * desktop.h / *h);
    *w = std::max(1, static_cast<int>(*w * fit));
    *h = std::max(1, static_cast<int>(*h * fit));
}

} // namespace

namespace {

// The simulator's flying keys, by virtual-key code (without Shift or Ctrl).
struct flying_key {
    int virtual_key;
    host_key_action::kind what;
    int amount;
};
constexpr int KEYPAD_2 = 98, KEYPAD_4 = 100, KEYPAD_6 = 102, KEYPAD_8 = 104, KEY_F1 = 112,
              KEY_SLASH = 191;
constexpr flying_key FLYING_KEYS[] = {
    {KEYPAD_8, host_key_action::pitch, +1},      {KEYPAD_2, host_key_action::pitch, -1},
    {KEYPAD_4, host_key_action::bank, +2},       {KEYPAD_6, host_key_action::bank, -2},
    {KEY_F1, host_key_action::throttle, -2},     {KEY_F1 + 1, host_key_action::throttle, -1},
    {KEY_F1 + 2, host_key_action::throttle, +1}, {KEY_F1 + 3, host_key_action::throttle, +2},
    {KEY_F1 + 4, host_key_action::flaps, -2},    {KEY_F1 + 5, host_key_action::flaps, -1},
    {KEY_F1 + 6, host_key_action::flaps, +1},    {KEY_F1 + 7, host_key_action::flaps, +2},
    {KEY_SLASH, host_key_action::spoilers, 0},   {KEY_PERIOD, host_key_action::brakes, 0},
};

using token::PITCH, token::BANK, token::PARKING_BRAKE, token::SPOILERS, token::FLAPS;
constexpr u32 THROTTLES[] = {token::THROTTLE_1, token::THROTTLE_2};
constexpr double PITCH_LIMIT = 30, BANK_LIMIT = 60;
constexpr double THROTTLE_FULL = 16384, THROTTLE_REVERSE = -4096,
                 THROTTLE_STEP = THROTTLE_FULL / 16;
constexpr double FLAP_DETENTS[] = {0, 4096, 8192, 12288, 16383};
constexpr double SPOILERS_FULL = 16383;

// The next flap detent up (-1) or down (+1) from a lever position.
double next_detent(double flaps, int direction) {
    if (direction > 0) {
        for (double d : FLAP_DETENTS)
            if (d > flaps + 0.5) return d;
        return FLAP_DETENTS[std::size(FLAP_DETENTS) - 1];
    }
    for (auto d = std::rbegin(FLAP_DETENTS); d != std::rend(FLAP_DETENTS); ++d)
        if (*d < flaps - 0.5) return *d;
    return FLAP_DETENTS[0];
}

} // namespace

host_key_action host_key(int virtual_key, bool shift, bool ctrl) {
    constexpr int ESCAPE = 27;
    if (shift && !ctrl && virtual_key >= '1' && virtual_key <= '9')
        return {host_key_action::toggle_window, virtual_key - '1'};
    for (std::size_t row = 0; !shift && ctrl && row < display_table().size(); ++row)
        if (virtual_key == display_table()[row].digit)
            return {host_key_action::toggle_display, static_cast<int>(row)};
    if (!shift && !ctrl && virtual_key == 'P') return {host_key_action::pause};
    if (!shift && !ctrl && virtual_key == 'F') return {host_key_action::reset_flight};
    if (!shift && ctrl && virtual_key == KEY_PERIOD) return {host_key_action::toggle_parking_brake};
    if (!shift && !ctrl && virtual_key == ESCAPE) return {host_key_action::quit};
    if (!shift && ctrl && virtual_key == 'Q') return {host_key_action::quit};
    if (!shift && !ctrl)
        for (const flying_key& k : FLYING_KEYS)
            if (k.virtual_key == virtual_key) return {k.what, 0, k.amount};
    return {};
}

bool host_key_repeats(const host_key_action& action) {
    switch (action.what) {
    case host_key_action::pitch:
    case host_key_action::bank:
        return true;
    case host_key_action::throttle:
    case host_key_action::flaps:
        return action.amount == -1 || action.amount == 1;
    default:
        return false;
    }
}

bool apply_flight_key(const host_key_action& action, variable_store& vars) {
    auto step = [&vars](u32 token, double by, double low, double high) {
        vars.set_number(token, std::clamp(vars.read_number(token) + by, low, high));
    };
    // A hand on the stick takes the aircraft from the autopilot, as a push on the side stick does.
    if (action.what == host_key_action::pitch || action.what == host_key_action::bank)
        vars.set_number(token::AP_MASTER, 0);
    switch (action.what) {
    case host_key_action::pitch:
        step(PITCH, action.amount, -PITCH_LIMIT, PITCH_LIMIT);
        return true;
    case host_key_action::bank:
        step(BANK, action.amount, -BANK_LIMIT, BANK_LIMIT);
        return true;
    case host_key_action::throttle:
        for (u32 t : THROTTLES) {
            if (action.amount == -2)
                vars.set_number(t, 0);
            else if (action.amount == 2)
                vars.set_number(t, THROTTLE_FULL);
            else
                step(t, action.amount * THROTTLE_STEP, THROTTLE_REVERSE, THROTTLE_FULL);
        }
        return true;
    case host_key_action::flaps: {
        double flaps = vars.read_number(FLAPS);
        double to = action.amount == -2  ? FLAP_DETENTS[0]
                    : action.amount == 2 ? FLAP_DETENTS[std::size(FLAP_DETENTS) - 1]
                                         : next_detent(flaps, action.amount);
        vars.set_number(FLAPS, to);
        return true;
    }
    case host_key_action::spoilers:
        vars.set_number(SPOILERS, vars.read_number(SPOILERS) > 0 ? 0 : SPOILERS_FULL);
        return true;
    case host_key_action::toggle_parking_brake:
        vars.set_number(PARKING_BRAKE, vars.read_number(PARKING_BRAKE) != 0 ? 0 : 1);
        return true;
    default:
        return false;
    }
}

window_result window_run(panel& host, panel_layout& layout, const window_options& options) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return {window_outcome::no_display,
                "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    // SDL's own diagnostics only when asked for.
    SDL_LogSetOutputFunction(options.verbose ? sdl_log_to_stderr : sdl_log_nowhere, nullptr);
    // A quick click on a stepping knob steps once; held, it repeats after a third of a second.
    host.repeat_delay_frames = 6;
    // A click on the panel acts even when it is the click that brings the window to the front.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Only the driver of the display the environment names (unless SDL_VIDEODRIVER says): SDL
    // would try the others too, and Wayland's library, without a Wayland display, writes
    // "XDG_RUNTIME_DIR is invalid" itself before the panel falls back to a picture.
    const char* x_display = std::getenv("DISPLAY");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    const char* drivers = !wayland ? "x11" : x_display != nullptr ? "wayland,x11" : "wayland";
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string why =
            !wayland && x_display ? std::string("the X display ") + x_display + " cannot be opened"
                                  : std::string(SDL_GetError());
        return {window_outcome::no_display, "no display (" + why + ")"};
    }
    // Without a display SDL falls back to drivers that show nothing to anyone.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {window_outcome::no_display, "no display"};
    }
    // On X11 the window's surface is the display's own shared memory image, and an update sends
    // only the rectangles given. SDL would rather put it in an OpenGL texture, which without a GPU
    // is software OpenGL: a dozen threads, a hundred megabytes, and the whole window drawn and
    // sent at every update. (SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.)
    if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string state_problem;
    window_state state = options.state_file.empty()
                             ? window_state{}
                             : window_state_read(options.state_file, &state_problem);
    if (!state_problem.empty())
        std::fprintf(stderr, "panel: %s (the window starts as it would without it)\n",
                     state_problem.c_str());
    // A kept size no larger than the screen: a window beyond it is refused or cannot be reached.
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0)
        state = window_state_fit(state, usable.w, usable.h);
    int w = 0, h = 0;
    initial_size(layout, options, &w, &h);
    if (options.width <= 0 && state.width > 0) {
        w = state.width;
        h = state.height;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {window_outcome::no_display, "no window (" + why + ")"};
    }
    // The window's surface first: SDL may make the window anew to give it one (for a GPU texture),
    // and a window shown before that would go from the screen and come back as another.
    SDL_GetWindowSurface(window);
    SDL_ShowWindow(window);
    sound_output_attach(!options.verbose);
    {
        window_loop loop(host, layout, window, options, std::move(state));
        loop.run();
        loop.save_state();
    }
    sound_output_detach();
    SDL_DestroyWindow(window);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries SDL loaded, leaving what they keep unreachable.
    return {window_outcome::closed, {}};
}

} // namespace host
