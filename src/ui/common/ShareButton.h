#pragma once
// The share button of a result screen: shown by its remote switch when there is something to share;
// it shares the recorded gameplay video when one can be shared, else the plain share; a share that
// went through hides it.
class IEventListener;
namespace engine::ui {
class Node;
}

namespace ShareButton {
// share_btn_switchs[switchIndex] is 1 and a video or the plain share is available.
bool shows(int switchIndex);
void share();
// Hides button on "SDK_SHARE_SUC" and "SDK_VIDEO_SHARE_SUC" while owner listens.
void hideWhenShared(IEventListener* owner, engine::ui::Node* button);
}  // namespace ShareButton
