/*
 * Checks the store of small text files kept under one root folder: plain round trips, refused
 * names, writes cut off by a kill, and the causes reported for failed reads and writes. The
 * fixture points the root into a fresh temporary folder for each test and puts the default back
 * afterwards. Root, log sink and open function are process-wide settings, so a test that replaces
 * one restores it before it ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/gr_datafolder_XXXXXX";
        base_ = mkdtemp(tmpl);
        // The data folder itself is not made here, so the first write has to create it along with
        // any subfolder.
        DataFolder::setRoot(base_ + "/data");
    }
    void TearDown() override {
        // An empty root brings back the default one, so later tests do not point into the removed
        // folder.
        DataFolder::setRoot("");
        fs::remove_all(base_);
    }
    std::string base_;
};
}  // namespace

TEST_F(DataFolderTest, WriteReadDeleteInRootAndSubfolders) {
    EXPECT_FALSE(DataFolder::read("record_game517").has_value());
    ASSERT_TRUE(DataFolder::write("game", "record_game517", "{\"a\":\"1\"}"));
    ASSERT_TRUE(DataFolder::write("kvsdk", "KVUserDevice_uuid", "u-1"));
    ASSERT_TRUE(DataFolder::write("top.txt", "x"));
    EXPECT_EQ(DataFolder::read("game", "record_game517").value_or(""), "{\"a\":\"1\"}");
    EXPECT_EQ(DataFolder::read("kvsdk", "KVUserDevice_uuid").value_or(""), "u-1");
    EXPECT_TRUE(fs::exists(base_ + "/data/game/record_game517"));
    ASSERT_TRUE(DataFolder::write("game", "record_game517", ""));  // empty text is a file too
    // The fallback text differs from the empty string, so a file that is absent cannot pass for an
    // empty one.
    EXPECT_EQ(DataFolder::read("game", "record_game517").value_or("missing"), "");
    EXPECT_FALSE(fs::exists(base_ + "/data/game/record_game517.tmp"));
    EXPECT_TRUE(DataFolder::remove("game", "record_game517"));
    EXPECT_FALSE(DataFolder::exists("game", "record_game517"));
    // Removal reports whether the file is gone afterwards, not whether this call deleted it.
    EXPECT_TRUE(DataFolder::remove("game", "record_game517"));  // already gone
    EXPECT_TRUE(DataFolder::exists("", "top.txt"));
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
    // The folder is made up front so that the closing checks can list it even though every write
    // is refused.
    fs::create_directories(base_ + "/data");
    struct Case {
        std::string folder, name;
    };
    // The explicit length 3 keeps the zero byte inside the string; without it the name would end
    // at "a" and be valid. The last name has 256 characters, one more than the 255 bytes common
    // file systems allow.
    for (const Case& c : std::vector<Case>{{"", ".."},
                                           {"", "."},
                                           {"", ""},
                                           {"", "a/b"},
                                           {"", "../escape"},
                                           {"", "a\\b"},
                                           {"", std::string("a\0b", 3)},
                                           {"..", "x"},
                                           {"game/..", "x"},
                                           {"/tmp", "x"},
                                           {"a//b", "x"},
                                           {"game/", "x"},
                                           {"", std::string(256, 'n')}}) {
        SCOPED_TRACE(c.folder + " | " + c.name);
        EXPECT_FALSE(DataFolder::write(c.folder, c.name, "bad"));
        EXPECT_FALSE(DataFolder::read(c.folder, c.name).has_value());
        EXPECT_FALSE(DataFolder::remove(c.folder, c.name));
        // A refused name gives an empty path, so callers can tell it from a real one.
        EXPECT_EQ(DataFolder::pathOf(c.folder, c.name), "");
    }
    // Nothing was created next to the data folder, and nothing inside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(base_), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(base_ + "/data"));
    EXPECT_TRUE(DataFolder::isValidFolder(".rd"));
    EXPECT_TRUE(DataFolder::isValidFolder("game/sub"));
}

TEST_F(DataFolderTest, WriteKilledPartWayLeavesOldOrNewText) {
    // The texts differ in letter and in length, so a cut or mixed file equals neither of them.
    const std::string oldText(300000, 'o'), newText(200000, 'n');
    ASSERT_TRUE(DataFolder::write("game", "rec", oldText));
    // The wait before the kill grows from 2 ms in round 0 to 9.5 ms in round 5, so the kill lands
    // at different points of a write.
    for (int round = 0; round < 6; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop, so it cannot return into the test runner and
            // report results a second time. It starts with newText and then alternates.
            for (int i = 0;; ++i) DataFolder::write("game", "rec", i % 2 ? oldText : newText);
        }
        // Let the child get some writes in at a varying point, then kill it.
        usleep(2000 + round * 1500);
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure it has ended before the file is read, and leaves no
        // zombie process.
        waitpid(pid, &status, 0);
        auto got = DataFolder::read("game", "rec");
        // A complete text was stored before the first fork, so there is no moment at which the
        // file may be missing.
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(*got == oldText || *got == newText) << "round " << round << " size " << got->size();
    }
    // A later write still works over the leftover temporary file.
    ASSERT_TRUE(DataFolder::write("game", "rec", "final"));
    EXPECT_EQ(DataFolder::read("game", "rec").value_or(""), "final");
}

// A write that cannot happen says why: a folder that cannot be made is not "No such file or directory",
// and a file made read-only is left as it is.
TEST_F(DataFolderTest, FailedWritesSayTheirCauseAndAReadOnlyFileIsNotReplaced) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it has to be replaced before this function
    // returns.
    Log::setSink([&errors](LogLevel l, const std::string& m) {
        if (l == LogLevel::Error) errors.push_back(m);
    });
    {
        // A regular file takes the place of the root folder, so "game" cannot be created below it.
        // The temporary stream closes at the end of the statement, which puts the file in place
        // before the write.
        std::ofstream(base_ + "/data", std::ios::trunc) << "a file where the folder should be";
        EXPECT_FALSE(DataFolder::write("game", "record_game517", "{}"));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().find("No such file or directory"), std::string::npos) << errors.back();
        fs::remove(base_ + "/data");
    }
    ASSERT_TRUE(DataFolder::write("game", "record_game517", "old"));
    std::string path = base_ + "/data/game/record_game517";
    // On POSIX systems a rename over a file needs write permission on the folder, not on the file.
    // The mode alone would therefore not protect a file that is replaced by renaming.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(DataFolder::write("game", "record_game517", "new"));
    EXPECT_NE(errors.back().find("read-only"), std::string::npos) << errors.back();
    // The file is read directly, so the check does not depend on the class under test.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
    Log::setSink({});
}

TEST(DataFolderRoot, DefaultFollowsXdgThenHome) {
    // The value is copied because the variable is changed below. An empty copy counts as unset and
    // is not put back.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataFolder::defaultRoot(), "/xdg/data/gaterunner");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::defaultRoot(), std::string(getenv("HOME")) + "/.local/share/gaterunner");
    if (!savedXdg.empty()) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    // The trailing slash is dropped, so joining a name later gives no double slash.
    DataFolder::setRoot("/some/dir/");
    EXPECT_EQ(DataFolder::root(), "/some/dir");
    DataFolder::setRoot("");
    EXPECT_EQ(DataFolder::root(), DataFolder::defaultRoot());
}

// Only "no such file" is a missing file; every other open or read error is a failure with its cause.
TEST_F(DataFolderTest, ReadsTellMissingFromUnreadable) {
    ASSERT_TRUE(DataFolder::write("game", "record_game517", "{}"));
    EXPECT_EQ(DataFolder::readChecked("game", "record_game517").status, ReadResult::Status::Found);
    EXPECT_EQ(DataFolder::readChecked("game", "absent").status, ReadResult::Status::Missing);
    fs::create_directories(base_ + "/data/game/a_folder");
    // The name exists but is a folder, so this counts as a failure and not as missing.
    EXPECT_TRUE(DataFolder::readChecked("game", "a_folder").failed());
    EXPECT_TRUE(DataFolder::readChecked("game", "..").failed());

    struct Case {
        int err;
        const char* cause;
    };
    for (Case c : {Case{EACCES, "Permission denied"}, Case{EMFILE, "Too many open files"}, Case{EIO, "error"}}) {
        SCOPED_TRACE(c.cause);
        DataFolder::setOpenForReads([&](const char*, int) {
            errno = c.err;
            return -1;
        });
        ReadResult r = DataFolder::readChecked("game", "record_game517");
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.error.find(c.cause), std::string::npos) << r.error;
        // The plain read gives no value for a failure either; only readChecked tells it from a
        // missing file.
        EXPECT_FALSE(DataFolder::read("game", "record_game517").has_value());
    }
    // Null brings back the real open, and the stored text turns out unchanged.
    DataFolder::setOpenForReads(nullptr);
    EXPECT_EQ(DataFolder::readChecked("game", "record_game517").text, "{}");
}
