#include "relay/PlayScheduler.h"

#include <gtest/gtest.h>

#include "relay/IrcMessage.h"

using namespace vellaro;
using namespace std::chrono_literals;

namespace {

struct Sent {
    Micros at;
    PlayEvent event;
};

// Runs the scheduler on a clock that jumps to each wake-up time.
std::vector<Sent> run(PlayScheduler& scheduler, Micros start = 0ms) {
    std::vector<Sent> sent;
    Micros now = start;
    for (int guard = 0; guard < 10000; ++guard) {
        auto due = scheduler.poll(now);
        for (auto& event : due.events)
            sent.push_back({now, std::move(event)});
        if (!due.wakeAt)
            return sent;
        EXPECT_GT(*due.wakeAt, now);
        now = *due.wakeAt;
    }
    ADD_FAILURE() << "the scheduler never finished";
    return sent;
}

std::vector<Micros> textTimes(const std::vector<Sent>& sent) {
    std::vector<Micros> times;
    for (const Sent& s : sent)
        if (s.event.kind == PlayEvent::Kind::Text)
            times.push_back(s.at);
    return times;
}

Play play(std::vector<std::string> lines, Millis delay, std::string path = "/p") {
    return Play{std::move(path), std::move(lines), delay};
}

TEST(PlayScheduler, DelayIsTheGapBetweenLinesAndAnEmptyLineAPause) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({"a", "b", "", "c"}, 300ms)));
    const auto sent = run(scheduler);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].event, (PlayEvent{PlayEvent::Kind::Text, "a", "/p", 1, 4, false}));
    EXPECT_EQ(sent[1].event, (PlayEvent{PlayEvent::Kind::Text, "b", "/p", 2, 4, false}));
    EXPECT_EQ(sent[2].event, (PlayEvent{PlayEvent::Kind::Pause, "", "/p", 3, 4, false}));
    EXPECT_EQ(sent[3].event, (PlayEvent{PlayEvent::Kind::Text, "c", "/p", 4, 4, false}));
    EXPECT_EQ(sent[4].event.kind, PlayEvent::Kind::Finished);
    EXPECT_EQ(textTimes(sent), (std::vector<Micros>{0ms, 300ms, 900ms}));
}

TEST(PlayScheduler, PlaysQueueInOrder) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({"1a", "1b"}, 100ms, "/one")));
    ASSERT_TRUE(scheduler.add(play({"2a"}, 500ms, "/two")));
    ASSERT_TRUE(scheduler.add(play({}, 0ms, "/empty")));
    const auto sent = run(scheduler);
    std::vector<std::string> order;
    for (const Sent& s : sent)
        order.push_back(s.event.kind == PlayEvent::Kind::Finished ? "end " + s.event.path
                                                                  : s.event.text);
    EXPECT_EQ(order,
              (std::vector<std::string>{"1a", "1b", "end /one", "2a", "end /two", "end /empty"}));
    // The next play's first line waits for that play's delay too.
    EXPECT_EQ(textTimes(sent), (std::vector<Micros>{0ms, 100ms, 600ms}));
    EXPECT_TRUE(scheduler.idle());
}

TEST(PlayScheduler, ASplitLineGoesAtOnce) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 20, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({std::string(50, 'x'), "y"}, 1000ms)));
    const auto sent = run(scheduler);
    ASSERT_EQ(textTimes(sent), (std::vector<Micros>{0ms, 0ms, 0ms, 1000ms}));
    EXPECT_FALSE(sent[0].event.continued);
    EXPECT_TRUE(sent[1].event.continued);
    EXPECT_TRUE(sent[2].event.continued);
    EXPECT_EQ(sent[2].event.text, std::string(10, 'x'));
}

TEST(PlayScheduler, FloodLimitsPaceAZeroDelay) {
    PlayScheduler scheduler(FloodLimits{});
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play(std::vector<std::string>(9, "short"), 0ms)));
    // A burst of five lines, then one a second.
    EXPECT_EQ(textTimes(run(scheduler, 10000ms)),
              (std::vector<Micros>{10000ms, 10000ms, 10000ms, 10000ms, 10000ms, 11000ms, 12000ms,
                                   13000ms, 14000ms}));
}

TEST(PlayScheduler, FloodLimitsCountBytes) {
    PlayScheduler scheduler(FloodLimits{});
    scheduler.setTarget("#art", 490, ColourForm::Theme);
    // Each line is 500 bytes on the wire: four fill the 2048-byte burst.
    const std::string text(500 - PrivmsgLine("#art", "").size(), 'x');
    ASSERT_TRUE(scheduler.add(play(std::vector<std::string>(6, text), 0ms)));
    const auto times = textTimes(run(scheduler, 10000ms));
    ASSERT_EQ(times.size(), 6u);
    EXPECT_EQ(times[3], 10000ms);
    // The fifth waits until 452 bytes have drained at 512 a second.
    EXPECT_NEAR(double(times[4].count()), 10000000 + 452 * 1e6 / 512, 5);
    EXPECT_NEAR(double(times[5].count()), 10000000 + 952 * 1e6 / 512, 5);
}

TEST(PlayScheduler, OtherLinesCountAndNoLimitsMeansDelayAlone) {
    PlayScheduler paced(FloodLimits{});
    paced.setTarget("#art", 400, ColourForm::Theme);
    for (int i = 0; i < 5; ++i)
        paced.countOther(20, 5000ms); // registering
    ASSERT_TRUE(paced.add(play({"a", "b"}, 0ms)));
    EXPECT_EQ(textTimes(run(paced, 5000ms)), (std::vector<Micros>{6000ms, 7000ms}));

    PlayScheduler unpaced(std::nullopt);
    unpaced.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(unpaced.add(play(std::vector<std::string>(20, "a"), 0ms)));
    const auto times = textTimes(run(unpaced, 5000ms));
    EXPECT_EQ(times, std::vector<Micros>(20, 5000ms));
}

TEST(PlayScheduler, ClearDropsThePlayUnderWay) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({"a", "b", "c"}, 1000ms)));
    ASSERT_TRUE(scheduler.add(play({"d"}, 1000ms)));
    EXPECT_EQ(scheduler.poll(0ms).events.size(), 1u);
    EXPECT_EQ(scheduler.clear(), 2u);
    EXPECT_TRUE(scheduler.idle());
    const auto due = scheduler.poll(5000ms);
    EXPECT_TRUE(due.events.empty());
    EXPECT_FALSE(due.wakeAt.has_value());
    // A new play starts from its first line.
    ASSERT_TRUE(scheduler.add(play({"e"}, 1000ms)));
    EXPECT_EQ(scheduler.poll(5000ms).events.at(0).text, "e");
}

// The relay also polls at once whenever a play arrives: polls in the middle of
// a wait, and a play added then, leave the next line at the last one + DELAY.
TEST(PlayScheduler, AnEarlyPollKeepsTheWakeUp) {
    for (const auto limits : {std::optional<FloodLimits>(), std::optional(FloodLimits{})}) {
        SCOPED_TRACE(limits ? "flood limits" : "no limits");
        PlayScheduler scheduler(limits);
        scheduler.setTarget("#art", 400, ColourForm::Theme);
        ASSERT_TRUE(scheduler.add(play({"a", "b", "c"}, 1000ms, "/one")));
        EXPECT_EQ(scheduler.poll(10000ms).wakeAt, 11000ms);
        EXPECT_EQ(scheduler.poll(10300ms).wakeAt, 11000ms);
        ASSERT_TRUE(scheduler.add(play({"d"}, 500ms, "/two")));
        const auto early = scheduler.poll(10400ms);
        EXPECT_TRUE(early.events.empty());
        EXPECT_EQ(early.wakeAt, 11000ms);
        EXPECT_TRUE(scheduler.poll(10999ms).events.empty());
        EXPECT_EQ(textTimes(run(scheduler, 11000ms)),
                  (std::vector<Micros>{11000ms, 12000ms, 12500ms}));
    }
}

// A line sent part-way through a millisecond: the next one waits the whole
// DELAY, counted in microseconds, not until the next millisecond.
TEST(PlayScheduler, ADelayIsNeverShortened) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({"a", "b", "c"}, 1ms)));
    EXPECT_EQ(scheduler.poll(10900us).wakeAt, 11900us);
    EXPECT_TRUE(scheduler.poll(11000us).events.empty());
    EXPECT_EQ(scheduler.poll(11899us).wakeAt, 11900us);
    EXPECT_EQ(textTimes(run(scheduler, 11900us)), (std::vector<Micros>{11900us, 12900us}));
}

// At most so many messages in any window: the parts of split lines count,
// and the flood limits still hold on top.
TEST(PlayScheduler, APaceLimitKeepsEveryWindow) {
    PlayScheduler scheduler(std::nullopt, PaceLimit{3, 2000ms});
    scheduler.setTarget("#art", 20, ColourForm::Theme);
    ASSERT_TRUE(scheduler.add(play({"a", "b", std::string(30, 'x'), "c", "d"}, 100ms)));
    EXPECT_EQ(textTimes(run(scheduler)),
              (std::vector<Micros>{0ms, 100ms, 200ms, 2000ms, 2100ms, 2200ms}));

    PlayScheduler both(FloodLimits{}, PaceLimit{10, 1000ms});
    both.setTarget("#art", 400, ColourForm::Theme);
    ASSERT_TRUE(both.add(play(std::vector<std::string>(7, "a"), 0ms)));
    EXPECT_EQ(textTimes(run(both, 10000ms)),
              (std::vector<Micros>{10000ms, 10000ms, 10000ms, 10000ms, 10000ms, 11000ms, 12000ms}));
}

TEST(PlayScheduler, AbandoningThePlayUnderWayKeepsTheQueue) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 20, ColourForm::Theme);
    EXPECT_FALSE(scheduler.abandonCurrent());
    ASSERT_TRUE(scheduler.add(play({std::string(30, 'x'), "b", "c"}, 1000ms, "/one")));
    ASSERT_TRUE(scheduler.add(play({"d"}, 500ms, "/two")));
    // The split line is out.
    const auto first = scheduler.poll(0ms);
    ASSERT_EQ(first.events.size(), 2u);
    ASSERT_EQ(scheduler.current()->linesDone, 1u);
    EXPECT_EQ(scheduler.waiting(), 1u);
    const auto dropped = scheduler.abandonCurrent();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->path, "/one");
    EXPECT_EQ(dropped->linesDone, 1u);
    EXPECT_EQ(dropped->lines, 3u);
    // The next play starts from its own first line, its delay after the last.
    const auto sent = run(scheduler, 100ms);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].event, (PlayEvent{PlayEvent::Kind::Text, "d", "/two", 1, 1, false}));
    EXPECT_EQ(sent[0].at, 500ms);
    EXPECT_TRUE(scheduler.idle());
}

TEST(PlayScheduler, QueueIsBoundedByCountAndBytes) {
    PlayScheduler scheduler(std::nullopt);
    scheduler.setTarget("#art", 400, ColourForm::Theme);
    for (std::size_t i = 0; i < MaxQueuedPlays; ++i)
        ASSERT_TRUE(scheduler.add(play({"a"}, 1000ms))) << i;
    EXPECT_FALSE(scheduler.add(play({"a"}, 1000ms)));
    // The first one played makes room for one more.
    scheduler.poll(0ms);
    EXPECT_TRUE(scheduler.add(play({"a"}, 1000ms)));
    EXPECT_FALSE(scheduler.add(play({"a"}, 1000ms)));
    EXPECT_EQ(scheduler.clear(), MaxQueuedPlays);

    // What a play holds counts, its lines' own keeping too; a play alone is
    // never refused.
    const std::string half(MaxQueuedBytes / 2, 'x');
    EXPECT_TRUE(scheduler.add(play({half}, 1000ms)));
    EXPECT_FALSE(scheduler.add(play({half}, 1000ms)));
    EXPECT_TRUE(scheduler.add(play({"small"}, 1000ms)));
    scheduler.clear();
    const std::vector<std::string> manyEmpty(MaxQueuedBytes / 2 / sizeof(std::string), "");
    EXPECT_TRUE(scheduler.add(play(manyEmpty, 1000ms)));
    EXPECT_FALSE(scheduler.add(play(manyEmpty, 1000ms)));
    scheduler.clear();
    EXPECT_TRUE(scheduler.add(play({std::string(2 * MaxQueuedBytes, 'x')}, 1000ms)));
    scheduler.clear();

    // A play played to its end gives its bytes back: with another still
    // waiting, one as large as the finished one has room again.
    const std::string most(MaxQueuedBytes * 3 / 5, 'x');
    ASSERT_TRUE(scheduler.add(play({most}, 0ms, "/large")));
    ASSERT_TRUE(scheduler.add(play({"a", "b"}, 1000ms, "/waiting")));
    const auto due = scheduler.poll(0ms);
    ASSERT_FALSE(due.events.empty());
    EXPECT_EQ(due.events.back(), (PlayEvent{PlayEvent::Kind::Finished, "", "/large", 1, 1, false}));
    EXPECT_EQ(due.wakeAt, 1000ms) << "the next play is not waiting";
    EXPECT_TRUE(scheduler.add(play({most}, 0ms, "/as large")));
    EXPECT_FALSE(scheduler.add(play({most}, 0ms, "/one more")));
}

} // namespace
