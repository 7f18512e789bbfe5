#include <windows.h>

#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "sandbox/host/installation.h"

namespace {

// Every test finds COM started and the sandbox installed.
class SandboxEnvironment : public testing::Environment {
    void SetUp() override {
        com::Check(OleInitialize(nullptr));
        sandbox::Install();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new SandboxEnvironment);
    return RUN_ALL_TESTS();
}
