#include "framework/data/FileRecord.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordWriter.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/ServiceHooks.h"

using engine::Log;
using Json = nlohmann::ordered_json;

std::string FileRecord::RECORD_DATA_FILE;
std::string FileRecord::RECORD_PATH_ROOT;
bool FileRecord::bNeedFlush = false;
bool FileRecord::writeEnable = true;
bool FileRecord::isNewRecord = false;
bool FileRecord::compressEnable = false;

namespace {
std::optional<Json>& record() {
    static std::optional<Json> r;
    return r;
}

std::shared_ptr<Timer>& flushTimer() {
    static std::shared_ptr<Timer> t;
    return t;
}

struct SaveState {
    bool readFailed = false;  // the file could not be read: it is left alone for the run
    bool skipSaid = false;    // the skipped flush was logged
    bool lastWriteFailed = false;
    bool tipShown = false;
    std::string readText;               // the record as read, while a key of it is still unreadable
    std::set<std::string> damagedKeys;  // keys that could not be read whole and are not changed yet
    bool damagedCopyKept = false;
    // Every change counts up; a write handed to the writer thread carries the count it holds.
    uint64_t changes = 0;
    uint64_t handed = 0;
    bool resend = false;  // the last handed write failed and nothing newer is on its way
};
SaveState& saveState() {
    static SaveState s;
    return s;
}

// The player hears about a record that cannot be saved once a run.
void tellSaveFailed() {
    if (saveState().tipShown) return;
    saveState().tipShown = true;
    ServiceHooks::toast(FileRecord::SAVE_FAILED_TIP);
}

void settleWrites();

// One writer thread per process: a forked child (the crash tests, the end-to-end children) has none of
// its parent's threads and starts its own. The parent's copy is left as it is.
RecordWriter* liveWriter = nullptr;
pid_t writerOwner = 0;

RecordWriter& writer() {
    if (!liveWriter || writerOwner != ::getpid()) {
        static std::vector<RecordWriter*> parents;  // the parent's writers: their threads are not here
        if (liveWriter) parents.push_back(liveWriter);
        liveWriter =
            new RecordWriter([](const std::string& name,
                                const std::string& text) { return KVSdkMiddleware::writeFile(name, text); },
                             [] { engine::Engine::instance().post([] { settleWrites(); }); });
        writerOwner = ::getpid();
    }
    return *liveWriter;
}

// At exit, a write still on its way is finished before the statics it uses are destroyed: this runs
// before the destructors of everything made before the thread started (the data folder, the backend).
void waitAtExit() {
    if (liveWriter && writerOwner == ::getpid()) liveWriter->stop();
}

// The record file may not be replaced this run: said once, and the player is told.
void refuseWrite() {
    auto& st = saveState();
    if (!st.skipSaid) {
        st.skipSaid = true;
        Log::warn("FileRecord: not saving: the record could not be read at start and is left as it is");
    }
    tellSaveFailed();
}

// The record as it is now goes to the writer thread; the frame does not wait for the disk.
void handRecord() {
    auto& st = saveState();
    st.handed = st.changes;
    st.resend = false;
    if (writer().hand(st.changes, FileRecord::RECORD_DATA_FILE, FileRecord::encodeData()))
        std::atexit(waitAtExit);
}

// On the main thread: what the writer thread's writes came to. A failure keeps the mark and is told as a
// failed save; the next tick tries again unless a newer record is already on its way.
void settleWrites() {
    auto& st = saveState();
    for (const auto& r : writer().takeResults()) {
        st.lastWriteFailed = !r.ok;
        if (r.ok) {
            if (r.ticket == st.changes) FileRecord::bNeedFlush = false;
            continue;
        }
        Log::warn("FileRecord.writeRecord failed, retrying at the next tick");
        tellSaveFailed();
        if (r.ticket == st.handed) st.resend = true;
    }
}
}  // namespace

void FileRecord::init(std::function<void(bool)> callback) {
    waitForWrites();
    RECORD_DATA_FILE = "record_game517";
    Log::info("rp" + RECORD_DATA_FILE);
    readRecord(std::move(callback));
    if (flushTimer()) flushTimer()->stop();
    flushTimer() = Timer::callLoop(1.0f, [] { onTimerSpan(); });
}

bool FileRecord::hasRecord() { return record().has_value(); }

std::optional<std::string> FileRecord::getData(const std::string& key) {
    if (!record()) return std::nullopt;
    auto it = record()->find(key);
    if (it == record()->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void FileRecord::setData(const std::string& key, const std::string& value) {
    if (!record()) {
        Log::error("FileRecord.setData before the record was read: " + key);
        return;
    }
    auto& st = saveState();
    if (st.damagedKeys.count(key) && getData(key) != value) {
        if (!st.damagedCopyKept) {
            std::string copy = keepAside(st.readText, DAMAGED_SUFFIX);
            if (copy.empty()) {
                // Nothing may replace what could not be read unless a copy of it is kept.
                Log::error("FileRecord: could not keep the record aside before changing the unreadable key " +
                           key + "; it is left as it is for this run");
                st.readFailed = true;
            } else {
                Log::warn("FileRecord: the record is kept as " + copy + " before the unreadable key " + key +
                          " changes");
            }
            st.damagedCopyKept = true;
        }
        st.damagedKeys.erase(key);
        if (st.damagedKeys.empty()) st.readText.clear();
    }
    (*record())[key] = value;
    int age = Tools::safeParseInt(getData(RECORD_AGE_KEY).value_or(""), 0);
    (*record())[RECORD_AGE_KEY] = std::to_string(age + 1);
    markFlush();
}

void FileRecord::markFlush() {
    bNeedFlush = true;
    ++saveState().changes;
}

void FileRecord::flush() {
    if (!record()) return;
    settleWrites();
    if (saveState().readFailed) {
        refuseWrite();
        return;
    }
    handRecord();
    waitForWrites();
}

void FileRecord::waitForWrites() {
    writer().wait();
    settleWrites();
}

void FileRecord::onTimerSpan() {
    settleWrites();
    if (!writeEnable || !bNeedFlush || !record()) return;
    auto& st = saveState();
    if (st.readFailed) {
        refuseWrite();
        return;
    }
    // Still on its way: a newer change goes at the next tick, replacing it if it has not started.
    if (st.handed == st.changes && st.handed != 0 && !st.resend) return;
    handRecord();
}

bool FileRecord::readFailed() { return saveState().readFailed; }

void RecordDamage::keepWhenChanged(const std::string& key) {
    auto& st = saveState();
    // Once a copy is kept (or nothing was read) the old text is safe: nothing more to track.
    if (st.damagedCopyKept || st.readText.empty()) return;
    st.damagedKeys.insert(key);
}

bool RecordDamage::pending(const std::string& key) { return saveState().damagedKeys.count(key) > 0; }

bool FileRecord::lastSaveFailed() {
    settleWrites();
    return saveState().lastWriteFailed || (saveState().readFailed && bNeedFlush);
}

std::string FileRecord::keepAside(const std::string& text, const std::string& suffix) {
    std::string stem = RECORD_DATA_FILE + suffix;
    std::string name;
    for (int n = 1; n <= KEPT_COPIES; ++n) {
        name = n == 1 ? stem : stem + "." + std::to_string(n);
        bool taken = true;
        KVSdkMiddleware::readFileChecked(name, [&taken](const engine::ReadResult& r) {
            taken = r.status != engine::ReadResult::Status::Missing;
        });
        if (!taken) break;
    }
    // Every slot taken: the last one is reused, so the oldest copies stay.
    return KVSdkMiddleware::writeFile(name, text) ? name : "";
}

std::string FileRecord::encodeData() { return record() ? record()->dump() : "{}"; }

std::optional<Json> FileRecord::decodeData(const std::string& text) {
    try {
        Json j = Json::parse(text);
        if (!j.is_object()) throw std::runtime_error("the record is not a JSON object");
        for (auto& [k, v] : j.items()) {
            if (!v.is_string()) throw std::runtime_error("member " + k + " is not a text");
        }
        return j;
    } catch (const std::exception& e) {
        Log::error(std::string("FileRecord._decodeData ") + e.what());
        return std::nullopt;
    }
}

void FileRecord::readRecord(std::function<void(bool)> callback) {
    KVSdkMiddleware::readFileChecked(RECORD_DATA_FILE, [callback](const engine::ReadResult& read) {
        // Only "no such file" is a missing record; a file that cannot be read is left alone.
        auto keepOrBlock = [](const std::string& text, const std::string& suffix) {
            std::string copy = keepAside(text, suffix);
            if (!copy.empty()) {
                Log::warn("FileRecord: the old record is kept as " + copy);
                return;
            }
            Log::error("FileRecord: could not keep the old record aside; it is left as it is for this run");
            saveState().readFailed = true;
        };
        if (read.failed()) {
            Log::error("FileRecord._readRecord: the record cannot be read (" + read.error +
                       "); playing from defaults, nothing is saved this run");
            saveState().readFailed = true;
            resetRecord();
        } else if (read.text.empty()) {
            Log::warn("提示] FileRecord._readRecord 存档未找到！重置存档！");
            resetRecord();
        } else if (auto map = decodeData(read.text)) {
            auto v = map->find(RECORD_VERSION_KEY);
            if (v != map->end() && *v == RECORD_VERSION) {
                Log::info("---> 读取存档！");
                record() = std::move(*map);
                saveState().readText = read.text;
            } else {
                Log::warn("警告] FileRecord._readRecord 存档版本改变！重置存档！");
                keepOrBlock(read.text, OLD_VERSION_SUFFIX);
                resetRecord();
            }
        } else {
            keepOrBlock(read.text, DAMAGED_SUFFIX);
            Log::warn("警告] FileRecord._readRecord 存档数据损坏！重置存档！");
            resetRecord();
        }
        if (callback) callback(true);
    });
}

void FileRecord::deletFileData() {
    auto files = getData(RECORD_FILES_KEY);
    if (!files || files->empty()) return;
    for (const auto& f : Tools::safeParseST(*files)) {
        if (!f.empty()) KVSdkMiddleware::deleteFile(f);
    }
}

void FileRecord::resetRecord() {
    deletFileData();
    Json fresh = Json::object();
    fresh[RECORD_AGE_KEY] = "0";
    fresh[RECORD_VERSION_KEY] = RECORD_VERSION;
    fresh[RECORD_FILES_KEY] = "";
    record() = std::move(fresh);
    markFlush();
    isNewRecord = true;
}

void FileRecord::deletAllData(bool clear) {
    if (!record()) record() = Json::object();
    deletFileData();
    if (clear) {
        *record() = Json::object();
        (*record())[RECORD_AGE_KEY] = "0";
    }
    (*record())[RECORD_VERSION_KEY] = "1123698745";
    (*record())[RECORD_FILES_KEY] = "";
    if (saveState().readFailed) return;  // the unreadable file stays as it is
    // A write still on its way would bring the deleted record back.
    waitForWrites();
    KVSdkMiddleware::deleteFile(RECORD_DATA_FILE);
}

void FileRecord::setDataToFile(const std::string& file, const std::string& value) {
    std::string files = getData(RECORD_FILES_KEY).value_or("");
    if (files.empty()) {
        setData(RECORD_FILES_KEY, file);
    } else {
        bool listed = false;
        for (const auto& f : Tools::safeParseST(files)) listed = listed || f == file;
        if (!listed) setData(RECORD_FILES_KEY, files + ";" + file);
    }
    KVSdkMiddleware::writeFile(file, value);
}

void FileRecord::getDataFromFile(const std::string& file, std::function<void(const std::string&)> callback) {
    KVSdkMiddleware::readFile(file, std::move(callback));
}

void FileRecord::reset() {
    writer().stop();
    record().reset();
    bNeedFlush = false;
    writeEnable = true;
    isNewRecord = false;
    RECORD_DATA_FILE.clear();
    saveState() = SaveState{};
    if (flushTimer()) flushTimer()->stop();
    flushTimer().reset();
}
