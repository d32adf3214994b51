// Off-screen surfaces on DirectDraw: the device is an IDirectDraw (its second interface an
// IDirectDraw2), a surface an IDirectDrawSurface in system memory (its third interface an
// IDirectDrawSurface3), a palette an IDirectDrawPalette, and the drawing context the surface's
// own GDI device context. Each step is the one DirectDraw call it mirrors, with DirectDraw's
// result codes.
//
// A surface constructed directly (not by a device) is a DIB section of the same format, the
// closest system surface with a device context.
#include "native.h"
#include "process.h"
#include "surface_common.h"

#include <ddraw.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

// The COM interface behind each device, surface and palette object. The second device and third
// surface interfaces are used only through the methods they share with the first.
std::map<const draw_device*, IDirectDraw*>& devices() {
    static std::map<const draw_device*, IDirectDraw*> kept;
    return kept;
}

struct surface_native {
    IDirectDrawSurface* surface = nullptr; // a DirectDraw surface, or
    HBITMAP dib = nullptr;                 // the DIB section of a directly constructed one
};
// Keyed by object address, so the destructor must erase its entry before a later surface can be
// given the same address. Indexing with an unknown surface adds an empty entry.
std::map<const surface*, surface_native>& surfaces() {
    static std::map<const surface*, surface_native> kept;
    return kept;
}

std::map<const palette*, IDirectDrawPalette*>& palettes() {
    static std::map<const palette*, IDirectDrawPalette*> kept;
    return kept;
}

// The DirectDraw surface the next surface object adopts (set around its construction).
IDirectDrawSurface* adopting = nullptr;

// Failures asked for by tests, one pending result per step.
std::map<surface_step, surface_result>& pending() {
    static std::map<surface_step, surface_result> faults;
    return faults;
}

// The number passes through unchanged, so the results can be compared with DirectDraw's own codes.
surface_result code(HRESULT result) {
    return static_cast<surface_result>(result);
}

IDirectDraw* device_of(const draw_device* device) {
    auto it = devices().find(device);
    return it == devices().end() ? nullptr : it->second;
}

// Takes over the caller's reference to the interface: no AddRef here, one Release when the last
// shared_ptr goes.
std::shared_ptr<draw_device> wrap_device(IDirectDraw* device) {
    std::shared_ptr<draw_device> object(new draw_device, [](draw_device* d) {
        // The release needs the map entry to find the interface, so it comes before the erase.
        if (IDirectDraw* dd = device_of(d)) dd->Release();
        devices().erase(d);
        delete d;
    });
    devices()[object.get()] = device;
    return object;
}

// Returns the bitmap and, through `bits`, the address of its pixels. That memory belongs to the
// bitmap and goes with it in DeleteObject.
HBITMAP make_dib(int width, int height, int bytes_per_pixel, void** bits) {
    // BITMAPINFO declares room for one colour only; this layout has the same start but holds the
    // full table an 8-bit bitmap needs.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height; // top row first, as a surface
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bytes_per_pixel * 8);
    info.header.biCompression = BI_RGB;
    // The table is all zero here, so every index shows black until set_palette fills it.
    if (bytes_per_pixel == 1) info.header.biClrUsed = 256;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits,
                            nullptr, 0);
}

} // namespace

// Each request works once: the entry is erased as it is read, so the next call of the same step
// goes through to DirectDraw again.
surface_result local_take_surface_failure(surface_step step) {
    auto it = pending().find(step);
    if (it == pending().end()) return SURFACE_OK;
    const surface_result result = it->second;
    pending().erase(it);
    return result;
}

// The failure asked for the next call of `step`, by the host of the process when there is one.
surface_result surface_take_failure(surface_step step) {
    // With a host, this copy's own pending map is not consulted; requests count only when made in
    // the host's copy.
    if (const process_state* host = host_process()) return host->take_surface_failure(step);
    return local_take_surface_failure(step);
}

// A second request for the same step replaces the first. SURFACE_OK becomes the generic error
// because a pending OK would look the same as no request at all.
void surface_fail_next(surface_step step, surface_result result) {
    pending()[step] = result == SURFACE_OK ? SURFACE_ERR_GENERIC : result;
}

void surface_fail_clear() {
    pending().clear();
}

// ---------------------------------------------------------------------------------------------
// The device

surface_result draw_device::create(std::shared_ptr<draw_device>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    out->reset();
    // Asked-for failures are tested before the system call, so returning early leaves no interface
    // to release. The other steps keep this order too.
    if (surface_result fault = surface_take_failure(surface_step::create_device)) return fault;
    IDirectDraw* device = nullptr;
    const HRESULT result = DirectDrawCreate(nullptr, &device, nullptr);
    if (FAILED(result)) return code(result);
    *out = wrap_device(device);
    (*out)->self_ = *out;
    return SURFACE_OK;
}

surface_result draw_device::set_cooperative_level(void* window, unsigned flags) {
    if (surface_result fault = surface_take_failure(surface_step::set_cooperative_level))
        return fault;
    const HRESULT result = device_of(this)->SetCooperativeLevel(static_cast<HWND>(window), flags);
    // Set on success only; a later failed call does not take it back.
    if (SUCCEEDED(result)) cooperative_ = true;
    return code(result);
}

surface_result draw_device::query_interface(std::shared_ptr<draw_device>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    out->reset();
    if (surface_result fault = surface_take_failure(surface_step::query_device_interface))
        return fault;
    void* second = nullptr;
    // QueryInterface adds a reference of its own, which the new wrapper releases. The two device
    // objects can therefore be destroyed in either order.
    const HRESULT result = device_of(this)->QueryInterface(IID_IDirectDraw2, &second);
    if (FAILED(result)) return code(result);
    *out = wrap_device(static_cast<IDirectDraw*>(second));
    (*out)->self_ = *out;
    (*out)->cooperative_ = cooperative_;
    return SURFACE_OK;
}

surface_result draw_device::create_surface(const surface_description& description,
                                           std::shared_ptr<surface>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    out->reset();
    if (surface_result fault = surface_take_failure(surface_step::create_surface)) return fault;
    DDSURFACEDESC wanted{};
    // DirectDraw checks the dwSize fields to recognise the structure, and reads only those members
    // that dwFlags marks as valid.
    wanted.dwSize = sizeof wanted;
    wanted.dwFlags = description.flags;
    wanted.dwWidth = static_cast<DWORD>(description.width);
    wanted.dwHeight = static_cast<DWORD>(description.height);
    wanted.lPitch = description.pitch;
    wanted.ddsCaps.dwCaps = description.caps;
    wanted.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    wanted.ddpfPixelFormat.dwFlags = description.format.flags;
    wanted.ddpfPixelFormat.dwRGBBitCount = description.format.bits_per_pixel;
    wanted.ddpfPixelFormat.dwRBitMask = description.format.red_mask;
    wanted.ddpfPixelFormat.dwGBitMask = description.format.green_mask;
    wanted.ddpfPixelFormat.dwBBitMask = description.format.blue_mask;
    wanted.ddpfPixelFormat.dwRGBAlphaBitMask = description.format.alpha_mask;
    IDirectDrawSurface* made = nullptr;
    const HRESULT result = device_of(this)->CreateSurface(&wanted, &made, nullptr);
    if (FAILED(result)) return code(result);
    // The size and depth are read back from the finished surface, since the description may have
    // left them out. A 16-bit format gives 16 / 8 = 2 bytes per pixel.
    DDSURFACEDESC got{};
    got.dwSize = sizeof got;
    made->GetSurfaceDesc(&got);
    // Tells the constructor to take this interface instead of making a DIB section. The reference
    // from CreateSurface passes to the new object, whose destructor releases it.
    adopting = made;
    *out = std::make_shared<surface>(static_cast<int>(got.dwWidth), static_cast<int>(got.dwHeight),
                                     static_cast<int>(got.ddpfPixelFormat.dwRGBBitCount / 8));
    // Without this, the next directly constructed surface would adopt the same interface and
    // release it a second time.
    adopting = nullptr;
    (*out)->self_ = *out;
    return SURFACE_OK;
}

surface_result draw_device::create_palette(unsigned flags,
                                           const std::array<palette_entry, 256>& entries,
                                           std::shared_ptr<palette>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    out->reset();
    if (surface_result fault = surface_take_failure(surface_step::create_palette)) return fault;
    PALETTEENTRY colours[256];
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    IDirectDrawPalette* made = nullptr;
    const HRESULT result = device_of(this)->CreatePalette(flags, colours, &made, nullptr);
    if (FAILED(result)) return code(result);
    // The deleter gives up only this layer's reference; a DirectDraw surface the palette is
    // attached to holds its own.
    std::shared_ptr<palette> object(new palette(entries), [](palette* p) {
        auto it = palettes().find(p);
        if (it != palettes().end()) {
            it->second->Release();
            palettes().erase(it);
        }
        delete p;
    });
    // set_palette finds the DirectDraw palette through this entry and refuses a palette that has
    // none.
    palettes()[object.get()] = made;
    *out = std::move(object);
    return SURFACE_OK;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

surface::surface(int width, int height, int bytes_per_pixel)
    : width_(width), height_(height), bytes_per_pixel_(bytes_per_pixel),
      pitch_((width * bytes_per_pixel + 3) & ~3) {
    surface_native& native = surfaces()[this];
    if (adopting != nullptr) {
        native.surface = adopting; // the pixels are known when it is locked
        return;
    }
    void* bits = nullptr;
    native.dib = make_dib(width, height, bytes_per_pixel, &bits);
    if (bits != nullptr) {
        // DIB rows are padded to four bytes, which pitch_ follows: 5 pixels of 1 byte give (5 + 3)
        // & ~3 = 8, so 3 rows clear 24 bytes, padding included.
        std::memset(bits, 0, static_cast<std::size_t>(pitch_) * height);
        pixels_.reset(static_cast<std::uint8_t*>(bits));
    }
}

surface::~surface() {
    // The canvas goes first, while the surface's entry and system object still exist: its device
    // context is handed back through them, and GDI won't delete a bitmap that is still selected
    // into one.
    context_.reset();
    pixels_.release(); // the system's memory, not ours
    // Copied, because the erase below destroys the entry.
    surface_native native = surfaces()[this];
    surfaces().erase(this);
    if (native.surface) native.surface->Release();
    if (native.dib) DeleteObject(native.dib);
}

surface_result surface::query_interface(std::shared_ptr<surface>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::query_surface_interface))
        return fault;
    IDirectDrawSurface* mine = surfaces()[this].surface;
    // A DIB section has no further interface, so the caller gets this same object again. That
    // works only if self_ was set and a shared_ptr still owns the surface; otherwise the result is
    // the generic error.
    if (mine == nullptr) {
        *out = self_.lock();
        return *out ? SURFACE_OK : SURFACE_ERR_GENERIC;
    }
    void* third = nullptr;
    const HRESULT result = mine->QueryInterface(IID_IDirectDrawSurface3, &third);
    if (FAILED(result)) return code(result);
    // The new object is a second view of the same DirectDraw surface, with its own reference. Size
    // and depth are passed on, but palette_ and the lock state are not copied.
    adopting = static_cast<IDirectDrawSurface*>(third);
    *out = std::make_shared<surface>(width_, height_, bytes_per_pixel_);
    adopting = nullptr;
    (*out)->self_ = *out;
    return SURFACE_OK;
}

surface_result surface::lock(const rect* area, surface_lock* out, unsigned flags) {
    // Only the whole surface can be locked; any rectangle is refused, even one that covers
    // everything.
    if (out == nullptr || area != nullptr) return SURFACE_ERR_INVALID_PARAMS;
    if (surface_result fault = surface_take_failure(surface_step::lock)) return fault;
    if (locked_) return SURFACE_ERR_SURFACE_BUSY;
    if (IDirectDrawSurface* mine = surfaces()[this].surface) {
        DDSURFACEDESC got{};
        got.dwSize = sizeof got;
        // DDLOCK_WAIT makes DirectDraw retry while the surface is busy drawing instead of
        // returning at once with an error.
        const HRESULT result = mine->Lock(nullptr, &got, flags | DDLOCK_WAIT, nullptr);
        if (FAILED(result)) return code(result);
        // The old address must be let go before the reset, which would otherwise try to free
        // memory that belongs to DirectDraw.
        pixels_.release();
        pixels_.reset(static_cast<std::uint8_t*>(got.lpSurface));
        // DirectDraw chooses the row length, so it replaces the value computed in the constructor.
        // Callers must step rows by out->pitch, not by width times pixel size.
        pitch_ = static_cast<int>(got.lPitch);
    }
    locked_ = true;
    out->pixels = pixels_.get();
    out->pitch = pitch_;
    return SURFACE_OK;
}

surface_result surface::unlock() {
    if (!locked_) return SURFACE_ERR_NOT_LOCKED;
    if (IDirectDrawSurface* mine = surfaces()[this].surface) {
        const HRESULT result = mine->Unlock(nullptr);
        // The surface still counts as locked after a failure, so unlock can be called again.
        if (FAILED(result)) return code(result);
    }
    locked_ = false;
    return SURFACE_OK;
}

surface_result surface::set_palette(std::shared_ptr<palette> entries) {
    if (surface_result fault = surface_take_failure(surface_step::attach_palette)) return fault;
    // Only 8-bit surfaces hold palette indices; deeper formats store the colour itself.
    if (bytes_per_pixel_ != 1) return SURFACE_ERR_INVALID_PIXEL_FORMAT;
    const surface_native native = surfaces()[this];
    if (native.surface != nullptr) {
        // A null `entries` is valid and detaches the current palette. A palette that
        // create_palette did not make has no DirectDraw object behind it and is refused.
        auto it = entries ? palettes().find(entries.get()) : palettes().end();
        if (entries && it == palettes().end()) return SURFACE_ERR_INVALID_PARAMS;
        const HRESULT result = native.surface->SetPalette(entries ? it->second : nullptr);
        if (FAILED(result)) return code(result);
    } else if (native.dib != nullptr && entries) {
        RGBQUAD colours[256];
        for (std::size_t i = 0; i < 256; ++i) {
            const palette_entry& e = entries->entries()[i];
            // RGBQUAD stores blue first: a pure red entry (255, 0, 0) becomes {0, 0, 255, 0}.
            colours[i] = {e.blue, e.green, e.red, 0};
        }
        // SetDIBColorTable works on the bitmap selected into a device context, so the DIB is put
        // into a temporary one and taken out again before that is deleted.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ first = SelectObject(dc, native.dib);
        SetDIBColorTable(dc, 0, 256, colours);
        SelectObject(dc, first);
        DeleteDC(dc);
    }
    // Reached only when nothing failed, so after an error the surface keeps its former palette.
    palette_ = std::move(entries);
    return SURFACE_OK;
}

// Returns nullptr on failure. A context obtained here must go back through surface_dc_release with
// the same surface, since the two kinds are freed differently.
HDC surface_dc_acquire(surface& target) {
    const surface_native native = surfaces()[&target];
    if (native.surface != nullptr) {
        HDC dc = nullptr;
        return SUCCEEDED(native.surface->GetDC(&dc)) ? dc : nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc != nullptr && native.dib != nullptr) SelectObject(dc, native.dib);
    return dc;
}

void surface_dc_release(surface& target, HDC dc) {
    if (dc == nullptr) return;
    // A surface's kind is fixed in its constructor, so this takes the same branch as the acquire
    // did.
    const surface_native native = surfaces()[&target];
    if (native.surface != nullptr) {
        native.surface->ReleaseDC(dc);
        return;
    }
    DeleteDC(dc); // the bitmap it held stays the surface's
}

// The canvas (with its device context) goes when the context is handed back.
surface_result surface::release_context(canvas* context) {
    // Only the canvas currently handed out is accepted; a second release or a foreign pointer gets
    // SURFACE_ERR_NO_DC.
    if (!context_out_ || context != context_.get()) return SURFACE_ERR_NO_DC;
    context_out_ = false;
    context_.reset();
    return SURFACE_OK;
}

surface_result surface::fill(const rect* area, std::uint32_t value, unsigned flags) {
    if ((flags & FILL_COLOUR) == 0) return SURFACE_ERR_INVALID_PARAMS;
    const rect r = surface_clip(area, width_, height_);
    // An area with nothing left after clipping counts as success and draws nothing.
    if (r.empty()) return SURFACE_OK;
    if (IDirectDrawSurface* mine = surfaces()[this].surface) {
        DDBLTFX effect{};
        effect.dwSize = sizeof effect;
        // The value is a raw pixel in the surface's format, for instance a palette index on an
        // 8-bit surface, not an RGB colour to convert.
        effect.dwFillColor = value;
        RECT target{r.left, r.top, r.right, r.bottom};
        // The caller's flags go to Blt unchanged; unlike lock, no wait flag is added.
        return code(mine->Blt(&target, nullptr, nullptr, flags, &effect));
    }
    GdiFlush(); // drawing through the device context lands before the pixels are written
    for (int y = r.top; y < r.bottom; ++y)
        store_run(y, r.left, r.right, value);
    return SURFACE_OK;
}

} // namespace platform
