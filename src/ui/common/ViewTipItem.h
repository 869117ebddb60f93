#pragma once
// One toast line of the stack on the TOP layer: at most 4 lines, newest at y -150, each shown 2.4 s;
// the same text while shown restarts its own line. A stack that would cover the title bar of the
// topmost panel on show goes below it.
#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "ui/base/ViewBase.h"

namespace engine::ui {
class Text;
}

class ViewTipItem : public ViewBase {
  public:
    static constexpr float offset_y = -88;
    static constexpr int max_size = 4;
    static constexpr float start_y = -150;
    static constexpr float delta_y = -70;
    // Half a line's band, and the room kept between the stack and a panel's title bar.
    static constexpr float kLineHalf = 28;
    static constexpr float kTitleGap = 8;

    static engine::WeakRef<engine::ui::Component> centerNode;
    // Newest first.
    static std::vector<engine::WeakRef<ViewTipItem>> itemList;

    static void init();
    static void onMsgUiShowTip(const std::any& text);
    static void playItem(const std::string& msg);
    // Forgets the holder and the lines (tests).
    static void reset();

    std::string getSourceName() override { return "ui://base/ViewTipItem"; }
    void getExportNodeNames() override;
    void onCreate() override;

    void setText(const std::string& text);
    void play();
    void keepAnim();
    void resetNode();
    void onActionFinish();
    bool equals(const std::string& text) const { return m_text == text; }
    bool isDone() const { return isDone_; }

    engine::SequencePtr normalTween;
    engine::SequencePtr keepTween;
    std::string m_text;
    engine::ui::Component* animNode = nullptr;
    engine::ui::Text* textLabel = nullptr;

  private:
    static void layout();
    static bool titleBar(float& top, float& bottom);
    void buildNormalTween();
    void buildKeepTween();
    bool isDone_ = true;
};
