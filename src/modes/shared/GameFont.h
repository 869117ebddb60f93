#pragma once
// A 3D number: a text mesh (text mode) or copies of ten digit models side by side (digit mode).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "modes/shared/RunAssets.h"

namespace engine {
class SceneObject;
class TextMesh;
}  // namespace engine

struct OneNumAll {
    std::vector<engine::WeakRef<engine::SceneObject>> numNodes;
    engine::WeakRef<engine::SceneObject> numRoot;
};

class GameFont : public engine::Component {
  public:
    std::vector<std::string> perfabList;  // asset keys of the digit models 0..9
    engine::WeakRef<engine::TextMesh> text;
    int initNum = 0;
    bool bUseText = true;
    std::vector<OneNumAll> list;
    float lastPlayChangeTime = -1;

    void start() override;
    int num() const { return num_; }
    void setNum(int value);
    void refreshNum();
    void addOneList();

    // x of the holder of digit l (0 = least significant) in a number of count digits.
    static float digitX(int count, int l) { return ((count - 1) * 0.5f - l) * -0.6f; }

  private:
    void loadDigits();
    int num_ = 0;
    std::vector<RunAssets::TemplatePtr> digits_;
    int loaded_ = 0;
};
