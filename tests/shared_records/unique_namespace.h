// Each test works in a namespace of its own, so that tests run in one process or in parallel
// never meet each other's objects.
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
