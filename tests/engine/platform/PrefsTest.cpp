/*
 * Exercises a typed key-value store kept in a JSON file, mostly by saving through one Prefs and
 * reading back through a fresh one on the same path, so that values must really pass through the
 * file. The fixture gives each test its own temporary folder and collects Error messages. Tests of
 * damaged input rely on both: the original bytes must turn up in a numbered "corrupt" copy beside
 * the store, with a single message logged. The last test kills a saving child process and checks
 * that confirmed data survives.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// Binary mode keeps every byte, including NUL, so the result can be compared exactly. A file that
// can't be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a Prefs opens it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within one process and the process id separates processes.
        // Removing the folder first clears leftovers from an earlier run that had the same id.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("mentis-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
        oldSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Log::setSink(oldSink);
        fs::remove_all(dir);
    }
    int filesStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    fs::path dir, file;
    std::vector<std::string> errors;
    engine::Log::Sink oldSink;
};

TEST_F(PrefsTest, OddKeysAndStringValuesRoundTrip) {
    const std::vector<std::string> odd = {
        "",
        "plain",
        "a,b,c",
        "say \"hi\" 'there'",
        "line1\nline2\r\n\ttab",
        "k=v; x = y",
        "ñandú Ärger 日本語 한국어 Русский 🧠🎉",
        "tSy6F9)@LCBjldNik1+d86%",
        "AtWC^xq3xzjA2qMX3rD$j$Q",
        "back\\slash\\\\ and / slash",
        std::string("nul\0inside", 10),
        "\xff\xfe not utf-8 \xc3",
        "{\"version\":2,\"entries\":[]}",
        std::string(5000, 'x'),
    };
    {
        Prefs p(file);
        for (size_t i = 0; i < odd.size(); ++i) {
            // Each string serves as a key and, for its neighbour, as a value; the last one wraps
            // round to index 0. The second call stores it under a plain key too, so a failure
            // shows whether the key or the value was at fault.
            p.SetString(odd[i], odd[(i + 1) % odd.size()]);
            p.SetString("value-" + std::to_string(i), odd[i]);
        }
        ASSERT_TRUE(p.Save());
    }
    Prefs back(file);
    for (size_t i = 0; i < odd.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back.HasKey(odd[i]));
        EXPECT_EQ(back.GetString(odd[i], "missing"), odd[(i + 1) % odd.size()]);
        EXPECT_EQ(back.GetString("value-" + std::to_string(i), "missing"), odd[i]);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, NumbersRoundTripExactlyInAnyLocale) {
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 123456789};
    // Edge cases for a text format: negative zero, the smallest subnormal, and infinities and NaN,
    // which JSON numbers can't express. 16777217 is 2^24 + 1, which a float can't hold, so it is
    // already rounded before it is stored.
    const std::vector<float> floats = {0.1f, -0.0f, 1.0f / 3.0f, FLT_MAX, -FLT_MIN, FLT_TRUE_MIN,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(), 16777217.0f, 3.14159274f};
    // A decimal comma must not leak into the file.
    std::string oldLocale = std::setlocale(LC_ALL, nullptr);
    // Takes the first locale that is installed. If none is, setlocale changes nothing and the test
    // runs in the old locale.
    for (const char* loc : {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, loc)) break;
    {
        Prefs p(file);
        for (size_t i = 0; i < ints.size(); ++i) p.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(p.Save());
    }
    Prefs back(file);
    // Restored only after the store has been both saved and reopened under the decimal comma.
    std::setlocale(LC_ALL, oldLocale.c_str());
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(back.GetInt("i" + std::to_string(i), 7), ints[i]);
    // Bits are compared because NaN never equals itself, and because -0.0 equals 0.0, which would
    // hide a lost sign.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(back.GetFloat("f" + std::to_string(i), 7)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << i;
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, GetterOfAnotherTypeReturnsDefault) {
    Prefs p(file);
    p.SetInt("i", 5);
    p.SetFloat("f", 2.5f);
    p.SetString("s", "12");
    p.SetInt("changed", 1);
    // A key holds one value of one type, so this replaces the integer instead of standing beside
    // it.
    p.SetString("changed", "now a string");
    ASSERT_TRUE(p.Save());
    Prefs back(file);
    // The live store and the reopened one must agree, so the type has to survive the file as well.
    // Nothing is converted: the string "12" isn't readable as an integer, nor the integer 5 as a
    // float.
    for (Prefs* s : {&p, &back}) {
        EXPECT_EQ(s->GetFloat("i", -1), -1);
        EXPECT_EQ(s->GetString("i", "d"), "d");
        EXPECT_EQ(s->GetInt("f", -1), -1);
        EXPECT_EQ(s->GetString("f", "d"), "d");
        EXPECT_EQ(s->GetInt("s", -1), -1);
        EXPECT_EQ(s->GetFloat("s", -1), -1);
        EXPECT_EQ(s->GetInt("changed", -1), -1);
        EXPECT_EQ(s->GetString("changed"), "now a string");
        EXPECT_EQ(s->GetInt("absent", 42), 42);
        EXPECT_TRUE(s->HasKey("i"));
        EXPECT_FALSE(s->HasKey("absent"));
    }
}

TEST_F(PrefsTest, DeletesPersist) {
    {
        Prefs p(file);
        p.SetInt("keep", 1);
        p.SetInt("drop", 2);
        ASSERT_TRUE(p.Save());
    }
    {
        Prefs p(file);
        p.DeleteKey("drop");
        // Deleting a key that doesn't exist is allowed and must not hinder the save.
        p.DeleteKey("never-there");
        EXPECT_FALSE(p.HasKey("drop"));
        ASSERT_TRUE(p.Save());
    }
    {
        Prefs p(file);
        EXPECT_EQ(p.GetInt("keep"), 1);
        EXPECT_FALSE(p.HasKey("drop"));
        p.DeleteAll();
        EXPECT_FALSE(p.HasKey("keep"));
        ASSERT_TRUE(p.Save());
    }
    // An emptied store must also overwrite the file, or the old entries would return here.
    EXPECT_FALSE(Prefs(file).HasKey("keep"));
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndReported) {
    std::string valid;
    {
        Prefs p(file);
        for (int i = 0; i < 20; ++i) p.SetString("key" + std::to_string(i), "value");
        ASSERT_TRUE(p.Save());
        valid = readAll(file);
    }
    // The header case is cut from a real save so early that no entry is left. An unknown or
    // missing version is refused just like broken JSON, even though the text parses.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"bad json", "{\"version\": 1, \"entries\": [ {\"k\": \"a\""},
        {"header cut", valid.substr(0, 12)},
        {"empty", ""},
        {"binary junk", std::string("\x00\x01\xff\xfe", 4)},
        {"not an object", "[1, 2, 3]"},
        {"entries wrong type", "{\"version\": 1, \"entries\": {\"a\": 1}}"},
        {"unknown version", "{\"version\": 9, \"entries\": []}"},
        {"missing version", "{\"entries\": []}"},
    };
    // The folder isn't emptied between cases, so the copies are numbered from 1 up to 8.
    int kept = 0;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        errors.clear();
        writeAll(file, text);
        Prefs p(file);
        // key0 exists in the valid store but in none of these texts, so finding it would mean
        // stale data.
        EXPECT_FALSE(p.HasKey("key0"));
        ++kept;
        // Every earlier kept copy survives; the new one holds this file's exact bytes.
        EXPECT_EQ(filesStartingWith("prefs.json.corrupt-"), kept);
        EXPECT_EQ(readAll(dir / ("prefs.json.corrupt-" + std::to_string(kept))), text);
        // The damaged file is moved, not copied, so the path stays free until the next save.
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        // The store works normally afterwards.
        p.SetInt("after", 3);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file).GetInt("after"), 3);
    }
    // The header case came second, and its copy is still unchanged after six more.
    EXPECT_EQ(readAll(dir / "prefs.json.corrupt-2"), valid.substr(0, 12));
}

// A file cut or damaged in the middle still holds whole entry lines: every one of them comes back,
// the damaged file is kept aside and one message says how many were recovered.
TEST_F(PrefsTest, DamagedFileRecoversEveryWholeEntryLine) {
    std::string valid;
    {
        Prefs p(file);
        // Keys run from PC_level_100 to PC_level_159 with values "0#9" to "59#9". With the two
        // entries below that makes 62.
        for (int i = 0; i < 60; ++i) p.SetString("PC_level_" + std::to_string(100 + i), std::to_string(i) + "#9");
        p.SetInt("Launched", 1);
        p.SetFloat("TimeLeftToShowAds", 12.5f);
        ASSERT_TRUE(p.Save());
        valid = readAll(file);
    }
    std::string flipped = valid;
    const size_t mid = valid.find("PC_level_130");
    // A raw control character isn't allowed inside a JSON string, so this spoils the entry for
    // PC_level_130 and leaves its neighbours whole.
    flipped[mid + 3] = '\x01';  // one unreadable byte inside one entry
    // The number is the count of entries expected back. -1 means it isn't fixed, because it
    // depends on where the cut falls, and it skips the exact checks below.
    const std::vector<std::tuple<const char*, std::string, int>> cases = {
        {"cut at 60%", valid.substr(0, valid.size() * 6 / 10), -1},
        {"one damaged byte", flipped, 62 - 1},
    };
    for (const auto& [name, text, expected] : cases) {
        SCOPED_TRACE(name);
        // Emptied for each case, so the kept copy is always number 1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        errors.clear();
        writeAll(file, text);
        Prefs p(file);
        // Every entry whose whole line is in the file reads back with its value.
        int whole = 0;
        for (int i = 0; i < 60; ++i) {
            const std::string key = "PC_level_" + std::to_string(100 + i);
            // Searches the damaged text for the rest of the entry as the store writes it, from key
            // to closing brace, such as "PC_level_100","t":"s","v":"0#9"}. A change to the written
            // layout must be made here too. An entry without this full text must be absent, not
            // half restored.
            const bool lineIntact = text.find("\"" + key + "\",\"t\":\"s\",\"v\":\"" + std::to_string(i) + "#9\"}") !=
                                    std::string::npos;
            EXPECT_EQ(p.HasKey(key), lineIntact) << key;
            if (!lineIntact) continue;
            EXPECT_EQ(p.GetString(key), std::to_string(i) + "#9");
            ++whole;
        }
        // Keeps the loop from passing on a text in which hardly any line is intact.
        EXPECT_GT(whole, 30);
        if (expected >= 0) {
            EXPECT_EQ(p.GetInt("Launched"), 1);
            EXPECT_EQ(p.GetFloat("TimeLeftToShowAds"), 12.5f);
            // All 60 levels except the damaged 130.
            EXPECT_EQ(whole, 59);
        }
        EXPECT_EQ(readAll(dir / "prefs.json.corrupt-1"), text);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("recovered"), std::string::npos) << errors[0];
        // The next save writes the recovered entries back as a clean file.
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Prefs(file).GetString("PC_level_100"), "0#9");
    }
}

TEST_F(PrefsTest, BadEntriesAreDroppedGoodOnesKept) {
    // Six of the eight entries are bad: text where an integer belongs, a number too large for int,
    // unreadable float data, a missing key, an unknown type and an item that is no object.
    // "legacy" holds its float as a plain number in "v" and is still accepted.
    const std::string text = R"({"version": 1, "entries": [
        {"k": "good", "t": "i", "v": 4},
        {"k": "str", "t": "i", "v": "four"},
        {"k": "big", "t": "i", "v": 99999999999},
        {"k": "float", "t": "f", "b": "zz"},
        {"t": "s", "v": "no key"},
        {"k": "kind", "t": "q", "v": 1},
        {"k": "legacy", "t": "f", "v": 0.5},
        "not an entry"
    ]})";
    writeAll(file, text);
    Prefs p(file);
    EXPECT_EQ(p.GetInt("good"), 4);
    EXPECT_EQ(p.GetFloat("legacy"), 0.5f);
    for (const char* k : {"str", "big", "float", "kind"}) EXPECT_FALSE(p.HasKey(k)) << k;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos);
    EXPECT_NE(errors[0].find("6 bad entries"), std::string::npos) << errors[0];
    // The original is kept even though good entries were read, since the dropped ones exist
    // nowhere else.
    EXPECT_EQ(readAll(dir / "prefs.json.corrupt-1"), text);
}

TEST_F(PrefsTest, SaveFailureReturnsFalseAndLogs) {
    // A regular file in the folder's place makes the save fail even for root, whom permission bits
    // wouldn't stop.
    writeAll(dir / "blocker", "a file where a folder should be");
    Prefs p(dir / "blocker" / "prefs.json");
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Save());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("blocker"), std::string::npos) << errors.back();
    // A failed save leaves the values in memory, so a later save can still write them.
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_TRUE(p.lastSaveFailed());
    // An unusable folder is reported once, not on every save.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(p.Save());
    EXPECT_EQ(errors.size(), 1u);
    // Once the folder is usable again saving works and a new failure is reported again.
    fs::remove(dir / "blocker");
    fs::create_directories(dir / "blocker");
    // The same instance recovers without being reopened, and writes the value set before the
    // failures.
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(p.lastSaveFailed());
    EXPECT_EQ(Prefs(dir / "blocker" / "prefs.json").GetInt("a"), 1);
}

TEST_F(PrefsTest, GlobalStartsInMemoryAndCanBeReplaced) {
    Prefs::SetGlobal(nullptr);
    Prefs& mem = Prefs::Global();
    // Without a file the global store lives in memory only, and its Save still reports success.
    EXPECT_TRUE(mem.file().empty());
    mem.SetInt("x", 1);
    EXPECT_TRUE(mem.Save());
    EXPECT_EQ(Prefs::Global().GetInt("x"), 1);

    // The new store starts from its own file, so "x" isn't carried over. Don't use mem after this
    // point, as the store it refers to has been replaced.
    Prefs::SetGlobal(std::make_unique<Prefs>(file));
    EXPECT_EQ(Prefs::Global().file(), file);
    EXPECT_FALSE(Prefs::Global().HasKey("x"));
    Prefs::Global().SetInt("y", 2);
    EXPECT_TRUE(Prefs::Global().Save());
    EXPECT_EQ(Prefs(file).GetInt("y"), 2);
    // Lets go of the file-backed store before TearDown deletes its folder, and keeps it from
    // reaching later tests.
    Prefs::SetGlobal(nullptr);
}

// The content follows from the index alone, so the parent can rebuild it without asking the child:
// payload(27) is 327 times 'b'. Lengths range from 300 to 396.
std::string payload(int i) { return std::string(300 + i % 97, static_cast<char>('a' + i % 26)); }

// A child saves ever larger stores in a loop and reports each completed save through a pipe; it is
// killed at random moments. Whatever the last reported save wrote must load back intact.
TEST_F(PrefsTest, SurvivesKillDuringSave) {
    // The fixed seed repeats the same delays on every run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 rng(20240611);
    int confirmed = 0;  // keys k0..k<confirmed-1> are known to be saved
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave only by the kill or by _exit. Returning would run the rest of the
        // test and a TearDown that deletes the folder the parent still needs.
        if (pid == 0) {
            ::close(fds[0]);
            Prefs p(file);
            // Continues from the stored count, so the store keeps growing from round to round.
            for (int i = p.GetInt("count");; ++i) {
                p.SetString("k" + std::to_string(i), payload(i));
                p.SetInt("count", i + 1);
                if (!p.Save()) ::_exit(3);
                // Sent only after Save succeeded, so the pipe never runs ahead of the file. A
                // write this small to a pipe is atomic, so the kill can't leave half a number.
                int32_t done = i + 1;
                if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(4);
            }
        }
        ::close(fds[1]);
        int32_t done = 0;
        // Waits for the first confirmed save, so there is something to check in every round. As
        // the parent has closed its own write end, a child that dies early gives end of file here
        // instead of a hang.
        ASSERT_EQ(::read(fds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A normal exit means that the child failed by itself: code 3 for a save, 4 for the pipe.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);
        // Numbers written before the kill are still in the pipe. Reading up to end of file leaves
        // the latest one in done.
        for (int32_t d; ::read(fds[0], &d, sizeof d) == static_cast<ssize_t>(sizeof d);) done = d;
        ::close(fds[0]);
        ASSERT_GE(done, confirmed);
        confirmed = done;

        Prefs back(file);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(filesStartingWith("prefs.json.corrupt"), 0);
        // The file may be ahead of the pipe: if the kill falls between Save and write, it can hold
        // 13 keys when 12 were confirmed.
        EXPECT_GE(back.GetInt("count"), confirmed);
        for (int i = 0; i < confirmed; ++i)
            ASSERT_EQ(back.GetString("k" + std::to_string(i)), payload(i)) << "key " << i;
    }
    // Each round confirms at least one new key, which gives 10. More than that shows that some
    // round got through several saves before its kill.
    EXPECT_GT(confirmed, 10);
}

}  // namespace
