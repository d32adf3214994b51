// What the shared-memory tests share: a namespace of each test's own, so that tests run in one
// process or in parallel never meet each other's objects, and a mapped object released at the
// end of its scope.
#pragma once

#include "platform/shared_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

class shared_memory_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        name_space = "srt-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        ASSERT_TRUE(platform::shared_memory_set_namespace(name_space));
    }

    std::string name_space;
};

inline char* map_rw(platform::shared_memory* handle) {
    return static_cast<char*>(
        platform::shared_memory_map(handle, platform::view_access::read_write));
}

// A handle and a read-write view of its whole object.
class mapped_object {
public:
    explicit mapped_object(platform::shared_memory* handle)
        : handle_(handle), view_(map_rw(handle)) {}
    ~mapped_object() {
        if (view_ != nullptr) platform::shared_memory_unmap(view_);
        platform::shared_memory_close(handle_);
    }
    mapped_object(const mapped_object&) = delete;
    mapped_object& operator=(const mapped_object&) = delete;

    platform::shared_memory* handle() const { return handle_; }
    char* view() const { return view_; }
    std::size_t size() const { return platform::shared_memory_size(handle_); }

private:
    platform::shared_memory* handle_;
    char* view_;
};

inline mapped_object created(const char* name, std::size_t size) {
    return mapped_object(platform::shared_memory_create(name, size));
}
