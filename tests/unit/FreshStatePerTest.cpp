// Every test starts from a fresh run state, as every start of the launcher does, and
// ends with the system's own operations in the platform seam's table.
#include <gtest/gtest.h>

#include <memory>

#include "FreshRunState.h"
#include "platform/PlatformCalls.h"

namespace {

class FreshStatePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        fresh_ = std::make_unique<testing_support::FreshRunState>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        fresh_.reset();
        platform::restoreSystemCalls();
    }

    std::unique_ptr<testing_support::FreshRunState> fresh_;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
    return true;
}();

}  // namespace
