// Without tmux there is no terminal to drive: every scenario is skipped, and
// the run says why (CTest reports it as skipped on this text).
#include <gtest/gtest.h>

#include "e2e/tmux.h"

namespace {

class NeedsTmux : public ::testing::Environment {
public:
    void SetUp() override {
        if (!e2e::tmux_found()) GTEST_SKIP() << "tmux not found on PATH: the tmux scenarios are skipped";
    }
};

const ::testing::Environment* const needs_tmux = ::testing::AddGlobalTestEnvironment(new NeedsTmux);

}  // namespace
