#pragma once
// A loading job: preloads that all start at once, then weighted calls run one after another, each at
// least one frame after the previous one completed. One progress value (0..1), one completion.
// A child job (setParent) moves its parent's progress within the weight of the parent's current call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/SuccessCallback.h"

class TaskManager : public std::enable_shared_from_this<TaskManager> {
  public:
    using Call = std::function<void(SuccessCallback)>;
    using ProgressCallback = std::function<void(float)>;
    struct CallItem {
        Call fuc;
        int weight = 1;
    };

    explicit TaskManager(const std::string& taskName = "", bool bLog = false);
    static std::shared_ptr<TaskManager> create(const std::string& taskName = "", bool bLog = false) {
        return std::make_shared<TaskManager>(taskName, bLog);
    }

    // Preloads, ignored once loading or when the asset is cached already.
    void addPrefab(const std::string& url);
    void AddAudio(const std::string& url);
    void addText(const std::string& url);
    void addMaterail(const std::string& url);
    void addTexture(const std::string& url);
    // A preload of any kind: start(done) begins the load and calls done once when it has finished.
    void addResLoad(const std::string& url, std::function<void(std::function<void()>)> start);

    void addCall(Call call, int weight);
    void addFguiPackage(const std::string& resKey);
    void addScene(const std::string& url);
    void addPreDownload(const std::string& url);

    void setParent(const std::shared_ptr<TaskManager>& loader);
    void setLoadingCallback(SuccessCallback completeCallback, ProgressCallback progressCallback = nullptr);
    void clearDuplicateRes() {}
    void classifyRes() {}

    void loadAll();
    void dispose();

    int resCount() const { return static_cast<int>(urls.size()); }
    int totalCallWeight() const;
    bool isEmpty() const { return urls.empty(); }

    // Progress of a child job of the current call.
    void setCallProgress(float p);

    bool destroyed = false;
    bool isLoaded = false;
    bool isLoading = false;
    std::string taskName;
    bool bLog = false;
    int curCallIndex = 0;

  private:
    void addRes(const std::string& url, int kind);
    void onResLoaded();
    void _processCalls(int i);
    void onProgress(float p);
    void onComplete(bool finish);
    float weightBefore(int i) const;

    std::vector<std::function<void()>> urls;
    std::vector<CallItem> calls;
    int leftLoadItemCount = 0;
    double resStartTime = 0;
    double callStartTime = 0;
    std::shared_ptr<TaskManager> parent;
    ProgressCallback progressCallback;
    SuccessCallback completeCallback;
};
