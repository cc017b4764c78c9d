// A hide request and the splash window's creation meet in the splash state: whenever the hide comes, the splash thread
// learns whether its window may show, and the hide learns whether there is (or will be) something to hide.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <ostream>
#include <thread>

#include "splash/SplashState.h"

namespace {

// When the hide request arrives, counted in the splash thread's steps (claim the window, then publish it). A native
// splash thread that was started but has not claimed yet has changed nothing in the state: a hide then is a hide
// before any start.
enum class HideAt { Never, BeforeClaim, BetweenClaimAndPublish, AfterPublish };

struct HideMoment {
    const char* name;
    bool librarySplashStarted;  // the splash library's window was started on the main thread first
    HideAt hideAt;
    bool claimGranted;    // the splash thread may create its window
    bool windowShows;     // publishing the created window lets it show
    bool hideAnswers;     // the hide request found a splash to hide
    bool hideGetsWindow;  // ... and was handed the window (null while it is being created)
    bool hideRecorded;    // splashHideRequested() afterwards
};

const HideMoment kMoments[] = {
    // Nothing started: the hide has nothing to do, and no splash may come up after it.
    {"BeforeAnyStart", false, HideAt::BeforeClaim, false, false, false, false, false},
    // The library's splash has its own window: the hide is recorded, and no second splash is created.
    {"AfterLibrarySplashStarted", true, HideAt::BeforeClaim, false, false, true, false, true},
    // The window is being created: the hide is recorded with no window yet, and publishing tells the thread to keep
    // the window hidden.
    {"BetweenClaimAndPublish", false, HideAt::BetweenClaimAndPublish, true, false, true, false, true},
    // The window is up: the hide gets its handle.
    {"AfterPublish", false, HideAt::AfterPublish, true, true, true, true, true},
    {"NeverRequested", false, HideAt::Never, true, true, false, false, false},
};

void PrintTo(const HideMoment& row, std::ostream* out) { *out << row.name; }

enum class Threads { One, Two };

void PrintTo(Threads threads, std::ostream* out) { *out << (threads == Threads::One ? "one thread" : "two threads"); }

// What the splash thread was told by the state.
struct SplashThreadSeen {
    bool claimGranted = false;
    bool windowShows = false;
};

struct HideSeen {
    bool made = false;
    bool answer = false;
    void* window = nullptr;
};

int gWindowObject;
void* const kWindow = &gWindowObject;

// The splash thread's steps; `atHideMoment` runs where the row's hide arrives.
SplashThreadSeen runSplashSteps(HideAt hideAt, const std::function<void()>& atHideMoment) {
    SplashThreadSeen seen;
    if (hideAt == HideAt::BeforeClaim) atHideMoment();
    seen.claimGranted = claimSplashWindow();
    if (!seen.claimGranted) return seen;
    if (hideAt == HideAt::BetweenClaimAndPublish) atHideMoment();
    seen.windowShows = publishSplashWindow(kWindow);
    if (hideAt == HideAt::AfterPublish) atHideMoment();
    return seen;
}

HideSeen requestHide() {
    HideSeen hide;
    hide.made = true;
    hide.window = &hide;  // anything but the answer: the request must write it
    hide.answer = requestSplashHide(hide.window);
    return hide;
}

// Both sides in one thread, the hide made at its moment.
SplashThreadSeen runInOneThread(HideAt hideAt, HideSeen& hide) {
    return runSplashSteps(hideAt, [&hide] { hide = requestHide(); });
}

// The splash steps on their own thread, which waits at the row's moment until the main thread's hide is done.
SplashThreadSeen runInTwoThreads(HideAt hideAt, HideSeen& hide) {
    std::promise<void> reached;
    std::promise<void> hidden;
    std::shared_future<void> hiddenSeen = hidden.get_future().share();
    SplashThreadSeen seen;
    std::thread splash([&] {
        seen = runSplashSteps(hideAt, [&] {
            reached.set_value();
            hiddenSeen.wait();
        });
    });
    if (hideAt != HideAt::Never) {
        reached.get_future().wait();
        hide = requestHide();
        hidden.set_value();
    }
    splash.join();
    return seen;
}

class SplashHideRace : public ::testing::TestWithParam<std::tuple<HideMoment, Threads>> {};

TEST_P(SplashHideRace, HideIsNeverLostWheneverItComes) {
    const auto& [row, threads] = GetParam();
    if (row.librarySplashStarted) markSplashStarted();
    HideSeen hide;
    SplashThreadSeen seen =
        threads == Threads::One ? runInOneThread(row.hideAt, hide) : runInTwoThreads(row.hideAt, hide);

    EXPECT_EQ(seen.claimGranted, row.claimGranted);
    EXPECT_EQ(seen.windowShows, row.windowShows);
    EXPECT_EQ(hide.made, row.hideAt != HideAt::Never);
    EXPECT_EQ(hide.answer, row.hideAnswers);
    if (hide.made) {
        EXPECT_EQ(hide.window, row.hideGetsWindow ? kWindow : nullptr);
    }
    EXPECT_EQ(splashHideRequested(), row.hideRecorded);
    // Whatever came first, a splash counts as started now, so none can come up later.
    EXPECT_TRUE(splashStarted());
    EXPECT_FALSE(claimSplashWindow());
    // A later hide is handed the window whenever one was created, shown or kept hidden.
    EXPECT_EQ(requestHide().window, row.claimGranted ? kWindow : nullptr);
}

std::string momentName(const ::testing::TestParamInfo<std::tuple<HideMoment, Threads>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Threads::One ? "" : "_TwoThreads");
}

INSTANTIATE_TEST_SUITE_P(Moments, SplashHideRace,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::Values(Threads::One, Threads::Two)),
                         momentName);

}  // namespace
