// What the app refuses before it opens a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/App.h"

namespace mentis {
namespace {

TEST(AppStart, RefusesToStartWithoutItsResources) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto empty = std::filesystem::temp_directory_path() / ("mentis-noresources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    setenv("MENTIS_RESOURCES", empty.c_str(), 1);
    CommandLine cl;
    cl.headless = true;
    // Should the app start after all, one headless frame bounds the run.
    cl.frames = 1;
    ::testing::internal::CaptureStderr();
    const int status = RunApp(cl);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Undone before the checks, because the variable would otherwise carry over to later tests in
    // this process.
    unsetenv("MENTIS_RESOURCES");
    std::filesystem::remove_all(empty);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("resources are missing"), std::string::npos) << err;
    EXPECT_NE(err.find(empty.string()), std::string::npos) << err;
}

}  // namespace
}  // namespace mentis
