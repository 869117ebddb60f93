#pragma once
// One SDK failure: a code (0 for every SDK failure), a message and a description.
#include <string>

namespace KVSDK {

class KVError {
  public:
    KVError(int code = 0, std::string errMsg = "", std::string desc = "")
        : code_(code), errMsg_(std::move(errMsg)), desc_(std::move(desc)) {}
    int code() const { return code_; }
    const std::string& errMsg() const { return errMsg_; }
    const std::string& desc() const { return desc_; }
    std::string toString() const { return "code:" + std::to_string(code_) + " errMsg:" + errMsg_; }

  private:
    int code_;
    std::string errMsg_;
    std::string desc_;
};

}  // namespace KVSDK
