#pragma once
// Completion of an asynchronous step: true on success.
#include <functional>

using SuccessCallback = std::function<void(bool)>;
