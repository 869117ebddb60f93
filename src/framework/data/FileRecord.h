#pragma once
// The one save record: text keys to text values in memory, written whole through the SDK
// middleware's file functions when something changed: each tick of its own 1 s timer encodes it and
// hands the text to the record's writer thread, so the frame never waits for the disk.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class FileRecord {
  public:
    static inline const std::string RECORD_VERSION_KEY = "__version__";
    static inline const std::string RECORD_AGE_KEY = "__age__";
    static inline const std::string RECORD_FILES_KEY = "__files__";
    static inline const std::string RECORD_VERSION = "1";
    // Suffixes of the copies a damaged record, or one of another version, is kept under before the
    // reset: "<file>.damaged", then "<file>.damaged.2" ... up to KEPT_COPIES (the last slot is reused).
    static inline const std::string DAMAGED_SUFFIX = ".damaged";
    static inline const std::string OLD_VERSION_SUFFIX = ".version";
    static constexpr int KEPT_COPIES = 5;
    // The toast a player sees, once a run, when the record cannot be saved.
    static inline const std::string SAVE_FAILED_TIP = "存档无法保存，本次进度可能丢失";

    static std::string RECORD_DATA_FILE;
    static std::string RECORD_PATH_ROOT;
    static bool bNeedFlush;
    static bool writeEnable;
    static bool isNewRecord;
    static bool compressEnable;

    // Reads the record (callback(true) whatever the outcome) and starts the flush timer.
    static void init(std::function<void(bool)> callback);

    static std::optional<std::string> getData(const std::string& key);
    static void setData(const std::string& key, const std::string& value);
    static void markFlush();
    // Writes now and waits for it (and for any write on its way); the mark stays when it fails.
    static void flush();
    // Waits until the writer thread has written what it was handed, then takes what that came to.
    static void waitForWrites();
    static void deletAllData(bool clear);

    static void setDataToFile(const std::string& file, const std::string& value);
    static void getDataFromFile(const std::string& file, std::function<void(const std::string&)> callback);

    // The timer's tick: what the writer's last writes came to, then the record handed to it when marked
    // and not already on its way.
    static void onTimerSpan();
    static bool hasRecord();
    // The record file was there but could not be read: play goes on from defaults and the file is
    // never written (nor deleted) during this run.
    static bool readFailed();
    // The last write attempt failed, or a change could not be written because the read failed.
    static bool lastSaveFailed();

    // Waits for the writer thread and stops it, forgets the record and stops the timer (tests).
    static void reset();

    static void resetRecord();
    static void deletFileData();
    static void readRecord(std::function<void(bool)> callback);
    static std::string encodeData();
    static std::optional<nlohmann::ordered_json> decodeData(const std::string& text);
    // Keeps text as the first free "<file><suffix>[.n]"; the name used, or "" when nothing could be written.
    static std::string keepAside(const std::string& text, const std::string& suffix);
};
