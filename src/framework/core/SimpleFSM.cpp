/*
 * Switches between named states by comparing the requested name with the current one. A switch
 * runs the old state's leave, updates the names, then runs the new state's enter with the
 * request's data. Callbacks are copied out of the map before they run, because they may register,
 * remove or dispose states themselves.
 */
#include "framework/core/SimpleFSM.h"

#include "engine/core/Log.h"

// These must stay above EmptyState, whose default members copy them during static initialisation
// in this order.
const StateFun::Enter StateFun::EmptyFunc = [](const std::any&) {};
const StateFun::Execute StateFun::EmptyFunc2 = [](float) {};
const StateFun::Leave StateFun::EmptyFunc3 = [] {};
const StateFun SimpleFSM::EmptyState{};

SimpleFSM::SimpleFSM(bool bSwitchStateImm) : _bSwitchStateImm(bSwitchStateImm) {
    _states[ST_NONE] = EmptyState;
}

void SimpleFSM::registerState(const std::string& name, StateFun::Enter enter, StateFun::Execute execute,
                              StateFun::Leave leave) {
    if (_states.count(name)) engine::Log::warn("警告] FSMObject.registerState state override!" + name);
    StateFun f;
    // A null argument leaves the empty function in place, so callbacks can be invoked without a
    // null check.
    if (enter) f.enter = std::move(enter);
    if (execute) f.execute = std::move(execute);
    if (leave) f.leave = std::move(leave);
    _states[name] = std::move(f);
}

// Removing the current state keeps its name; it then simply has no execute or leave.
void SimpleFSM::removeState(const std::string& name) { _states.erase(name); }

void SimpleFSM::setNextState(const std::string& name, std::any data) {
    // Holds only while leave runs, so leave cannot redirect the switch, whereas enter may request
    // another state.
    if (_isSwitchingState) {
        engine::Log::warn("FSM.setNextState[" + _nextStateName + " is busy.");
        return;
    }
    if (!_states.count(name)) {
        engine::Log::warn("FSM.setNextState[" + name + " is not exist.");
        return;
    }
    // A later request replaces a pending one together with its data. Naming the current state
    // cancels the pending switch and does not enter again.
    _nextStateName = name;
    _stateData = std::move(data);
    if (_bSwitchStateImm) checkNextState();
}

void SimpleFSM::checkNextState() {
    if (_nextStateName == _currentStateName) return;
    auto cur = _states.find(_currentStateName);
    StateFun::Leave leave = cur != _states.end() ? cur->second.leave : StateFun::EmptyFunc3;
    _isSwitchingState = true;
    leave();
    _isSwitchingState = false;
    // The leave callback may have disposed the machine, in which case nothing is entered.
    if (destroyed) return;
    _lastStateName = _currentStateName;
    _currentStateName = _nextStateName;
    // Taken out before enter runs, since enter may request a state and store new data.
    std::any data = std::move(_stateData);
    _stateData.reset();
    auto next = _states.find(_currentStateName);
    if (next != _states.end()) {
        StateFun::Enter enter = next->second.enter;  // the map may change inside enter
        enter(data);
    }
}

void SimpleFSM::updateState(float dt) {
    if (destroyed) return;
    checkNextState();
    // If enter asked for a further state, this update ends without an execute and the next one
    // makes that switch.
    if (destroyed || _currentStateName != _nextStateName) return;
    auto cur = _states.find(_currentStateName);
    if (cur == _states.end()) return;
    StateFun::Execute execute = cur->second.execute;
    execute(dt);
}

void SimpleFSM::dispose() {
    // The current state's leave is not called; later requests find no state and are refused with a
    // warning.
    destroyed = true;
    _states.clear();
}
