// The global hot-key table, queue and dispatch; the tray hiding; and F11 through a real X server.

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/shell/tray_hider.h"
#include "dialog_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {

using platform::FakeHotKeyBackend;
using platform::GlobalHotKeys;
using platform::HotKeyMessage;
using platform::kModControl;
using platform::kVkF11;
using platform::PackHotKeyParam;

namespace {

// Runs each action at once, so that a test sees the order of dispatch.
platform::ActionRunner RunAtOnce() {
  return [](std::function<void()> action) { action(); };
}

// QProcess::execute waits for the tool to end and returns its exit code, or a negative number if
// it could not start or crashed, so true means that it ran and reported success. The key it sent
// may still be on its way to this process, which is why callers poll with QTRY_VERIFY.
bool Xdotool(const QStringList& arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

}  // namespace

class HotKeyTrayTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::DialogTestHome>(); }
  void cleanup() { home_.reset(); }

  // A failed grab makes RegisterGlobalHotKey return false, yet the entry stays in the table with
  // the next number: ids count from 1, so the refused key holds id 2 and still carries host window
  // 42.
  void entriesAreNumberedAndStayWhenTheGrabFails() {
    FakeHotKeyBackend backend;
    GlobalHotKeys keys(backend, RunAtOnce());
    QVERIFY(keys.SubclassHostWindow(42));
    QVERIFY(keys.RegisterGlobalHotKey(0, kVkF11, [] {}));
    backend.failRegister = true;
    QVERIFY(!keys.RegisterGlobalHotKey(kModControl, kVkF11, [] {}));
    QCOMPARE(keys.hotKeys().size(), std::size_t{2});
    QCOMPARE(keys.hotKeys()[0].id, 1);
    QCOMPARE(keys.hotKeys()[1].id, 2);
    QCOMPARE(keys.hotKeys()[1].window, std::uintptr_t{42});
    QCOMPARE(keys.hotKeys()[1].modifiers, kModControl);
    // Once a key is registered the host cannot be replaced.
    QVERIFY(!keys.SubclassHostWindow(43));
  }

  void pressesAreDispatchedInOrderOfArrival() {
    FakeHotKeyBackend backend;
    std::vector<std::function<void()>> queued;
    // This runner stores the actions instead of calling them, which separates handing an action
    // over from running it.
    GlobalHotKeys keys(backend, [&](std::function<void()> a) { queued.push_back(std::move(a)); });
    QVERIFY(keys.SubclassHostWindow(1));
    QString log;
    QVERIFY(keys.RegisterGlobalHotKey(0, kVkF11, [&] { log += QLatin1Char('a'); }));
    QVERIFY(keys.RegisterGlobalHotKey(kModControl, kVkF11, [&] { log += QLatin1Char('b'); }));
    // Pressed in the reverse of registration order, so "ba" can come from the order of arrival but
    // not from the order of the table.
    backend.Press(kModControl, kVkF11);
    backend.Press(0, kVkF11);
    QVERIFY(log.isEmpty());  // the actions run after the delivering event, not inside it
    // The pending queue is already empty while the log is too: an entry leaves it when its action
    // goes to the runner, not when the action has run.
    QVERIFY(keys.pendingHotKeys().empty());
    for (auto& action : queued) action();
    QCOMPARE(log, QStringLiteral("ba"));
  }

  // Id, modifiers and key must all agree with one entry. Of the four messages the first alone
  // does, so the count ends at 1, and the three that match nothing are taken off the pending queue
  // as well.
  void aPressMatchesByIdModifiersAndKey() {
    FakeHotKeyBackend backend;
    GlobalHotKeys keys(backend, RunAtOnce());
    QVERIFY(keys.SubclassHostWindow(1));
    int runs = 0;
    QVERIFY(keys.RegisterGlobalHotKey(0, kVkF11, [&] { ++runs; }));
    backend.Send({1, PackHotKeyParam(0, kVkF11)});
    backend.Send({2, PackHotKeyParam(0, kVkF11)});            // no such id
    backend.Send({1, PackHotKeyParam(kModControl, kVkF11)});  // other modifiers
    backend.Send({1, PackHotKeyParam(0, kVkF11 + 1)});        // other key
    QCOMPARE(runs, 1);
    QVERIFY(keys.pendingHotKeys().empty());
  }

  void twoQueuedPressesRunTwoActions() {
    FakeHotKeyBackend backend;
    GlobalHotKeys keys(backend, RunAtOnce());
    // No host window is set here; the messages go straight into HostWndProc instead of through the
    // backend, and registering works without a host.
    QString log;
    QVERIFY(keys.RegisterGlobalHotKey(0, kVkF11, [&] { log += QLatin1Char('x'); }));
    // Two messages waiting before the dispatcher runs, as when the host is busy.
    keys.HostWndProc({1, PackHotKeyParam(0, kVkF11)});
    QCOMPARE(log, QStringLiteral("x"));
    keys.HostWndProc({1, PackHotKeyParam(0, kVkF11)});
    QCOMPARE(log, QStringLiteral("xx"));
  }

  // Releasing runs from the highest id down. With ids 1, 2 and 3 and a failure set for 2, entry 3
  // is released, 2 fails, and 1 is not tried, so two entries and two grabs remain and the result
  // is false.
  void shutdownReleasesFromTheLastEntryAndStopsAtAFailure() {
    FakeHotKeyBackend backend;
    GlobalHotKeys keys(backend, RunAtOnce());
    QVERIFY(keys.SubclassHostWindow(1));
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
      QVERIFY(keys.RegisterGlobalHotKey(0, kVkF1Plus(i), [&runs] { ++runs; }));
    }
    backend.failUnregisterId = 2;
    QVERIFY(!keys.UnregisterAllHotKeys());
    QCOMPARE(keys.hotKeys().size(), std::size_t{2});  // entry 3 went, 2 stayed and 1 with it
    QCOMPARE(backend.grabs.size(), std::size_t{2});
    // Restoring the host empties the table even though the release before it stopped halfway.
    QVERIFY(keys.RestoreHostWindow());
    QVERIFY(keys.hotKeys().empty());
    QVERIFY(keys.pendingHotKeys().empty());
    // Id 1 with its own key would have matched the entry left over above, so a count of 0 shows
    // that the restore cut off delivery.
    backend.Send({1, PackHotKeyParam(0, kVkF1Plus(0))});  // no longer received
    QCOMPARE(runs, 0);
    // A second restore has no host left to give back and returns false.
    QVERIFY(!keys.RestoreHostWindow());
  }

  // Qt picks its platform plugin when the application object is built, so the offscreen case needs
  // a process of its own. The test starts its own executable again, and MZ_HOTKEY_PROBE sends main
  // into the short branch that prints the two results.
  void withoutX11NothingIsGrabbedAndStderrSaysSoOnce() {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MZ_HOTKEY_PROBE"), QStringLiteral("1"));
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral("0 0"));
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    QCOMPARE(err.count(QStringLiteral("global hot keys need an X11 display")), 1);
  }

  void withATrayHidingHidesTheWindowAndShowsTheIcon() {
    QWidget window;
    window.show();
    // The third argument answers whether a tray is present, so the test takes this path whatever
    // the desktop offers.
    TrayHider hider(&window, nullptr, [] { return true; });
    QSignalSpy changes(&hider, &TrayHider::hiddenChanged);
    hider.ToggleTrayHiding();
    QVERIFY(!window.isVisible());
    QVERIFY(hider.trayIcon()->isVisible());
    QCOMPARE(hider.trayIcon()->toolTip(), QString::fromUtf8("双击显示主窗口"));
    QVERIFY(!hider.trayIcon()->icon().isNull());
    hider.OnTrayEvent(QSystemTrayIcon::Trigger);  // a single click does nothing
    QVERIFY(!window.isVisible());
    // Emitted from the icon itself rather than by calling OnTrayEvent, so the connection between
    // the two is tested as well.
    emit hider.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(window.isVisible());
    QVERIFY(!hider.trayIcon()->isVisible());
    QVERIFY(!hider.isHidden());
    hider.ToggleTrayHiding();
    hider.ToggleTrayHiding();  // F11 again shows the window too
    QVERIFY(window.isVisible());
    QVERIFY(!hider.trayIcon()->isVisible());
    // One signal for each real change: hidden by the toggle, shown by the double click, hidden and
    // shown by the last two toggles. The single click adds none.
    QCOMPARE(changes.count(), 4);
    // A minimised window goes into the tray too, and comes back shown normally.
    window.showMinimized();
    hider.ToggleTrayHiding();
    QVERIFY(!window.isVisible());
    QVERIFY(hider.trayIcon()->isVisible());
    hider.ToggleTrayHiding();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!hider.trayIcon()->isVisible());
  }

  void withoutATrayHidingMinimises() {
    QWidget window;
    window.show();
    TrayHider hider(&window, nullptr, [] { return false; });
    hider.ToggleTrayHiding();
    // Qt still counts a minimised window as visible, so this asks for the window state instead of
    // isVisible().
    QVERIFY(window.isMinimized());
    QVERIFY(!hider.trayIcon()->isVisible());
    hider.ToggleTrayHiding();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
  }

  void f11ThroughTheXServerHidesAndShowsTheWindow() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X11 display");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
      QSKIP("needs xdotool");
    }
    std::unique_ptr<platform::HotKeyBackend> backend = platform::CreateSystemHotKeyBackend();
    // The keys hold on to the backend by reference; declared after it, they are destroyed first.
    GlobalHotKeys keys(*backend);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TrayHider hider(&window, nullptr, [] { return false; });  // the test display has no tray
    QVERIFY(keys.SubclassHostWindow(window.winId()));
    QVERIFY(keys.RegisterGlobalHotKey(0, kVkF11, [&] { hider.ToggleTrayHiding(); }));

    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    QTRY_VERIFY(window.isMinimized());
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    QTRY_VERIFY(!window.isMinimized());

    // With Num Lock on the key still arrives.
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    // X11 counts Num Lock as a modifier, and a grab matches the exact modifier state, so a grab
    // for plain F11 alone would miss this press.
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    QTRY_VERIFY(window.isMinimized());
    // Num Lock is a toggle on the display, so a second press puts it back for whatever runs next.
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    QTRY_VERIFY(!window.isMinimized());

    QVERIFY(keys.UnregisterAllHotKeys());
    QVERIFY(keys.RestoreHostWindow());
  }

 private:
  static int kVkF1Plus(int i) { return platform::kVkF1 + i; }

  std::unique_ptr<test::DialogTestHome> home_;
};

}  // namespace mz

// With MZ_HOTKEY_PROBE set the program only tries two registrations on the platform it was
// started on and prints both results.
int main(int argc, char** argv) {
  // Tested before anything else, because a child that went on to the tests would start a further
  // child from the probe test.
  if (qEnvironmentVariableIsSet("MZ_HOTKEY_PROBE")) {
    QGuiApplication app(argc, argv);
    std::unique_ptr<mz::platform::HotKeyBackend> backend =
        mz::platform::CreateSystemHotKeyBackend();
    const bool first = backend->Register(1, 0, mz::platform::kVkF11);
    // The second attempt gives the stderr message a chance to appear twice, which the parent's
    // count of one rules out.
    const bool second = backend->Register(2, 0, mz::platform::kVkF11 - 1);
    std::printf("%d %d\n", first ? 1 : 0, second ? 1 : 0);
    // Zero whatever the registrations returned: the exit code says that the probe ran, the printed
    // line says how it went.
    return 0;
  }
  mz::test::PrepareDialogTestProcess();
  QApplication app(argc, argv);
  mz::HotKeyTrayTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "hotkey_tray_test.moc"
