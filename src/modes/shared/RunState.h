#pragma once
// Whether a run may move this frame: it has started and is not paused. Each mode's manager provides
// one; the run's pieces (hero, followers, rail) ask it instead of naming the manager.
class RunState {
  public:
    virtual ~RunState() = default;
    virtual bool started() const = 0;
    virtual bool paused() const = 0;
    bool canMove() const { return started() && !paused(); }
};
