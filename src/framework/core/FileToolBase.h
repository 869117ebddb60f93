#pragma once
// Whole-file helpers over the persistent data folder.
#include <string>

class FileToolBase {
  public:
    static std::string getRecordPathRoot();
    static void writeAllText(const std::string& file, const std::string& data);
    // The file's text, or empty text when it does not exist.
    static std::string readAllText(const std::string& file);
    static void deleteFile(const std::string& file);
    static bool existsDir(const std::string& path);
    static void createDir(const std::string& path);
};
