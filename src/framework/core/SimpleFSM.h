/*
 * Keeps a table of states and the next, current and last names. Owners register states, request
 * one with setNextState and call updateState regularly, which performs a pending switch before
 * executing the current state.
 */
#pragma once
// A state machine keyed by state name: the next state is entered at the next update, or at once.
#include <any>
#include <map>
#include <string>

#include "framework/core/StateFun.h"

class SimpleFSM {
  public:
    static constexpr const char* ST_NONE = "None";
    static const StateFun EmptyState;

    explicit SimpleFSM(bool bSwitchStateImm = false);

    void registerState(const std::string& stateName, StateFun::Enter enter = nullptr,
                       StateFun::Execute execute = nullptr, StateFun::Leave leave = nullptr);
    void removeState(const std::string& stateName);
    void setNextState(const std::string& stateName, std::any stateData = {});
    void checkNextState();
    void updateState(float dt);
    const std::string& getState() const { return _currentStateName; }
    const std::string& getLastState() const { return _lastStateName; }
    void dispose();

    int fsmObjectId = 0;
    bool destroyed = false;

  private:
    std::map<std::string, StateFun> _states;
    std::string _nextStateName = ST_NONE;
    std::string _currentStateName = ST_NONE;
    // Empty until the first switch.
    std::string _lastStateName;
    // True only during a leave callback, when new requests are refused.
    bool _isSwitchingState = false;
    // Data of the pending request, handed to enter once.
    std::any _stateData;
    bool _bSwitchStateImm = false;
};
