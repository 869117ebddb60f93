#pragma once
// A progress bar: value between min and max, drawn as a bar over the background; a child named "bar"
// is stretched to the value and a text child named "title" shows it.
#include "engine/ui/Component.h"

namespace engine::ui {

enum class ProgressTitle { Percent, ValueAndMax, Value, Max, None };

class ProgressBar : public Component {
  public:
    ProgressBar() : ProgressBar(NodeKind::ProgressBar) {}

    double value() const { return value_; }
    virtual void setValue(double v);
    double min() const { return min_; }
    double max() const { return max_; }
    void setMin(double v);
    void setMax(double v);
    // 0..1 of the way from min to max.
    float ratio() const;
    const Color& barColor() const { return barColor_; }
    void setBarColor(Color c) { barColor_ = c; }
    ProgressTitle titleType() const { return titleType_; }
    void setTitleType(ProgressTitle t);

    void constructFromResource() override { update(); }
    // The bar child: the layout's "bar", or a filled graph made for it.
    Node* bar();
    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  protected:
    explicit ProgressBar(NodeKind kind);
    void update();
    void onSizeChanged() override { update(); }

  private:
    double value_ = 50, min_ = 0, max_ = 100;
    Color barColor_{6 / 255.f, 214 / 255.f, 160 / 255.f, 1};
    ProgressTitle titleType_ = ProgressTitle::Percent;
    float barFullWidth_ = -1;
    bool ownBar_ = false;
};

}  // namespace engine::ui
