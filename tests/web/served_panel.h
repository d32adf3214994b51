// The default A320 panel served on a thread of its own, as `panel serve` runs it: frames at the
// panel rate (or as fast as asked, or held still), the server answering between them. The test's
// thread reaches the panel only through call(), which runs a function on the panel's thread.
#pragma once

#include "core/aircraft.h"
#include "core/panel_config.h"
#include "core/panel_layout.h"
#include "web/server.h"

#include "platform/audio.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace web_test {

const std::string PANEL_FOLDER = std::string(PANEL_SIM) + "/Aircraft/A320/Panel";

class served_panel {
public:
    // `token`: what the server asks for ("" none). `flying`: the instruments' values move every
    // frame as in a turning climb.
    explicit served_panel(std::string token = "", std::size_t max_connections = 16) {
        std::promise<void> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, token, max_connections, &ready] {
            try {
                platform::path_set_base(PANEL_SIM);
                // The switches' clicks go to the test's sound output, not the machine's.
                platform::audio_select_backend(platform::audio_backend::test);
                host::panel panel(PANEL_SIM);
                host::panel_layout layout(
                    panel, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"), PANEL_FOLDER);
                host::aircraft plane(panel.vars(), PANEL_SIM);
                panel.repeat_delay_frames = 6;
                panel.take_problems();
                host::web_options options;
                options.port = 0;
                options.page_folder = WEB_PAGE_DIR;
                options.token = token;
                options.max_connections = max_connections;
                host::web_server server(panel, layout, options);
                panel_ = &panel;
                layout_ = &layout;
                server_ = &server;
                port_ = server.port();
                ready.set_value();
                run(panel, plane, server);
            } catch (...) {
                ready.set_exception(std::current_exception());
            }
        });
        started.get();
    }

    ~served_panel() {
        stop_ = true;
        thread_.join();
    }

    unsigned short port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Runs `f(panel, layout, server)` on the panel's thread between frames and gives its result.
    template <typename F> auto call(F f) {
        using result = decltype(f(*panel_, *layout_, *server_));
        auto task = std::make_shared<std::packaged_task<result()>>(
            [this, f] { return f(*panel_, *layout_, *server_); });
        auto future = task->get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back([task] { (*task)(); });
        }
        return future.get();
    }

    // Frames stop (the picture holds still) or go on; `fast`: frames one after another, no waiting.
    void hold(bool still) { still_ = still; }
    void fast(bool fast) { fast_ = fast; }
    void fly(bool flying) { flying_ = flying; }
    // Runs on the panel's thread before each frame (nullptr: nothing).
    void each_frame(std::function<void(host::panel&, host::panel_layout&)> f) {
        call([this, f](host::panel&, host::panel_layout&, host::web_server&) {
            each_frame_ = f;
            return 0;
        });
    }
    std::uint64_t frames() const { return frames_; }

private:
    void run(host::panel& panel, host::aircraft& plane, host::web_server& server) {
        using clock = std::chrono::steady_clock;
        const auto frame =
            std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 18));
        auto next = clock::now();
        double t = 0;
        while (!stop_) {
            const auto now = clock::now();
            if (!fast_ && now < next) {
                server.serve_for(
                    std::min<clock::duration>(next - now, std::chrono::milliseconds(5)));
            } else {
                server.serve_for(clock::duration::zero());
                next = now + frame;
                if (!still_) {
                    if (flying_) {
                        t += 1.0 / 18;
                        auto& vars = panel.vars();
                        vars.set_number(token::PITCH, -5 + 3 * std::sin(t));
                        vars.set_number(token::BANK, 25 * std::sin(0.3 * t));
                        vars.set_number(token::AIRSPEED, 200 + 40 * std::sin(0.2 * t));
                        vars.set_number(token::ALTITUDE, 5000 + 900 * t);
                        vars.set_number(token::HEADING, std::fmod(85 + 6 * t, 360));
                    }
                    if (each_frame_) each_frame_(panel, *layout_);
                    plane.advance(1.0 / 18);
                    panel.frame();
                    panel.take_problems();
                    ++frames_;
                }
                server.publish();
            }
            std::deque<std::function<void()>> tasks;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                tasks.swap(tasks_);
            }
            for (auto& task : tasks)
                task();
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::atomic<bool> stop_{false}, still_{false}, fast_{false}, flying_{false};
    std::atomic<std::uint64_t> frames_{0};
    std::function<void(host::panel&, host::panel_layout&)> each_frame_;
    host::panel* panel_ = nullptr;
    host::panel_layout* layout_ = nullptr;
    host::web_server* server_ = nullptr;
    unsigned short port_ = 0;
};

} // namespace web_test
