#pragma once
// Asynchronous bundle reads and asset loads. Each request completes during the Completions phase of
// the frame after the one that made it (so a headless run is the same every time), on the main
// thread; a request that cannot complete fails when its time-out (engine real time) has passed.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/res/AssetRequest.h"
#include "engine/res/BundleRequest.h"

namespace engine {

class BundleLoader {
  public:
    // Reads a bundle from "file://" + path or a plain path.
    static std::shared_ptr<BundleRequest> readAsync(const std::string& url, double timeoutSeconds = 0);
    static std::shared_ptr<AssetRequest> loadAssetAsync(const std::shared_ptr<AssetBundle>& bundle,
                                                        const std::string& assetName, AssetType type,
                                                        double timeoutSeconds = 0);

    // The packed content folder: --content-dir, else "content" next to the executable.
    static std::string contentRoot();
    static void setContentRoot(const std::string& path);
    // contentRoot() as a folder URL that bundle names are appended to ("file:///.../content/").
    static std::string contentUrl();

    // The whole regular file at a path or "file://" URL; false with a reason otherwise.
    static bool readFile(const std::string& urlOrPath, std::string& out, std::string* error);

    // Default time-out of a request (seconds of engine real time; 30 unless set).
    static void setDefaultTimeout(double seconds);
    // While paused nothing completes, only time-outs (tests of slow loads).
    static void setPaused(bool paused);
    static size_t pending();
    // Drops pending requests unanswered and restores the defaults (tests).
    static void reset();

  private:
    static void enqueue(std::function<void()> run, std::function<void(const std::string&)> fail,
                        double timeout);
    static void onFrame();
};

}  // namespace engine
