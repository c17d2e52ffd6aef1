/*
 * Checks the parser both ways: a full set of options lands in its fields, and each malformed list
 * yields no result but leaves a message in the error string.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using mentis::ParseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
    std::string err;
    auto cl = ParseCommandLine({"--headless", "--frames", "12", "--screenshot", "a.png", "--scene", "MainMenu",
                                "--data-dir", "/tmp/d", "--size", "300x600"},
                               err);
    ASSERT_TRUE(cl) << err;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 12);
    EXPECT_EQ(cl->screenshot, "a.png");
    EXPECT_EQ(cl->scene, "MainMenu");
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->width, 300);
    EXPECT_EQ(cl->height, 600);
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    // In turn: a missing value, a negative count, trailing letters, a well-formed but refused
    // size, a size without numbers and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "3x"}, {"--size", "10x10"}, {"--size", "big"}, {"--nope"}};
    for (auto& args : bad) {
        // Fresh for each case, so an earlier message cannot satisfy the check.
        std::string err;
        EXPECT_FALSE(ParseCommandLine(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
