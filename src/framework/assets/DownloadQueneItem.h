#pragma once
// One queued background load and the callbacks waiting for it.
#include <functional>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

struct DownloadQueneItem {
    int priority = 0;
    std::function<void()> action;  // starts the load
    std::string assetBundleKey;
    std::string assetName;
    int resLoadedCount = 0;  // the item's sequence number
    std::vector<std::function<void(engine::AssetPtr)>> callbackList;
};
