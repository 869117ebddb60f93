#pragma once
// The coin and energy counters every mode shows, parametrised by item, layout, unlimited flag and
// advertisement point; each mode derives its own with its values.
#include <memory>
#include <string>

#include "modes/shared/CustomItemCounter.h"

class Timer;

// A coin counter: follows "ITEM_CHANGE" of its item and ends its fly-in on the stored amount.
class CustomItemCoinCounter : public CustomItemCounter {
  public:
    struct Params {
        const char* url;
        const char* itemId;
        const char* fallbackIcon = "ui://base/imagecoin";
        float iconPulse = 0.6f;
    };
    explicit CustomItemCoinCounter(Params p) : params_(p) {}
    std::string getSourceName() override { return params_.url; }
    void getExportNodeNames() override { bindCounter("CC_"); }
    void onCreate() override;
    void fillData(int value) override;
    const Params& params() const { return params_; }

  protected:
    FlyIn flyIn() const override;
    void afterRoll() override { fillData(-1); }

  private:
    Params params_;
};

// An energy counter: "∞" while its mode's energy is unlimited, refreshed every second (reading the
// item applies its regeneration), with the advertisement marker of its free-energy point.
class CustomItemEnergyCounter : public CustomItemCounter {
  public:
    struct Params {
        const char* url;
        const char* itemId;
        const char* adPoint;
        const bool* unlimited;
    };
    explicit CustomItemEnergyCounter(Params p) : params_(p) {}
    std::string getSourceName() override { return params_.url; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(int value) override;
    void setAdIconShow(bool bShow);
    void dispose() override;

    engine::ui::Node* nodeAdIcon = nullptr;

  protected:
    FlyIn flyIn() const override { return {}; }

  private:
    Params params_;
    std::shared_ptr<Timer> refresh_;
};
