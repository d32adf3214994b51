#include "panel_window.h"

#include "key_map.h"
#include "sound_output.h"
#include "tooltip.h"

#include "core/aircraft.h"
#include "core/help_texts.h"

#include "platform/clock.h"
#include "platform/keys.h"
#include "runtime/tokens.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace host {
namespace {

constexpr double FRAME_MS = 1000.0 / PANEL_FRAMES_PER_SECOND;
constexpr Uint64 TOOLTIP_DELAY_MS = 600;
constexpr double DESKTOP_SHARE = 0.9; // the largest part of the desktop the window takes at first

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
    SDL_SystemCursor system;      // used when there is no drawing, or the drawing fails
    const char* const* drawing;   // 16 x 16: 'X' black, '.' white, ' ' clear
};
constexpr cursor_row CURSORS[] = {
    {CURSOR_NONE, SDL_SYSTEM_CURSOR_ARROW, nullptr},
    {CURSOR_UP, SDL_SYSTEM_CURSOR_CROSSHAIR, PLUS_CURSOR},   // increasing half of a knob
    {CURSOR_DOWN, SDL_SYSTEM_CURSOR_SIZEWE, MINUS_CURSOR},   // decreasing half
    {CURSOR_DRAG_UP, SDL_SYSTEM_CURSOR_SIZENS, nullptr},     // speedbrake buttons
    {CURSOR_DRAG_DOWN, SDL_SYSTEM_CURSOR_SIZENS, nullptr},
    {CURSOR_HAND, SDL_SYSTEM_CURSOR_HAND, nullptr},          // switches, buttons and levers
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

class window_loop {
public:
    window_loop(panel& host, panel_layout& layout, SDL_Window* window, std::string title)
        : host_(host), layout_(layout), window_(window), title_(std::move(title)) {}

    ~window_loop() {
        for (auto& [number, cursor] : cursors_) SDL_FreeCursor(cursor);
        if (paused_) platform::clock_set_manual(false);
    }

    void run() {
        double next = static_cast<double>(SDL_GetTicks64());
        while (running_) {
            double now = static_cast<double>(SDL_GetTicks64());
            SDL_Event event;
            if (now < next && SDL_WaitEventTimeout(&event, static_cast<int>(next - now) + 1)) handle(event);
            while (running_ && SDL_PollEvent(&event)) handle(event);
            now = static_cast<double>(SDL_GetTicks64());
            if (now < next || !running_) continue;
            if (!paused_) {
                if (flying_) aircraft_.advance(FRAME_MS / 1000);
                host_.frame();
            }
            for (const std::string& problem : host_.take_problems())
                std::fprintf(stderr, "panel: %s\n", problem.c_str());
            present();
            next += FRAME_MS;
            if (now - next > 10 * FRAME_MS) next = now + FRAME_MS; // far behind: do not catch up
        }
    }

private:
    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_KEYDOWN: key(event.key, true); break;
        case SDL_KEYUP: key(event.key, false); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) press(event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) release();
            break;
        case SDL_MOUSEMOTION: move(event.motion.x, event.motion.y); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                platform::key_reset();
                release();
            }
            break;
        default: break;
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
        if (!down) {
            platform::key_release(vk);
            return;
        }
        platform::key_press(vk);
        if (event.repeat) return;
        host_key_action action = host_key(vk, shift, ctrl);
        switch (action.what) {
        case host_key_action::toggle_window:
            release();
            layout_.toggle(action.window);
            break;
        case host_key_action::pause:
            paused_ = !paused_;
            platform::clock_set_manual(paused_);
            show_title();
            break;
        case host_key_action::toggle_aircraft:
            flying_ = !flying_;
            show_title();
            break;
        case host_key_action::toggle_parking_brake:
            host_.vars().set_number(token::PARKING_BRAKE, host_.vars().read_number(token::PARKING_BRAKE) != 0 ? 0 : 1);
            break;
        case host_key_action::quit: running_ = false; break;
        case host_key_action::none: break;
        }
    }

    void show_title() {
        std::string title = title_ + (paused_ ? " (paused)" : "") + (flying_ ? "" : " (aircraft stopped)");
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void press(int x, int y) {
        pointer_x_ = x;
        pointer_y_ = y;
        screen_point at = layout_.locate(x, y);
        if (at.gauge == nullptr || at.hit.child == nullptr) return;
        host_.mouse_down(*at.gauge, at.gauge_x, at.gauge_y);
        held_ = host_.mouse_held() ? at.gauge : nullptr;
        if (held_ != nullptr) SDL_CaptureMouse(SDL_TRUE);
    }

    void release() {
        if (held_ == nullptr) return;
        host_.mouse_up();
        held_ = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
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
        screen_point at = layout_.locate(x, y);
        show_cursor(at.hit.child != nullptr ? at.hit.cursor : CURSOR_NONE);
        u32 help = at.hit.help_id;
        if (help != help_id_ || x != rest_x_ || y != rest_y_) rest_since_ = SDL_GetTicks64();
        help_id_ = help;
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

    // The window's surface updated only where the screen changed; whole while a help text is
    // shown or has just gone, or when the surface is new.
    void present() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        const image& screen = layout_.compose(surface->w, surface->h);
        const char* help = help_text(help_id_);
        const bool tooltip = help != nullptr && held_ == nullptr && SDL_GetTicks64() - rest_since_ >= TOOLTIP_DELAY_MS;
        const bool whole = tooltip || tooltip_shown_ || surface != presented_surface_ ||
                           surface->w != screen.width || surface->h != screen.height;
        tooltip_shown_ = tooltip;
        presented_surface_ = surface;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        std::vector<SDL_Rect> rects;
        if (whole) {
            image shown = screen;
            if (tooltip) tooltip_draw(shown, pointer_x_, pointer_y_, help);
            SDL_ConvertPixels(shown.width, shown.height, SDL_PIXELFORMAT_RGB888, shown.pixels.data(),
                              shown.width * 4, surface->format->format, surface->pixels, surface->pitch);
        } else {
            const int bytes = surface->format->BytesPerPixel;
            for (const platform::rect& r : layout_.changed()) {
                SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888, screen.row(r.top) + r.left,
                                  screen.width * 4, surface->format->format,
                                  static_cast<Uint8*>(surface->pixels) + r.top * surface->pitch + r.left * bytes,
                                  surface->pitch);
                rects.push_back(SDL_Rect{r.left, r.top, r.width(), r.height()});
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) SDL_UpdateWindowSurface(window_);
        else if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    panel& host_;
    panel_layout& layout_;
    SDL_Window* window_;
    std::string title_;
    bool running_ = true;
    bool paused_ = false;
    aircraft aircraft_{host_.vars(), host_.sim_folder()};
    bool flying_ = true;
    gauge_instance* held_ = nullptr;
    int pointer_x_ = 0, pointer_y_ = 0;
    int rest_x_ = -1, rest_y_ = -1;
    u32 help_id_ = 0;
    Uint64 rest_since_ = 0;
    std::map<i32, SDL_Cursor*> cursors_;
    bool tooltip_shown_ = false;
    SDL_Surface* presented_surface_ = nullptr;
};

// The first panel window's picture, made smaller when it does not fit the desktop.
void initial_size(const panel_layout& layout, const window_options& options, int* w, int* h) {
    *w = options.width > 0 ? options.width : layout.screen_width(1);
    *h = options.height > 0 ? options.height : layout.screen_height(1);
    SDL_DisplayMode desktop;
    if (options.width > 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    double fit = std::min({1.0, DESKTOP_SHARE * desktop.w / *w, DESKTOP_SHARE * desktop.h / *h});
    *w = std::max(1, static_cast<int>(*w * fit));
    *h = std::max(1, static_cast<int>(*h * fit));
}

} // namespace

host_key_action host_key(int virtual_key, bool shift, bool ctrl) {
    constexpr int ESCAPE = 27;
    if (shift && !ctrl && virtual_key >= '1' && virtual_key <= '9')
        return {host_key_action::toggle_window, virtual_key - '1'};
    if (!shift && !ctrl && virtual_key == 'P') return {host_key_action::pause};
    if (!shift && !ctrl && virtual_key == 'F') return {host_key_action::toggle_aircraft};
    constexpr int PERIOD = 190;
    if (!shift && ctrl && virtual_key == PERIOD) return {host_key_action::toggle_parking_brake};
    if (!shift && !ctrl && virtual_key == ESCAPE) return {host_key_action::quit};
    if (!shift && ctrl && virtual_key == 'Q') return {host_key_action::quit};
    return {};
}

window_result window_run(panel& host, panel_layout& layout, const window_options& options) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return {window_outcome::no_display, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    // A quick click on a stepping knob steps once; held, it repeats after a third of a second.
    host.repeat_delay_frames = 6;
    // A click on the panel acts even when it is the click that brings the window to the front.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {window_outcome::no_display, std::string("no display (") + SDL_GetError() + ")"};
    // Without a display SDL falls back to drivers that show nothing to anyone.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {window_outcome::no_display, "no display"};
    }
    int w = 0, h = 0;
    initial_size(layout, options, &w, &h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {window_outcome::no_display, "no window (" + why + ")"};
    }
    // The window's surface first: SDL may make the window anew to give it one (for a GPU texture),
    // and a window shown before that would go from the screen and come back as another.
    SDL_GetWindowSurface(window);
    SDL_ShowWindow(window);
    sound_output_attach();
    {
        window_loop loop(host, layout, window, options.title);
        loop.run();
    }
    sound_output_detach();
    SDL_DestroyWindow(window);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries SDL loaded, leaving what they keep unreachable.
    return {window_outcome::closed, {}};
}

} // namespace host
