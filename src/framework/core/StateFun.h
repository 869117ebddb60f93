#pragma once
// The callbacks of one SimpleFSM state; a missing one does nothing.
#include <any>
#include <functional>

struct StateFun {
    using Enter = std::function<void(const std::any&)>;
    using Execute = std::function<void(float)>;
    using Leave = std::function<void()>;

    static const Enter EmptyFunc;
    static const Execute EmptyFunc2;
    static const Leave EmptyFunc3;

    Enter enter = EmptyFunc;
    Execute execute = EmptyFunc2;
    Leave leave = EmptyFunc3;
};
