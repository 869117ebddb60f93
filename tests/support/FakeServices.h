#pragma once
// The SDK bridge over a fresh scripted backend, an empty in-memory save record, default remote values
// and fresh service managers: where the service and screen tests start from.
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrSdk.h"

struct FakeServices {
    // Installs the backend behind the bridge and resets the record and managers; returns the backend.
    static FakeSdkBackend* start() {
        SdkBridge::reset();
        FakeSdkBackend* fake = FakeSdkBackend::install();
        SdkBridge::init();
        FileRecord::reset();
        FileRecord::init(nullptr);
        db::rixa_db::resetDefaults();
        mgrSdk::reset();
        GameStatistics::reset();
        ServiceHooks::reset();
        return fake;
    }
    // Resets them again and removes the backend.
    static void stop() {
        ServiceHooks::reset();
        GameStatistics::reset();
        mgrSdk::reset();
        db::rixa_db::resetDefaults();
        FileRecord::reset();
        SdkBridge::reset();
        KVSdkMiddleware::reset();
    }
};
