/*
 * Drives another program's window from outside over one Xlib connection, which open() makes, the
 * other methods borrow through impl_ and the destructor closes. A caller gets a window id from
 * find_window() and hands it to the rest. Faked input goes wherever the pointer or the keyboard
 * focus is, not to a named window, so click, drag and wheel first place the pointer and keys()
 * first sets the focus. Requests wait in Xlib's buffer until a flush, a sync or a call that needs
 * a reply sends them.
 */
#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace window_test {

struct x_client::impl {
    Display* display = nullptr;
};

namespace {

// Windows come and go while the test walks the tree (SDL makes and drops helper windows); a
// request about a window that has just gone is no failure of the test.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::unique_ptr<x_client> x_client::open(const std::string& display) {
    // The handler is process-wide and outlives the client. Xlib's default one would end the whole
    // test process on the first stale window id.
    XSetErrorHandler(ignore_x_error);
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return nullptr;
    std::unique_ptr<x_client> client(new x_client);
    client->impl_ = std::make_unique<impl>();
    client->impl_->display = d;
    return client;
}

// Defined here, where impl is a complete type, as unique_ptr needs to delete it.
x_client::~x_client() {
    if (impl_ && impl_->display) XCloseDisplay(impl_->display);
}

namespace {

// Depth first, parent before children. A window with the right title that is not viewable is
// passed over, but its children are still searched.
Window find_titled(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name != nullptr) {
        bool match = title == name;
        XFree(name);
        XWindowAttributes a;
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i)
            found = find_titled(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

} // namespace

unsigned long x_client::find_window(const std::string& title) {
    return find_titled(impl_->display, DefaultRootWindow(impl_->display), title);
}

host::image x_client::screenshot(unsigned long window, int width, int height) {
    host::image result(width, height);
    XImage* shot = XGetImage(impl_->display, window, 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // The server refuses a rectangle that reaches outside the window, as just after a shrink. The
    // caller then gets the image as constructed, at the size asked for, and can poll again.
    if (shot == nullptr) return result;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.at(x, y) = static_cast<std::uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF;
    XDestroyImage(shot);
    return result;
}

void x_client::move(unsigned long window, int x, int y) {
    Display* d = impl_->display;
    int rx = x, ry = y;
    Window child;
    // XTEST takes root coordinates, so a window's own are translated at each call, wherever it
    // lies by then.
    if (window != 0) XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, 0, rx, ry, CurrentTime);
    XFlush(d);
}

void x_client::click(unsigned long window, int x, int y) {
    move(window, x, y);
    XTestFakeButtonEvent(impl_->display, 1, True, CurrentTime);
    XFlush(impl_->display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(impl_->display, 1, False, CurrentTime);
    XFlush(impl_->display);
}

void x_client::drag(unsigned long window, int from_x, int from_y, int to_x, int to_y) {
    Display* d = impl_->display;
    move(window, from_x, from_y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    constexpr int STEPS = 8;
    for (int i = 1; i <= STEPS; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Multiplying before dividing makes the last step land exactly on the target: over 50
        // pixels step 1 moves 6 and step 8 all 50, where 50 / 8 * 8 would stop at 48.
        move(window, from_x + (to_x - from_x) * i / STEPS, from_y + (to_y - from_y) * i / STEPS);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

void x_client::wheel(unsigned long window, int x, int y, int notches) {
    Display* d = impl_->display;
    move(window, x, y);
    const unsigned button = notches > 0 ? 4 : 5; // X's wheel up and down
    // One press and release per notch: -2 sends button 5 twice, 0 only moves the pointer.
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
    }
    XFlush(d);
}

void x_client::resize(unsigned long window, int width, int height) {
    XResizeWindow(impl_->display, window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    // The round trip covers the server's part only; the window's owner redraws in its own time.
    XSync(impl_->display, False);
}

void x_client::size(unsigned long window, int* width, int* height) {
    XWindowAttributes a;
    *width = *height = 0;
    // A window that has gone leaves 0 x 0.
    if (XGetWindowAttributes(impl_->display, window, &a)) {
        *width = a.width;
        *height = a.height;
    }
}

void x_client::keys(unsigned long window, std::initializer_list<const char*> names, int hold_ms) {
    Display* d = impl_->display;
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    std::vector<KeyCode> codes;
    for (const char* name : names)
        codes.push_back(XKeysymToKeycode(d, XStringToKeysym(name)));
    for (KeyCode c : codes)
        XTestFakeKeyEvent(d, c, True, CurrentTime);
    // Without a hold nothing is flushed between presses and releases, so they leave in one batch.
    if (hold_ms > 0) {
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    }
    // Last pressed is released first, so a modifier outlasts its key: Shift_L, 2 down, then 2,
    // Shift_L up.
    for (auto c = codes.rbegin(); c != codes.rend(); ++c)
        XTestFakeKeyEvent(d, *c, False, CurrentTime);
    XFlush(d);
}

std::vector<unsigned long> x_client::cursor() {
    XFixesCursorImage* image = XFixesGetCursorImage(impl_->display);
    if (image == nullptr) return {};
    std::vector<unsigned long> result{image->width, image->height};
    // Xfixes stores one pixel per unsigned long, so a 24 x 24 cursor gives 2 + 576 entries.
    result.insert(result.end(), image->pixels, image->pixels + image->width * image->height);
    XFree(image);
    return result;
}

void x_client::focus(unsigned long window) {
    Display* d = impl_->display;
    XSetInputFocus(d, window != 0 ? window : None, RevertToNone, CurrentTime);
    XSync(d, False);
}

} // namespace window_test
