#pragma once
// A general dialog record (open and close actions).
#include <functional>

struct CommonDialogContext {
    std::function<void()> onOpen;
    std::function<void()> onClose;
};
