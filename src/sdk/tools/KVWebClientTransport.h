#pragma once
// The default transport: the engine's web client (time-outs always set, answers on the main thread).
#include <set>

#include "sdk/tools/KVHttpTransport.h"

namespace KVSDK {

class KVWebClientTransport : public KVHttpTransport {
  public:
    ~KVWebClientTransport() override;
    void send(const KVHttpRequest& request, Done done) override;

  private:
    std::set<int> pending_;
};

}  // namespace KVSDK
