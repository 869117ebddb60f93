#pragma once
// Set-up and shutdown of the in-process SDK as a whole.
namespace KVSDK {

class KVSdk {
  public:
    // Registers the channel modules of this build (gift codes, channel simulator).
    static void registerModules();
    // Ends every SDK manager, timer and pending request; the next use starts afresh.
    static void shutdown();
};

}  // namespace KVSDK
