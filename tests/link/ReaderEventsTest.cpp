// The reader runs when the socket has bytes and when one of its clock rules
// is due, never in between; time moves only by the test's clock.
#include "LinkTestSupport.h"

#include <algorithm>

#include "platform/TickClock.h"
#include "support/ManualTickClock.h"
#include "support/EventLoopWait.h"

namespace {

// Drives the link's own reader through socket reads, clock rules, suspension and termination. A
// test sets up its ManualTickClock before StartReader, so the reader's stamps begin at a known
// tick, and calls ConnectNow where it needs a connection. From there clock.Advance runs the rules
// that fall due, socket.Feed sets off the ready-read, and PumpEvents runs steps queued on the
// event loop. What happened is read back from host.paints, host.posted, the ring's write position
// and the frames decoded from socket.Sent.
class ReaderEventsTest : public LinkTest {
protected:
    // The reader the main window starts, on the test's clock, resumed and
    // past its first step.
    void StartReader()
    {
        link.CreateReader();
        link.Reader()->Resume();
        // Resume only queues the first step; without this pump it would still be waiting when a
        // test starts to move the clock.
        PumpEvents();
    }
    long KeepAlivesSent()
    {
        // Decodes all that is in socket.Sent, so the count is a running total: 1 after the first
        // period, 2 after the second.
        const auto frames = SentFrames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const DecodedFrame& f) { return f.command == REQ_KEEP_ALIVE; });
    }
};

TEST_F(ReaderEventsTest, SilentLinkSendsItsKeepAliveOnceMoreThanTenSecondsHavePassed)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    const int left = link.KeepAlivesLeft();
    // The rule asks for strictly more than the period: at 1000 + KEEP_ALIVE_PERIOD_MS nothing goes
    // out, one tick later the first frame does.
    clock.Advance(KEEP_ALIVE_PERIOD_MS);
    EXPECT_EQ(KeepAlivesSent(), 0);
    clock.Advance(1);
    EXPECT_EQ(KeepAlivesSent(), 1);
    EXPECT_EQ(link.KeepAlivesLeft(), left - 1);
    EXPECT_EQ(link.Reader()->LastKeepAlive, 1000 + KEEP_ALIVE_PERIOD_MS + 1);
    // The next period counts from that keep-alive.
    clock.Advance(KEEP_ALIVE_PERIOD_MS);
    EXPECT_EQ(KeepAlivesSent(), 1);
    clock.Advance(1);
    EXPECT_EQ(KeepAlivesSent(), 2);
}

TEST_F(ReaderEventsTest, KeepAliveIsCountedAlsoWithoutAConnection)
{
    ManualTickClock clock(1000);
    StartReader();
    const int left = link.KeepAlivesLeft();
    clock.Advance(KEEP_ALIVE_PERIOD_MS + 1);
    // The rule takes one off the count although no bytes can leave, so the decrement must not
    // depend on a send that worked.
    EXPECT_EQ(link.KeepAlivesLeft(), left - 1);
    EXPECT_TRUE(socket.Sent.empty());
}

TEST_F(ReaderEventsTest, IdleProgressRepaintsEvery300MsOfTheClock)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    host.paints.clear();
    // Unlike the keep-alive, this rule is due at exactly its period: 299 ms paint nothing, the
    // 300th paints.
    clock.Advance(PROGRESS_REPAINT_MS - 1);
    EXPECT_TRUE(host.paints.empty());
    clock.Advance(1);
    EXPECT_EQ(host.paints.size(), 1u);
    // One jump over three periods still gives three paints, 1 + 3 = 4.
    clock.Advance(3 * PROGRESS_REPAINT_MS);
    EXPECT_EQ(host.paints.size(), 4u);
}

TEST_F(ReaderEventsTest, BytesThatArriveAreInTheRingAndPostedWithoutAStep)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    socket.Feed(ScrambleForClient(PlainReply(0, B("使用中;"))));
    // No event ran and the clock stood still: the ready-read alone read them.
    EXPECT_EQ(link.Ring().RingWrite(), 4 + int(std::string("使用中;").size()));
    ASSERT_EQ(host.posted, std::vector<UINT>{UM_DATA_ARRIVED});
    EXPECT_EQ(link.Reader()->LastActivity, clock.Now());
    link.ParseReceived();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].payload, "使用中;");
}

TEST_F(ReaderEventsTest, ProgressBarRepaintsDuringALongReplyAndClearsAfterIt)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    const Bytes frame = PlainReply(0, Bytes(5000, 'p'));
    // The 4 header bytes and 1500 of the 5000 payload bytes, so the parser stops inside the
    // payload.
    socket.Feed(ScrambleForClient(Bytes(frame.begin(), frame.begin() + 4 + 1500)));
    link.ParseReceived();
    PumpEvents(); // the parser's resume of the reader
    // Drops the paints the parser made while it counted bytes, so the one expected below comes
    // from the clock rule.
    host.paints.clear();
    // The rest is late: the reader's own repaint shows how far the reply is.
    clock.Advance(PROGRESS_REPAINT_MS);
    ASSERT_EQ(host.paints.size(), 1u);
    EXPECT_FALSE(host.paints[0].Cleared());
    EXPECT_EQ(host.paints[0].received, 1500);
    EXPECT_EQ(host.paints[0].expected, 5000);
    socket.Feed(ScrambleForClient(Bytes(frame.begin() + 4 + 1500, frame.end())));
    link.ParseReceived();
    PumpEvents();
    host.paints.clear();
    clock.Advance(PROGRESS_REPAINT_MS - 1);
    EXPECT_TRUE(host.paints.empty()) << "the read counts as activity";
    clock.Advance(1);
    ASSERT_EQ(host.paints.size(), 1u);
    EXPECT_TRUE(host.paints[0].Cleared());
}

TEST_F(ReaderEventsTest, RulesFallDueAtTheWrapOfTheTickCount)
{
    // Sixteen ticks before the 32-bit count wraps: adding 15 gives 0xFFFFFFFF, one more gives 0.
    ManualTickClock clock(0xFFFFFFF0u);
    StartReader();
    ConnectNow();
    host.paints.clear();
    clock.Advance(15); // 0xFFFFFFFF
    EXPECT_TRUE(host.paints.empty());
    EXPECT_EQ(KeepAlivesSent(), 0);
    clock.Advance(1); // 0: below both stamps
    // Only 16 ms have passed, far less than either period, yet both rules run: a count below its
    // stamp is taken as due, and both stamps restart from 0.
    EXPECT_EQ(host.paints.size(), 1u);
    EXPECT_EQ(KeepAlivesSent(), 1);
    EXPECT_EQ(link.Reader()->LastActivity, 0u);
    EXPECT_EQ(link.Reader()->LastKeepAlive, 0u);
}

// A host whose permission handler sees more bytes come in while it runs.
class FeedingHost : public RecordingHost {
public:
    // Notes the reader's state before it feeds more bytes, so the note shows what the parser had
    // set. Since more is emptied after the feed, a later reply feeds nothing.
    void OnPermissionReply(char* payload, int length) override
    {
        RecordingHost::OnPermissionReply(payload, length);
        readerSuspended.push_back(link->Reader()->Suspended());
        if (!more.empty()) {
            socket->Feed(ScrambleForClient(more));
            more.clear();
        }
    }
    ServerLink* link = nullptr;
    FakeClientSocket* socket = nullptr;
    Bytes more;
    std::vector<bool> readerSuspended;
};

TEST(ReaderAroundTheParser, ParserSuspendsTheReaderAndItsResumeReadsWhatCameMeanwhile)
{
    ManualTickClock clock(1000);
    FeedingHost host;
    FakeClientSocket socket;
    ServerLink link{host, socket};
    // Host and link refer to each other, so these pointers can be set only after both exist, and
    // must be set before a reply reaches the handler.
    host.link = &link;
    host.socket = &socket;
    link.CreateReader();
    link.Reader()->Resume();
    PumpEvents();
    socket.Open();
    socket.Connect();
    host.posted.clear();
    host.more = PlainReply(0, B("second"));
    socket.Feed(ScrambleForClient(PlainReply(0, B("first"))));
    // The ready-read has already stored the first reply, so this is the position before the
    // handler feeds the second.
    const int written = link.Ring().RingWrite();
    link.ParseReceived();
    ASSERT_EQ(host.readerSuspended, std::vector<bool>{true});
    EXPECT_EQ(link.Ring().RingWrite(), written) << "a suspended reader reads nothing";
    EXPECT_FALSE(link.Reader()->Suspended());
    PumpEvents();
    EXPECT_EQ(link.Ring().RingWrite(), written + 4 + 6);
    link.ParseReceived();
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].payload, "second");
    EXPECT_EQ(host.readerSuspended, (std::vector<bool>{true, true}));
}

TEST_F(ReaderEventsTest, SuspendedReaderRunsNoRuleAndCatchesUpOnResume)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    link.Reader()->Suspend();
    host.paints.clear();
    clock.Advance(KEEP_ALIVE_PERIOD_MS + 1);
    EXPECT_TRUE(host.paints.empty());
    EXPECT_EQ(KeepAlivesSent(), 0);
    link.Reader()->Resume();
    EXPECT_EQ(KeepAlivesSent(), 0) << "the step runs from the event loop";
    PumpEvents();
    // About 33 repaint periods went by during the suspension, but the rule runs once: missed
    // periods are not made up.
    EXPECT_EQ(host.paints.size(), 1u);
    EXPECT_EQ(KeepAlivesSent(), 1);
}

TEST_F(ReaderEventsTest, TerminatedReaderNeverRunsAgain)
{
    ManualTickClock clock(1000);
    StartReader();
    ConnectNow();
    link.Reader()->Terminate();
    host.paints.clear();
    socket.Feed(ScrambleForClient(PlainReply(0, B("x"))));
    clock.Advance(KEEP_ALIVE_PERIOD_MS + 1);
    // Resume must not revive a terminated reader, so the pump below finds no step to run.
    link.Reader()->Resume();
    PumpEvents();
    EXPECT_TRUE(host.paints.empty());
    EXPECT_EQ(link.Ring().RingWrite(), 0);
    EXPECT_TRUE(socket.Sent.empty());
}

} // namespace
