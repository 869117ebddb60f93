/*
 * Records how a request ended; failures add to the errors already collected, while a success
 * replaces the result, and the later call decides the state.
 */
#include "sdk/ads/KVAdvItem.h"

namespace KVSDK {

KVAdvItem::KVAdvItem(std::string id, const Json& data) : advId(std::move(id)), advData(data) {
    tag = KVTools::getStringValue(&advData, "tag").value_or(advId);
}

void KVAdvItem::openFail(const std::optional<KVError>& err, const std::vector<KVError>& errs) {
    // The single error goes ahead of the list.
    if (err) errList.push_back(*err);
    errList.insert(errList.end(), errs.begin(), errs.end());
    state = ItemState::fail;
}

void KVAdvItem::openSuccess(std::optional<Json> result) {
    resultData = std::move(result);
    state = ItemState::success;
}

}  // namespace KVSDK
