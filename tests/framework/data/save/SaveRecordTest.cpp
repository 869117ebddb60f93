#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/DataFolder.h"
#include "framework/core/TimerList.h"
#include "framework/data/FileRecord.h"
#include "framework/services/AndroidBridge.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/LogCapture.h"
#include "framework/services/ServiceHooks.h"

using Json = nlohmann::ordered_json;

namespace {
using namespace std::chrono_literals;

// Holds the backend's writes until opened (at most 3 s each): a test knows when one is inside.
struct WriteGate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int entered = 0, inside = 0;
    void enter() {
        std::unique_lock<std::mutex> lock(m);
        ++entered, ++inside;
        cv.notify_all();
        cv.wait_for(lock, 3s, [this] { return open; });
        --inside;
    }
    bool waitEntered(int n) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, 10s, [&] { return entered >= n; });
    }
    int insideNow() {
        std::lock_guard<std::mutex> lock(m);
        return inside;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
};

struct SaveRecordTest : ::testing::Test {
    FakeSdkBackend* fake = nullptr;
    WriteGate gate;
    void SetUp() override {
        engine::Engine::instance().reset();
        TimerList::inst().reset();
        FileRecord::reset();
        fake = FakeSdkBackend::install();
    }
    void TearDown() override {
        gate.release();
        FileRecord::reset();
        KVSdkMiddleware::reset();
        engine::Engine::instance().reset();
    }
    void initRecord() {
        bool done = false, ok = false;
        FileRecord::init([&](bool r) { done = true, ok = r; });
        ASSERT_TRUE(done);
        ASSERT_TRUE(ok);
    }
    // Game time in quarter seconds, each followed by the real time the writer thread needs.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 4 + 0.5); ++i) {
            engine::Engine::instance().step(0.25);
            FileRecord::waitForWrites();
        }
    }
    // Frames of 1/60 s that do not wait for the writer.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(1.0 / 60.0);
    }
    void holdWrites() {
        fake->beforeWrite = [this](const std::string&) { gate.enter(); };
    }
    Json stored() { return Json::parse(fake->files.at("record_game517")); }
};
}  // namespace

TEST_F(SaveRecordTest, NoFileGivesTheFreshRecordWrittenAtTheFirstTick) {
    LogCapture log;
    initRecord();
    EXPECT_TRUE(log.has("存档未找到"));
    EXPECT_EQ(fake->writes, 0);
    seconds(1.25);
    ASSERT_EQ(fake->writes, 1);
    EXPECT_EQ(fake->files.at("record_game517"), R"({"__age__":"0","__version__":"1","__files__":""})");
    EXPECT_TRUE(FileRecord::isNewRecord);
}

TEST_F(SaveRecordTest, UnusableFilesResetWithTheirOwnWarningAndAreKeptAside) {
    struct Case {
        const char* text;
        const char* warning;
        const char* copy;  // where the old text is kept
    };
    const Case cases[] = {
        {R"({"__version__":"2","a":"1"})", "存档版本改变", "record_game517.version"},
        {R"({"__age__":"3","a":"1"})", "存档版本改变", "record_game517.version"},
        {R"({"__version__":"1","a":"1)", "存档数据损坏", "record_game517.damaged"},  // truncated
        {"not json", "存档数据损坏", "record_game517.damaged"},
        {R"(["__version__"])", "存档数据损坏", "record_game517.damaged"},
        {R"({"__version__":"1","a":5})", "存档数据损坏", "record_game517.damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FileRecord::reset();
        fake->files = {{"record_game517", c.text}};
        LogCapture log;
        initRecord();
        EXPECT_TRUE(log.has(c.warning));
        EXPECT_FALSE(FileRecord::getData("a").has_value());
        EXPECT_EQ(FileRecord::getData("__version__"), "1");
        ASSERT_EQ(fake->files.count(c.copy), 1u);
        EXPECT_EQ(fake->files.at(c.copy), c.text);
        EXPECT_EQ(fake->files.size(), 2u);  // the record (still the old text until the tick) and the copy
        EXPECT_FALSE(FileRecord::readFailed());
        fake->files.clear();
    }
}

// A second damage does not overwrite the first copy; once every slot is taken the last one is reused.
TEST_F(SaveRecordTest, EveryResetKeepsItsOwnCopy) {
    std::vector<std::string> texts;
    for (int i = 1; i <= FileRecord::KEPT_COPIES + 2; ++i) {
        FileRecord::reset();
        texts.push_back("damaged " + std::to_string(i));
        fake->files["record_game517"] = texts.back();
        initRecord();
    }
    EXPECT_EQ(fake->files.at("record_game517.damaged"), texts[0]);
    for (int n = 2; n < FileRecord::KEPT_COPIES; ++n)
        EXPECT_EQ(fake->files.at("record_game517.damaged." + std::to_string(n)), texts[n - 1]) << n;
    EXPECT_EQ(fake->files.at("record_game517.damaged." + std::to_string(FileRecord::KEPT_COPIES)),
              texts.back());
    EXPECT_EQ(fake->files.count("record_game517.damaged." + std::to_string(FileRecord::KEPT_COPIES + 1)), 0u);
}

// Without a copy kept aside the old record is the only one: it is left as it is for the run.
TEST_F(SaveRecordTest, ARecordThatCannotBeKeptAsideIsNotOverwritten) {
    fake->files["record_game517"] = "not json";
    fake->failWrites = true;
    initRecord();
    EXPECT_TRUE(FileRecord::readFailed());
    fake->failWrites = false;
    FileRecord::setData("k", "v");
    seconds(2.25);
    FileRecord::flush();
    EXPECT_EQ(fake->files.at("record_game517"), "not json");
    EXPECT_EQ(fake->writes, 0);
}

// Any read error but "no such file" leaves the file alone: play goes on from defaults and every
// flush is skipped, said once.
TEST_F(SaveRecordTest, AnUnreadableRecordIsLeftUntouched) {
    const std::string saved = R"({"__age__":"9","__version__":"1","__files__":"","a":"1"})";
    fake->files["record_game517"] = saved;
    fake->unreadable["record_game517"] = "cannot open record_game517: Too many open files";
    LogCapture log;
    initRecord();
    EXPECT_TRUE(log.has("Too many open files"));
    EXPECT_FALSE(log.has("存档未找到"));
    EXPECT_TRUE(FileRecord::readFailed());
    EXPECT_FALSE(FileRecord::getData("a").has_value());
    EXPECT_EQ(FileRecord::getData("__version__"), "1");
    FileRecord::setData("a", "2");
    seconds(3.25);
    FileRecord::flush();
    FileRecord::deletAllData(false);
    EXPECT_EQ(fake->writes, 0);
    EXPECT_EQ(fake->files.at("record_game517"), saved);
    int said = 0;
    for (const auto& l : log.lines) said += l.find("not saving") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(FileRecord::lastSaveFailed());
}

// The same through the data folder itself, with the open error injected (a root user cannot be
// refused by permissions).
TEST_F(SaveRecordTest, AnUnreadableRecordFileStaysByteIdentical) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gr_save_unreadable_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::DataFolder::setRoot(dir.string());
    KVSdkMiddleware::reset();
    KVSdkMiddleware::setBridge(std::make_unique<AndroidBridge>());
    const std::string saved = R"({"__age__":"4","__version__":"1","__files__":"","mgrGame":"5"})";
    ASSERT_TRUE(engine::DataFolder::write(".rd", "record_game517", saved));
    for (int err : {EACCES, EMFILE}) {
        SCOPED_TRACE(err);
        FileRecord::reset();
        engine::DataFolder::setOpenForReads([err](const char*, int) {
            errno = err;
            return -1;
        });
        LogCapture log;
        initRecord();
        engine::DataFolder::setOpenForReads(nullptr);
        EXPECT_TRUE(log.has(std::strerror(err)));
        FileRecord::setData("mgrGame", "1");
        seconds(2.25);
        FileRecord::flush();
        EXPECT_EQ(engine::DataFolder::read(".rd", "record_game517"), saved);
        EXPECT_FALSE(engine::DataFolder::exists(".rd", "record_game517.damaged"));
    }
    FileRecord::reset();
    initRecord();
    EXPECT_EQ(FileRecord::getData("mgrGame"), "5");  // readable again: the progress is all there
    engine::DataFolder::setRoot("");
    fs::remove_all(dir);
}

// A save that fails tells the player once a run; the last result is what a headless run reports.
TEST_F(SaveRecordTest, AFailedSaveShowsOneToastAndIsReported) {
    std::vector<std::string> toasts;
    ServiceHooks::alertText = [&](const std::string& t) { toasts.push_back(t); };
    initRecord();
    fake->failWrites = true;
    FileRecord::setData("k", "v");
    seconds(3.25);
    FileRecord::flush();
    EXPECT_TRUE(FileRecord::lastSaveFailed());
    EXPECT_EQ(toasts, std::vector<std::string>{FileRecord::SAVE_FAILED_TIP});
    fake->failWrites = false;
    FileRecord::flush();
    EXPECT_FALSE(FileRecord::lastSaveFailed());
    ServiceHooks::reset();
}

TEST_F(SaveRecordTest, FlushWritesAtMostOncePerSecondAndOnlyWhenChanged) {
    fake->files["record_game517"] = R"({"__age__":"7","__version__":"1","__files__":"","a":"x"})";
    initRecord();
    EXPECT_EQ(FileRecord::getData("a"), "x");
    EXPECT_FALSE(FileRecord::getData("missing").has_value());
    seconds(3);
    EXPECT_EQ(fake->writes, 0);  // nothing changed
    FileRecord::setData("a", "1");
    FileRecord::setData("a", "2");
    FileRecord::setData("a", "2");  // equal values still count
    EXPECT_EQ(fake->writes, 0);
    seconds(1.25);
    ASSERT_EQ(fake->writes, 1);
    EXPECT_EQ(stored()["__age__"], "10");
    EXPECT_EQ(stored()["a"], "2");
    for (int i = 0; i < 12; ++i) {
        FileRecord::setData("b", std::to_string(i));
        seconds(0.25);
    }
    // Changes every quarter second for three seconds: one write per second.
    EXPECT_GE(fake->writes, 1 + 2);
    EXPECT_LE(fake->writes, 1 + 3);
    seconds(1.25);
    const int settled = fake->writes;
    EXPECT_EQ(stored()["b"], "11");
    seconds(5);
    EXPECT_EQ(fake->writes, settled);
}

TEST_F(SaveRecordTest, FailedWriteStaysDirtyAndIsRetried) {
    initRecord();
    fake->failWrites = true;
    FileRecord::setData("k", "v");
    seconds(2.25);
    EXPECT_TRUE(FileRecord::bNeedFlush);
    EXPECT_EQ(fake->files.count("record_game517"), 0u);
    fake->failWrites = false;
    seconds(1.25);
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_EQ(stored()["k"], "v");
}

TEST_F(SaveRecordTest, SurvivesARestartAndAnUnreadableAgeCountsAsZero) {
    fake->files["record_game517"] = R"({"__age__":"oops","__version__":"1","__files__":""})";
    initRecord();
    FileRecord::setData("items_data", R"({"2":{"amount":5,"bRepeated":false}})");
    FileRecord::setData("mgrGame", "{}");
    FileRecord::flush();
    FileRecord::reset();
    initRecord();
    EXPECT_EQ(FileRecord::getData("items_data"), R"({"2":{"amount":5,"bRepeated":false}})");
    EXPECT_EQ(FileRecord::getData("mgrGame"), "{}");
    EXPECT_EQ(FileRecord::getData("__age__"), "2");
    EXPECT_FALSE(FileRecord::isNewRecord);
}

TEST_F(SaveRecordTest, WipeKeepsValuesForTheRunAndTheNextStartIsFresh) {
    initRecord();
    FileRecord::setData("a", "1");
    seconds(1.25);
    FileRecord::setDataToFile("side1", "x");
    FileRecord::setDataToFile("side1", "y");
    FileRecord::setDataToFile("side2", "z");
    EXPECT_EQ(FileRecord::getData("__files__"), "side1;side2");
    FileRecord::deletAllData(false);
    EXPECT_EQ(fake->files.count("side1") + fake->files.count("side2") + fake->files.count("record_game517"),
              0u);
    EXPECT_EQ(FileRecord::getData("a"), "1");
    FileRecord::setData("a", "2");
    seconds(1.25);
    FileRecord::reset();
    LogCapture log;
    initRecord();
    EXPECT_TRUE(log.has("存档版本改变"));
    EXPECT_FALSE(FileRecord::getData("a").has_value());
}

// The tick hands the record to the writer thread: frames and ticks go on while the disk holds a write.
TEST_F(SaveRecordTest, FramesGoOnWhileTheDiskHoldsAWrite) {
    initRecord();
    holdWrites();
    FileRecord::setData("a", "1");
    frames(75);  // the tick at one second
    ASSERT_TRUE(gate.waitEntered(1));
    frames(120);  // two more ticks
    EXPECT_EQ(gate.insideNow(), 1) << "a frame waited for the write";
    EXPECT_TRUE(FileRecord::bNeedFlush);
    gate.release();
    FileRecord::waitForWrites();
    EXPECT_EQ(stored()["a"], "1");
    EXPECT_FALSE(FileRecord::bNeedFlush);
}

// Saves made while a write is held end with the last one on disk; those between are never written.
TEST_F(SaveRecordTest, SavesWhileTheWriterIsBusyEndWithTheLastOnDisk) {
    initRecord();
    holdWrites();
    FileRecord::setData("a", "1");
    frames(75);
    ASSERT_TRUE(gate.waitEntered(1));
    for (int v = 2; v <= 4; ++v) {
        FileRecord::setData("a", std::to_string(v));
        frames(60);
    }
    EXPECT_TRUE(FileRecord::bNeedFlush);
    gate.release();
    FileRecord::waitForWrites();
    EXPECT_EQ(stored()["a"], "4");
    EXPECT_EQ(stored()["__age__"], "4");
    EXPECT_EQ(fake->writes, 2);  // the held one and the last
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_FALSE(FileRecord::lastSaveFailed());
    frames(120);
    EXPECT_EQ(fake->writes, 2);  // nothing changed since
}

// The exit's flush waits for the write on its way and its own: the file holds the final state.
TEST_F(SaveRecordTest, TheExitFlushWaitsAndTheFileHoldsTheFinalState) {
    initRecord();
    fake->beforeWrite = [](const std::string&) { std::this_thread::sleep_for(50ms); };
    FileRecord::setData("a", "1");
    frames(65);  // one write on its way
    FileRecord::setData("a", "final");
    FileRecord::flush();
    EXPECT_EQ(stored()["a"], "final");
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_FALSE(FileRecord::lastSaveFailed());
}

// A failed write is told on the main thread, within frames, without a flush; the mark stays.
TEST_F(SaveRecordTest, AFailedWriteIsToldOnTheMainThread) {
    std::vector<std::thread::id> told;
    ServiceHooks::alertText = [&](const std::string&) { told.push_back(std::this_thread::get_id()); };
    initRecord();
    fake->failWrites = true;
    FileRecord::setData("k", "v");
    frames(61);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         told.empty() && std::chrono::steady_clock::now() < until;) {
        frames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::this_thread::get_id());
    EXPECT_TRUE(FileRecord::bNeedFlush);
    EXPECT_TRUE(FileRecord::lastSaveFailed());
    ServiceHooks::reset();
}

// Leaving without the flush (an exit from anywhere) still waits for the write on its way.
TEST(SaveRecordExit, ExitWaitsForTheWriteOnItsWay) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gr_save_exit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    struct SlowDisk : AndroidBridge {
        bool writeFile(const std::string& name, const std::string& text) override {
            std::this_thread::sleep_for(200ms);
            return AndroidBridge::writeFile(name, text);
        }
    };
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::DataFolder::setRoot(dir.string());
        KVSdkMiddleware::reset();
        KVSdkMiddleware::setBridge(std::make_unique<SlowDisk>());
        FileRecord::reset();
        FileRecord::init(nullptr);
        FileRecord::setData("payload", "last");
        FileRecord::onTimerSpan();
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(dir / ".rd" / "record_game517");
    Json record = Json::parse(in, nullptr, false);
    EXPECT_EQ(record.is_object() ? record.value("payload", "") : "<no record>", "last");
    fs::remove_all(dir);
}

// A child process flushes in a loop through the file backend and is killed at an arbitrary point;
// whatever moment it dies, the next start reads a whole record.
TEST(SaveRecordCrash, KilledDuringFlushNeverLeavesAnUnreadableRecord) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gr_save_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string big(512 * 1024, 'x');
    for (int round = 0; round < 16; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipefd[0]);
            engine::DataFolder::setRoot(dir.string());
            KVSdkMiddleware::reset();
            KVSdkMiddleware::setBridge(std::make_unique<AndroidBridge>());
            FileRecord::reset();
            FileRecord::init(nullptr);
            for (int i = 0;; ++i) {
                FileRecord::setData("payload", big + std::to_string(i));
                // The first record is on disk before the parent may kill; the others go through the
                // writer thread, killed wherever it is.
                if (i == 0) {
                    FileRecord::flush();
                } else {
                    FileRecord::onTimerSpan();
                }
                char b = 1;
                if (::write(pipefd[1], &b, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(pipefd[1]);
        char buf[64];
        int got = 0;
        while (got < 2 + round % 3) {
            ssize_t n = ::read(pipefd[0], buf, 1);
            if (n <= 0) break;
            got += static_cast<int>(n);
        }
        ::usleep(static_cast<useconds_t>((round * 1733) % 4000));  // spread the kills over a flush
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(pipefd[0]);

        engine::DataFolder::setRoot(dir.string());
        KVSdkMiddleware::reset();
        KVSdkMiddleware::setBridge(std::make_unique<AndroidBridge>());
        FileRecord::reset();
        LogCapture log;
        FileRecord::init(nullptr);
        EXPECT_FALSE(log.has("存档数据损坏")) << "round " << round;
        EXPECT_EQ(FileRecord::getData("__version__"), "1");
        auto payload = FileRecord::getData("payload");
        ASSERT_TRUE(payload.has_value()) << "round " << round;
        EXPECT_EQ(payload->compare(0, big.size(), big), 0);
        EXPECT_FALSE(fs::exists(dir / ".rd" / "record_game517.damaged"));
    }
    FileRecord::reset();
    KVSdkMiddleware::reset();
    engine::DataFolder::setRoot("");
    fs::remove_all(dir);
}
