// The set-up every end-to-end suite begins with: a fresh workspace for one platform, and the test skipped, saying
// why, where that platform's template was not built. A suite's own SetUp calls its base's first and returns when
// IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Harness.h"

namespace e2e {

template <typename Base>
class WorkspaceFixtureOf : public Base {
protected:
    // The workspace, and `launcher` named "app" for the platform.
    void makeWorkspace(Platform platform) {
        ws = std::make_unique<Workspace>(platform);
        if (ws->templatePath().empty()) GTEST_SKIP() << "no " << platformName(platform) << " template built";
        launcher = ws->launcherName("app");
    }

    std::unique_ptr<Workspace> ws;
    std::string launcher;
};

// A suite of Linux starts.
class LinuxWorkspaceFixture : public WorkspaceFixtureOf<::testing::Test> {
protected:
    void SetUp() override { makeWorkspace(Platform::Linux); }
};

// A suite run once per platform (instantiated as Linux/ and Windows/).
class PlatformWorkspaceFixture : public WorkspaceFixtureOf<::testing::TestWithParam<Platform>> {
protected:
    void SetUp() override { makeWorkspace(GetParam()); }
};

}  // namespace e2e
