// Scenario commands on the named shared records between gauges: what a record holds, and a write
// into it as another program would make.
#include "scenario.h"

#include "platform/shared_memory.h"

#include <cstring>

namespace host {
namespace {

// A record opened by name for the length of one command.
class open_record {
public:
    open_record(scenario_context& c, const scenario_arg& name, platform::view_access access) {
        handle_ = platform::shared_memory_open(name.text.c_str());
        if (handle_ == nullptr) c.fail("no shared record " + name.text);
        view_ = static_cast<unsigned char*>(platform::shared_memory_map(handle_, access));
        if (view_ == nullptr) {
            platform::shared_memory_close(handle_);
            c.fail("shared record " + name.text + " cannot be mapped");
        }
        size_ = platform::shared_memory_size(handle_);
    }
    ~open_record() {
        platform::shared_memory_unmap(view_);
        platform::shared_memory_close(handle_);
    }
    open_record(const open_record&) = delete;
    open_record& operator=(const open_record&) = delete;

    unsigned char* bytes() const { return view_; }
    std::size_t size() const { return size_; }

private:
    platform::shared_memory* handle_ = nullptr;
    unsigned char* view_ = nullptr;
    std::size_t size_ = 0;
};

std::size_t offset_in(scenario_context& c, const scenario_arg& arg, const open_record& record) {
    long offset = c.integer(arg, "offset");
    if (offset < 0 || static_cast<std::size_t>(offset) >= record.size())
        c.fail("offset " + arg.text + " is outside the record (" + std::to_string(record.size()) +
               " bytes)");
    return static_cast<std::size_t>(offset);
}

// The record's text at an offset, up to its terminating zero or the record's end, with zero bytes
// and other unprintable bytes written as \xNN.
std::string shown_text(const open_record& record, std::size_t offset) {
    std::string shown;
    for (std::size_t i = offset; i < record.size() && record.bytes()[i] != 0; ++i) {
        unsigned char b = record.bytes()[i];
        if (b >= 0x20 && b < 0x7f) {
            shown += static_cast<char>(b);
        } else {
            static const char digits[] = "0123456789ABCDEF";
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
    c.need(a, 3, 3);
    if (!a[2].quoted) c.fail("usage: " + c.command->usage);
    open_record record(c, a[0], platform::view_access::read);
    std::size_t offset = offset_in(c, a[1], record);
    const std::string& text = a[2].text;
    bool fits = text.size() <= record.size() - offset;
    bool same = fits && std::memcmp(record.bytes() + offset, text.data(), text.size()) == 0 &&
                (offset + text.size() == record.size() || record.bytes()[offset + text.size()] == 0);
    if (!same)
        c.fail(a[0].text + " holds \"" + shown_text(record, offset) + "\" at " + a[1].text +
               ", expected \"" + text + "\"");
}

void write_shared(scenario_context& c, const scenario_args& a) {
    // write shared NAME OFFSET "TEXT": TEXT and its terminating zero go into the record at OFFSET
    c.need(a, 3, 3);
    if (!a[2].quoted) c.fail("usage: " + c.command->usage);
    open_record record(c, a[0], platform::view_access::read_write);
    std::size_t offset = offset_in(c, a[1], record);
    const std::string& text = a[2].text;
    if (text.size() + 1 > record.size() - offset)
        c.fail("\"" + text + "\" and its zero do not fit at " + a[1].text + " of " + a[0].text +
               " (" + std::to_string(record.size()) + " bytes)");
    std::memcpy(record.bytes() + offset, text.c_str(), text.size() + 1);
}

} // namespace

void add_shared_commands(scenario_registry& r) {
    r.add({"expect shared", "expect shared NAME OFFSET \"TEXT\"", expect_shared});
    r.add({"write shared", "write shared NAME OFFSET \"TEXT\"", write_shared});
}

} // namespace host
