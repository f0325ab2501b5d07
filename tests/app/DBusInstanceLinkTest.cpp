/*
 * Tests the D-Bus link between copies of the program on a private session bus: claiming the
 * single-instance name, waking the first copy, and passing posted messages and copy-data blocks
 * from other bus clients to the receiver window. All but one test build a BusFixture; the
 * refused-name case makes its own policy bus and QCoreApplication. Other connections call
 * asynchronously. PumpUntil runs Qt's loop and the toolkit's posted tasks until the replies
 * settle, because the link answers on this thread. The results are then checked against the
 * messages the window recorded.
 */
#include "app/MessageNames.h"
#include "app/dbus/DBusInstanceLink.h"
#include "app/dbus/DBusNames.h"
#include "tests/app/BusTestSupport.h"
#include "ui/WindowRegistry.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <gtest/gtest.h>
#include <thread>

namespace {

using apptest::BusFixture;

// Looks up the id the toolkit gives a message name, to compare with the ids the window recorded.
ui::MessageId Registered(std::string_view name) { return ui::RegisterWindowMessage(name); }

// True if any recorded message matches the id and both parameters exactly.
bool Received(const uitest::TestWindow& window, ui::MessageId id, ui::WParam wParam, ui::LParam lParam)
{
    for (const auto& message : window.messages)
        if (message.id == id && message.wParam == wParam && message.lParam == lParam)
            return true;
    return false;
}

QDBusMessage PostCall(const QString& name, qint64 wParam, qint64 lParam)
{
    QDBusMessage call = QDBusMessage::createMethodCall(DBusNames::kService, DBusNames::kPath,
                                                       DBusNames::kInterface, "PostMessage");
    // Streamed as string, int64 and int64, the arguments PostMessage takes here; badArguments
    // below sends the string alone.
    call << name << wParam << lParam;
    return call;
}

TEST(DBusInstanceLink, SecondCopyFindsTheFirstAndShowsIt)
{
    BusFixture fixture;
    DBusInstanceLink first(fixture.Connect("first"));
    ASSERT_TRUE(first.IsConnected());
    ASSERT_EQ(first.ClaimInstance(), InstanceLink::Claim::First);
    first.SetReceiver(fixture.window.GetHandle());

    // The second copy blocks in its call; the first answers on this thread.
    InstanceLink::Claim second = InstanceLink::Claim::First;
    bool done = false;
    // The second copy's ClaimInstance blocks until the first answers, and the first answers only
    // while this thread pumps, so the claim runs on its own thread; done and second are read only
    // after join.
    std::thread other([&] {
        DBusInstanceLink link(fixture.Connect("second"));
        second = link.ClaimInstance();
        done = true;
    });
    const ui::MessageId activate = Registered(MessageNames::kActivateInstance);
    // The first copy turns the second's claim into the activate message, with wParam 0 and lParam
    // 1, on the receiver window.
    EXPECT_TRUE(fixture.PumpUntil([&] { return Received(fixture.window, activate, 0, 1); }));
    other.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(second, InstanceLink::Claim::Second);
}

TEST(DBusInstanceLink, ABusThatRefusesTheNameSettlesNothing)
{
    // The policy covers the service name, and no connection here can own it, so each claim must
    // come back Unavailable rather than First or Second.
    PrivateBus bus(PrivateBus::Policy{DBusNames::kService});
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    // QDBusConnection needs a QCoreApplication, and no BusFixture supplies one in this test.
    QCoreApplication app(argc, argv);

    // Neither copy may own the name: both hear that the bus cannot tell,
    // and neither takes the other for a running copy.
    DBusInstanceLink first(QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "first"));
    ASSERT_TRUE(first.IsConnected());
    EXPECT_EQ(first.ClaimInstance(), InstanceLink::Claim::Unavailable);
    DBusInstanceLink second(QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "second"));
    EXPECT_EQ(second.ClaimInstance(), InstanceLink::Claim::Unavailable);
}

TEST(DBusInstanceLink, ANameOwnedByAnotherProcessIsARunningCopyEvenWhenItDoesNotAnswer)
{
    BusFixture fixture;
    // A copy that hangs: it owns the name but serves nothing.
    QDBusConnection hung = fixture.Connect("hung");
    ASSERT_TRUE(hung.registerService(DBusNames::kService));
    DBusInstanceLink link(fixture.Connect("second"));
    // The claim comes back Second even though the owner serves no object and never answers: owning
    // the name is enough.
    EXPECT_EQ(link.ClaimInstance(), InstanceLink::Claim::Second);

    // Once it is gone the name is free again.
    ASSERT_TRUE(hung.unregisterService(DBusNames::kService));
    DBusInstanceLink next(fixture.Connect("third"));
    EXPECT_EQ(next.ClaimInstance(), InstanceLink::Claim::First);
}

TEST(DBusInstanceLink, AcceptedMessagesReachTheWindowAndOthersAreRefused)
{
    BusFixture fixture;
    DBusInstanceLink link(fixture.Connect("program"));
    ASSERT_EQ(link.ClaimInstance(), InstanceLink::Claim::First);
    link.SetReceiver(fixture.window.GetHandle());
    QDBusConnection game = fixture.Connect("game");

    QDBusPendingCall accepted = game.asyncCall(PostCall("Game_Kill", 1, 7));
    // The lighting control message is accepted and reaches the window with its own wParam and
    // lParam.
    QDBusPendingCall control = game.asyncCall(PostCall(QString::fromUtf8(MessageNames::kLightControl.data()), 1, 0));
    // The lighting owner message is this program's own broadcast, never an order.
    QDBusPendingCall owner = game.asyncCall(PostCall(QString::fromUtf8(MessageNames::kLightOwner.data()), 1, 0));
    QDBusPendingCall unknown = game.asyncCall(PostCall("Format_Disk", 0, 0));
    // PostMessage with only the name and no wParam or lParam, so the arguments do not match and
    // the call fails.
    QDBusPendingCall badArguments = game.asyncCall(
        QDBusMessage::createMethodCall(DBusNames::kService, DBusNames::kPath, DBusNames::kInterface, "PostMessage")
        << QString("Game_Kill"));

    // Waits for every reply as well as the two window messages, so the isError checks below read
    // settled results.
    ASSERT_TRUE(fixture.PumpUntil([&] {
        return accepted.isFinished() && control.isFinished() && owner.isFinished() && unknown.isFinished() &&
               badArguments.isFinished() && fixture.window.messages.size() >= 2;
    }));
    EXPECT_FALSE(accepted.isError());
    EXPECT_FALSE(control.isError());
    EXPECT_TRUE(owner.isError());
    EXPECT_TRUE(unknown.isError());
    EXPECT_TRUE(badArguments.isError());
    EXPECT_TRUE(Received(fixture.window, Registered("Game_Kill"), 1, 7));
    EXPECT_TRUE(Received(fixture.window, Registered(MessageNames::kLightControl), 1, 0));
    // All calls have finished by now, so an exact count of two shows that no refused call reached
    // the window.
    EXPECT_EQ(fixture.window.messages.size(), 2u);
}

// The service tool as it would sit on the bus: it records the report it gets.
class FakeWorkTool : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        // Only CopyData carrying a uint64 and a byte array is recorded; anything else is declined
        // by returning false.
        if (message.member() != "CopyData" || message.signature() != "tay")
            return false;
        dwData = message.arguments()[0].toULongLong();
        block = message.arguments()[1].toByteArray();
        return true;
    }
    quint64 dwData = 0;
    QByteArray block;
};

TEST(DBusInstanceLink, ToolReportGoesToTheWorkToolWhenItListens)
{
    BusFixture fixture;
    DBusInstanceLink link(fixture.Connect("program"));
    ASSERT_EQ(link.ClaimInstance(), InstanceLink::Claim::First);
    const std::vector<uint8_t> block(1024, 0x5A);

    // No work tool owns its service yet, so the report goes nowhere and SendToolReport returns
    // false.
    EXPECT_FALSE(link.SendToolReport(5, block));

    QDBusConnection toolBus = fixture.Connect("worktool");
    FakeWorkTool tool;
    ASSERT_TRUE(toolBus.registerVirtualObject(DBusNames::kWorkToolPath, &tool));
    ASSERT_TRUE(toolBus.registerService(DBusNames::kWorkToolService));

    // A true result does not mean the tool has read the report; the block arrives only while the
    // loop is pumped.
    EXPECT_TRUE(link.SendToolReport(5, block));
    ASSERT_TRUE(fixture.PumpUntil([&] { return !tool.block.isEmpty(); }));
    EXPECT_EQ(tool.dwData, 5u);
    EXPECT_EQ(tool.block, QByteArray(1024, 0x5A));
}

TEST(DBusInstanceLink, ColourBlocksReachTheWindowZeroFilledAndOtherBlocksAreRefused)
{
    BusFixture fixture;
    DBusInstanceLink link(fixture.Connect("program"));
    ASSERT_EQ(link.ClaimInstance(), InstanceLink::Claim::First);
    link.SetReceiver(fixture.window.GetHandle());
    std::vector<std::pair<uint64_t, std::vector<int32_t>>> blocks;
    // Copies each CopyData record while the message is handled. lParam points to a
    // ui::CopyDataRecord whose cbData counts bytes, hence the division by 4: a 24-byte block gives
    // six values.
    fixture.window.onMessage = [&](ui::MessageId id, ui::WParam, ui::LParam lParam) -> ui::LResult {
        if (id == ui::Msg::CopyData) {
            const auto* record = reinterpret_cast<const ui::CopyDataRecord*>(lParam);
            const auto* values = static_cast<const int32_t*>(record->lpData);
            blocks.emplace_back(record->dwData, std::vector<int32_t>(values, values + record->cbData / 4));
        }
        return 1;
    };
    QDBusConnection other = fixture.Connect("other");
    // Packs the int32 values in native byte order, then appends extraBytes of 0x7F so that an
    // over-long block can be sent.
    const auto copyData = [&](quint64 dwData, const std::vector<int32_t>& values, int extraBytes = 0) {
        QByteArray block(reinterpret_cast<const char*>(values.data()), static_cast<qsizetype>(values.size() * 4));
        block.append(QByteArray(extraBytes, '\x7F'));
        return other.asyncCall(QDBusMessage::createMethodCall(DBusNames::kService, DBusNames::kPath,
                                                              DBusNames::kInterface, "CopyData")
                               << dwData << block);
    };
    // Two values of six: the rest reads 0. A longer block is cut to six.
    QDBusPendingCall shortBlock = copyData(2, {255, 0});
    // Six values plus nine extra bytes, 33 bytes in all; the window still sees exactly 1 to 6.
    QDBusPendingCall longBlock = copyData(2, {1, 2, 3, 4, 5, 6}, 9);
    // dwData 1 with 2000 bytes is refused and never reaches the window.
    QDBusPendingCall spectrum = copyData(1, std::vector<int32_t>(500, 7));
    // dwData 3 with an empty block is refused as well.
    QDBusPendingCall notice = copyData(3, {});
    ASSERT_TRUE(fixture.PumpUntil([&] {
        return shortBlock.isFinished() && longBlock.isFinished() && spectrum.isFinished() && notice.isFinished();
    }));
    EXPECT_FALSE(shortBlock.isError());
    EXPECT_FALSE(longBlock.isError());
    EXPECT_TRUE(spectrum.isError());
    EXPECT_TRUE(notice.isError());
    const std::vector<std::pair<uint64_t, std::vector<int32_t>>> expected = {{2, {255, 0, 0, 0, 0, 0}},
                                                                              {2, {1, 2, 3, 4, 5, 6}}};
    EXPECT_EQ(blocks, expected);
}

} // namespace
