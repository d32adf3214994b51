// Scenario commands on the named shared records between gauges: what a record holds, and a write
// into it as another program would make.
#include "scenario.h"

#include "platform/shared_memory.h"

#include <cstring>

namespace host {
namespace {

// The record and offset named by a command's NAME OFFSET "TEXT", open for the length of the
// command.
class open_record {
public:
    open_record(scenario_context& c, const scenario_args& a, platform::view_access access) {
        c.need(a, 3, 3);
        if (!a[2].quoted) c.fail("usage: " + c.command->usage);
        long offset = c.integer(a[1], "offset");
        handle_ = platform::shared_memory_open(a[0].text.c_str());
        if (handle_ == nullptr) c.fail("no shared record " + a[0].text);
        view_ = static_cast<unsigned char*>(platform::shared_memory_map(handle_, access));
        size_ = platform::shared_memory_size(handle_);
        if (view_ == nullptr) {
            release();
            c.fail("shared record " + a[0].text + " cannot be mapped");
        }
        if (offset < 0 || static_cast<std::size_t>(offset) >= size_) {
            release();
            c.fail("offset " + a[1].text + " is outside the record (" + std::to_string(size_) +
                   " bytes)");
        }
        offset_ = static_cast<std::size_t>(offset);
    }
    ~open_record() { release(); }
    open_record(const open_record&) = delete;
    open_record& operator=(const open_record&) = delete;

    unsigned char* at() const { return view_ + offset_; }
    std::size_t room() const { return size_ - offset_; } // bytes from the offset to the end
    std::size_t size() const { return size_; }

private:
    void release() {
        if (view_ != nullptr) platform::shared_memory_unmap(view_);
        platform::shared_memory_close(handle_);
        view_ = nullptr;
        handle_ = nullptr;
    }

    platform::shared_memory* handle_ = nullptr;
    unsigned char* view_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
};

// The text at the offset, up to its terminating zero or the record's end, with unprintable bytes
// written as \xNN.
std::string shown_text(const open_record& record) {
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t i = 0; i < record.room() && record.at()[i] != 0; ++i) {
        unsigned char b = record.at()[i];
        if (b >= 0x20 && b < 0x7f) {
            shown += static_cast<char>(b);
        } else {
            shown += "\\x";
            shown += digits[b >> 4];
            shown += digits[b & 15];
        }
    }
    return shown;
}

void expect_shared(scenario_context& c, const scenario_args& a) {
    // expect shared NAME OFFSET "TEXT": the record holds TEXT at OFFSET, followed by its zero
    // unless TEXT reaches the record's end
    open_record record(c, a, platform::view_access::read);
    const std::string& text = a[2].text;
    bool same = text.size() <= record.room() &&
                std::memcmp(record.at(), text.data(), text.size()) == 0 &&
                (text.size() == record.room() || record.at()[text.size()] == 0);
    if (!same)
        c.fail(a[0].text + " holds \"" + shown_text(record) + "\" at " + a[1].text +
               ", expected \"" + text + "\"");
}

void write_shared(scenario_context& c, const scenario_args& a) {
    // write shared NAME OFFSET "TEXT": TEXT and its terminating zero go into the record at OFFSET
    open_record record(c, a, platform::view_access::read_write);
    const std::string& text = a[2].text;
    if (text.size() + 1 > record.room())
        c.fail("\"" + text + "\" and its zero do not fit at " + a[1].text + " of " + a[0].text +
               " (" + std::to_string(record.size()) + " bytes)");
    std::memcpy(record.at(), text.c_str(), text.size() + 1);
}

void create_shared(scenario_context& c, const scenario_args& a) {
    // create shared NAME SIZE: the record made as its owner makes it (zero-filled, or the existing
    // one), held open until the scenario ends
    c.need(a, 2, 2);
    const long size = c.integer(a[1], "size");
    if (size <= 0) c.fail("a shared record needs a size above 0");
    platform::shared_memory* handle =
        platform::shared_memory_create(a[0].text.c_str(), static_cast<std::size_t>(size));
    if (handle == nullptr) c.fail("shared record " + a[0].text + " cannot be created");
    c.held["shared " + a[0].text] = std::shared_ptr<void>(handle, [](void* h) {
        platform::shared_memory_close(static_cast<platform::shared_memory*>(h));
    });
}

} // namespace

void add_shared_commands(scenario_registry& r) {
    r.add({"create shared", "create shared NAME SIZE", create_shared});
    r.add({"expect shared", "expect shared NAME OFFSET \"TEXT\"", expect_shared});
    r.add({"write shared", "write shared NAME OFFSET \"TEXT\"", write_shared});
}

} // namespace host
