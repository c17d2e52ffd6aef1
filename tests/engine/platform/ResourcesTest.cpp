/*
 * Checks how resource names, given without an extension and relative to a root directory, are
 * resolved to files. The fixture builds a fresh temporary tree for each test, points the static
 * Resources root at it and gathers Error log messages in a vector. The tests compare both the
 * results and those messages, since a failed load must log while an existence check stays silent.
 * Afterwards the fixture restores the earlier root and log sink, so one case does not affect the
 * next.
 */
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // The removal below clears leftovers of an earlier run that had the same id.
        base = fs::temp_directory_path() / ("mentis-res-" + std::to_string(::getpid()));
        fs::remove_all(base);
        root = base / "root";
        // Names chosen for the rules under test: dup exists with two text extensions, cat is both
        // a picture and a text, and the double dots inside name..with..dots.txt must not be taken
        // for a step to the parent directory.
        for (const char* f : {"Texts.txt", "Levels.csv", "Config.json", "dup.csv", "dup.txt", "notes.md",
                              "Folder/b.txt", "Folder/a.csv", "Folder/pic.png", "Folder/sub/deep.txt",
                              "PC_Cards/Animales/dog.png", "PC_Cards/Animales/cat.png",
                              "PC_Cards/Animales/cat.txt", "name..with..dots.txt"})
            put(root / f, std::string("content of ") + f);
        // A directory with a .png name: a lookup that only asked whether the path exists would
        // accept it.
        fs::create_directories(root / "PC_Cards/Animales/notafile.png");
        put(base / "secret.txt", "outside");
        // The link leads from inside the root back to its parent, so escape/secret would reach
        // secret.txt without any ".." in the path.
        fs::create_symlink(base, root / "escape");
        oldRoot = Resources::root();
        Resources::SetRoot(root);
        // The sink captures this, so TearDown must put the old one back before the fixture is
        // destroyed.
        oldSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Log::setSink(oldSink);
        Resources::SetRoot(oldRoot);
        // remove_all deletes the escape link itself and does not follow it, so the cycle through
        // base does not matter.
        fs::remove_all(base);
    }
    static void put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is written out
        // before a test reads it.
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path base, root, oldRoot;
    std::vector<std::string> errors;
    engine::Log::Sink oldSink;
};

TEST_F(ResourcesTest, LoadsTextsOfEachExtension) {
    EXPECT_EQ(Resources::LoadText("Texts"), "content of Texts.txt");
    EXPECT_EQ(Resources::LoadText("Levels"), "content of Levels.csv");
    EXPECT_EQ(Resources::LoadText("Config"), "content of Config.json");
    EXPECT_EQ(Resources::LoadText("Folder/a"), "content of Folder/a.csv");
    // Both dup.csv and dup.txt exist; the .txt wins.
    EXPECT_EQ(Resources::LoadText("dup"), "content of dup.txt");
    EXPECT_EQ(Resources::LoadText("name..with..dots"), "content of name..with..dots.txt");
    EXPECT_TRUE(Resources::TextExists("Folder/sub/deep"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResourcesTest, MissingTextIsReportedByPath) {
    EXPECT_FALSE(Resources::TextExists("Nope"));
    EXPECT_FALSE(Resources::TextExists("notes"));  // .md is not a text resource
    EXPECT_TRUE(errors.empty()) << "existence checks stay quiet";
    EXPECT_EQ(Resources::LoadText("Missing/Table"), std::nullopt);
    // Exactly one message, although two existence checks failed before the load.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Missing/Table"), std::string::npos) << errors[0];
}

TEST_F(ResourcesTest, LoadAllTextsInNameOrderNotRecursive) {
    auto all = Resources::LoadAllTexts("Folder");
    // Folder also holds pic.png, which is no text, and sub/deep.txt, which is one level down;
    // neither may be counted.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string>{"a", "content of Folder/a.csv"}));
    EXPECT_EQ(all[1], (std::pair<std::string, std::string>{"b", "content of Folder/b.txt"}));
    EXPECT_TRUE(Resources::LoadAllTexts("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, ListAllGivesResourcePaths) {
    EXPECT_EQ(Resources::ListAll("PC_Cards/Animales", {".png"}),
              (std::vector<std::string>{"PC_Cards/Animales/cat", "PC_Cards/Animales/dog"}));
    // A trailing slash must not turn into a double slash in the results.
    EXPECT_EQ(Resources::ListAll("PC_Cards/Animales/", {".txt"}),
              (std::vector<std::string>{"PC_Cards/Animales/cat"}));
    EXPECT_EQ(Resources::ListAll("Folder", {".txt", ".png"}), (std::vector<std::string>{"Folder/b", "Folder/pic"}));
    // The order is by byte value, so the capital L comes before the small d.
    EXPECT_EQ(Resources::ListAll("", {".csv"}), (std::vector<std::string>{"Levels", "dup"}));
}

TEST_F(ResourcesTest, SpritesAreRegularPngFiles) {
    EXPECT_TRUE(Resources::SpriteExists("PC_Cards/Animales/dog"));
    EXPECT_EQ(Resources::SpriteFile("PC_Cards/Animales/dog"), root / "PC_Cards/Animales/dog.png");
    EXPECT_FALSE(Resources::SpriteExists("Texts"));
    EXPECT_FALSE(Resources::SpriteExists("PC_Cards/Animales/notafile"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Resources::SpriteFile("PC_Cards/Animales/horse"), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PC_Cards/Animales/horse"), std::string::npos);
    // The .jpg is tried first and does not exist, so the search goes on to .png.
    EXPECT_EQ(Resources::FindFile("Folder/pic", {".jpg", ".png"}), root / "Folder/pic.png");
}

TEST_F(ResourcesTest, PathsNeverLeaveTheRoot) {
    // Folder/../../secret climbs from Folder to the root and then to base, where secret.txt does
    // exist, so only a check on the path can make the lookup fail. The backslash form must not be
    // read as Folder/b either.
    for (const std::string path : {"../secret", "Folder/../../secret", "..", "/etc/passwd", "Folder\\b", "",
                                   "escape/secret"}) {
        SCOPED_TRACE(path);
        // Emptied on each turn so that the count of one belongs to this path's LoadText alone.
        errors.clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(Resources::TextExists(path));
        EXPECT_EQ(Resources::FindFile(path, {".txt"}), std::nullopt);
    }
    EXPECT_TRUE(Resources::ListAll("..", {".txt"}).empty());
    EXPECT_TRUE(Resources::ListAll("escape", {".txt"}).empty());
    EXPECT_TRUE(Resources::LoadAllTexts("/tmp").empty());
}

}  // namespace
