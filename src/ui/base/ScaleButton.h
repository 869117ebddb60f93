#pragma once
// Press feedback for a UI node: scale 1.1 while pressed, back to 1 on release or roll-out.
// The node's handlers keep the wrapper alive as long as the node lives.
#include <memory>

#include "engine/ui/Node.h"

class ScaleButton : public std::enable_shared_from_this<ScaleButton> {
  public:
    // Binds the wrapper to a node (once) and returns it.
    ScaleButton* setGuiNode(engine::ui::Node* node);
    engine::ui::Node* guiNode() const { return _guiNode.get(); }

    bool visible() const { return _guiNode ? _guiNode->visible() : false; }
    void setVisible(bool v) {
        if (_guiNode) _guiNode->setVisible(v);
    }
    float x() const { return _guiNode ? _guiNode->x() : 0; }
    void setX(float v) {
        if (_guiNode) _guiNode->setX(v);
    }
    float y() const { return _guiNode ? _guiNode->y() : 0; }
    void setY(float v) {
        if (_guiNode) _guiNode->setY(v);
    }
    float alpha() const { return _guiNode ? _guiNode->alpha() : 0; }
    void setAlpha(float v) {
        if (_guiNode) _guiNode->setAlpha(v);
    }

    bool bTween = true;
    bool bTouchBegin = false;

  private:
    void onTouchBegin();
    void onTouchEnd();
    void scaleTo(float s, bool backOut);
    engine::WeakRef<engine::ui::Node> _guiNode;
};
