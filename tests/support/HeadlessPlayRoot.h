#pragma once
// A private resource folder with a headless play session over it, for tests that play whole levels;
// the log speaks again afterwards even when a play left it quiet.
#include "Classes/autoplay/HeadlessSession.h"
#include "engine/base/Log.h"
#include "support/TempResourceRoot.h"

#include <memory>

class HeadlessPlayRoot : public TempResourceRoot {
protected:
    void SetUp() override
    {
        TempResourceRoot::SetUp();
        session = std::make_unique<headless::HeadlessSession>();
    }
    void TearDown() override
    {
        session.reset();
        engine::setLogQuiet(false);
        TempResourceRoot::TearDown();
    }

    std::unique_ptr<headless::HeadlessSession> session;
};
