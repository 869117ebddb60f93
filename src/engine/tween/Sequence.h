#pragma once
// A timeline of tweens, intervals and callbacks played as one tween.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public Tween {
  public:
    Sequence() : Tween(0) {}

    // After everything already in the sequence.
    Sequence& append(const TweenPtr& t);
    // At the same start as the last appended or joined item.
    Sequence& join(const TweenPtr& t);
    // At an absolute time of the sequence.
    Sequence& insert(float at, const TweenPtr& t);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(Callback cb);
    Sequence& insertCallback(float at, Callback cb);

    size_t size() const { return items_.size(); }
    void reserve(size_t items) { items_.reserve(items); }
    // Also forgets which items were shown, so the next look renders them all again.
    void rewind() override;

  protected:
    void render(float localTime, int loopIndex) override;

  private:
    // What an item last showed: an item at its start or end is not rendered again while the
    // playhead stays before or past it.
    enum class Shown : unsigned char { Nothing, Start, Between, End };
    struct Item {
        float start;
        float delay;  // as it was when added, like the sequence's length
        TweenPtr tween;
        bool reached = false;
        Shown shown = Shown::Nothing;
        float length = 0;  // its length when it showed its end: a finished item is skipped untouched
    };
    void add(float at, const TweenPtr& t);
    std::vector<Item> items_;
    float lastStart_ = 0;
    int lastLoop_ = 0;
};

}  // namespace engine
