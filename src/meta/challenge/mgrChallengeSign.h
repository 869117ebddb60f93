#pragma once
// The seven-day sign-in: the days signed so far and when the last one was, at most one day per local
// calendar day, never reset by a missed day. Saved under "mgrChallengeSign"; class-wide state, the
// component loads the record.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

struct RecoreSignInfo {
    int count = 0;
    int64_t lastTime = 0;
};

struct ChallengeSignSaveInfo {
    std::map<std::string, RecoreSignInfo> sign_data;
};

class mgrChallengeSign : public engine::Component, public IEventListener {
  public:
    static constexpr const char* RECORD_KEY = "mgrChallengeSign";
    static constexpr const char* SEVEN_DAYS = "7_signin";

    using SaveInfo = ChallengeSignSaveInfo;
    static inline SaveInfo currSaveInfo;

    // Empties the record and loads it.
    mgrChallengeSign();
    bool isListenerValid() override { return true; }

    static void loadRecord();
    static void saveRecord();
    static std::string toText();
    static std::map<std::string, RecoreSignInfo>& getSignData() { return currSaveInfo.sign_data; }
    // count 0 does nothing; else the day count and now, stored, and "MSG_SIGN_STATE_CHANGE_CHALLENGE".
    static void set7Signin(int count);
    static RecoreSignInfo get7Signin();
    static bool isEnableSign();
    static bool isCanSign();
    // 2 signed, 1 claimable today, 0 locked.
    static int getSignState(int signId);
    static bool isCanShowRedPoint();

    static void resetForTests();
};
