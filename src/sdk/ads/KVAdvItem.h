#pragma once
// One advertisement request of the game: its point id, tag, data, state and collected errors.
#include <optional>
#include <string>
#include <vector>

#include "sdk/tools/KVError.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVAdvItem {
  public:
    enum class ItemState { ongoing = 0, fail = 1, success = 2 };
    KVAdvItem(std::string advId, const Json& data);

    std::string advId;
    std::string tag;
    Json advData;
    ItemState state = ItemState::ongoing;
    std::optional<Json> resultData;

    void openFail(const std::optional<KVError>& err, const std::vector<KVError>& errs = {});
    void openSuccess(std::optional<Json> result);
    std::vector<KVError> errStack() const { return errList; }

  private:
    std::vector<KVError> errList;
};

}  // namespace KVSDK
