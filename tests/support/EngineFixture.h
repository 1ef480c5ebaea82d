// An initialised engine with its context selected on the test's thread.
#pragma once

#include "engine/TessaroEngine.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

namespace tessaro::test {

// The GL error left pending on the current context, 0 when none (clears it).
unsigned PendingGlError();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CTessaroEngine engine;
};

}  // namespace tessaro::test
