// An initialised engine with its context selected on the test's thread.
#pragma once

#include "engine/TessaroEngine.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::test {

// The GL error left pending on the current context, 0 when none (clears it).
unsigned PendingGlError();

// The engine's error message, as GetErrMsg copies it (which must succeed).
std::string ErrorText(CTessaroEngine& engine);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CTessaroEngine engine;
};

}  // namespace tessaro::test
