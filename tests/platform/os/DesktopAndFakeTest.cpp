/*
 * Checks the os functions for opening addresses and files, running programs, the clipboard, the
 * screens, the lock keys and the clock. Most tests create a FakeOs: while it lives, calls to the
 * os functions go to it, its fields decide the answers, and what was asked for is kept as a list
 * of effects in call order. Its end brings back the outer fake or the real implementation, so the
 * scope of the object decides who answers. The other tests work on plain strings, environment
 * variables or files in a scratch folder.
 */
#include "platform/os/Clipboard.h"
#include "platform/os/Desktop.h"
#include "platform/os/FakeOs.h"
#include "platform/os/Keyboard.h"
#include "platform/os/Screens.h"
#include "platform/os/Ticks.h"
#include "tests/platform/os/EnvGuard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(WebAddress, RecognisedAndNormalised)
{
    struct Case {
        const char* text;
        bool web;
        const char* normalized;
    } cases[] = {
        {"https://korvio.fi/tukixa.html", true, "https://korvio.fi/tukixa.html"},
        {"HTTP://KORVIO.FI", true, "HTTP://KORVIO.FI"},
        {"www.korvio.fi/pdf/manuxa.pdf", true, "http://www.korvio.fi/pdf/manuxa.pdf"},
        {"  www.korvio.fi  ", true, "http://www.korvio.fi"},
        {"mailto:tuki@korvio.fi", true, "mailto:tuki@korvio.fi"},
        {"/home/u/data/manuxa.pdf", false, "/home/u/data/manuxa.pdf"},
        {"wwwdata/file.txt", false, "wwwdata/file.txt"},
        {"c:/x.txt", false, "c:/x.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::isWebAddress(c.text), c.web) << c.text;
        EXPECT_EQ(os::normalizedWebAddress(c.text), QString(c.normalized)) << c.text;
    }
}

TEST(FakeOs, OpenersGoToTheFakeAndSayWhatWasOpened)
{
    // The file and the folder must really exist: the same function is given both, and the effect
    // it records tells a folder from a document.
    testsupport::ScratchDir scratch;
    QFile doc(scratch.file("lista.txt"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    os::FakeOs fake;
    EXPECT_TRUE(os::openAddress("www.korvio.fi/tukixa.html"));
    EXPECT_TRUE(os::openFileOrAddress("https://korvio.fi/a?b=c d"));
    EXPECT_TRUE(os::openFileOrAddress(scratch.path()));
    EXPECT_TRUE(os::openFileOrAddress(doc.fileName()));
    EXPECT_TRUE(os::openInTextEditor(doc.fileName()));

    const QList<os::Effect>& e = fake.effects();
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].kind, os::EffectKind::AddressOpened);
    EXPECT_EQ(e[0].target, "http://www.korvio.fi/tukixa.html");
    EXPECT_EQ(e[1].kind, os::EffectKind::AddressOpened);
    EXPECT_EQ(e[1].target, "https://korvio.fi/a?b=c d");
    EXPECT_EQ(e[2].kind, os::EffectKind::FolderOpened);
    EXPECT_EQ(e[3].kind, os::EffectKind::DocumentOpened);
    EXPECT_EQ(e[3].target, doc.fileName());
    EXPECT_EQ(e[4].kind, os::EffectKind::EditorOpened);
    EXPECT_EQ(fake.effects(os::EffectKind::AddressOpened).size(), 2);

    // A test can make the desktop refuse, to reach a caller's fallback.
    fake.openSucceeds = false;
    EXPECT_FALSE(os::openAddress("https://korvio.fi"));
    // The refused opening is recorded as well, so the list tells what was tried and not what
    // succeeded.
    EXPECT_EQ(fake.effects().size(), 6);
}

TEST(FakeOs, ProgramsAreRecordedAndNeverRun)
{
    testsupport::ScratchDir scratch;
    const QString marker = scratch.file("touched");
    os::FakeOs fake;
    os::RunOptions o;
    o.workingDirectory = scratch.path();
    // Without a handler the fake reports success. A real "touch" would create the marker file, and
    // its absence at the end proves that nothing was run.
    EXPECT_TRUE(os::runProgram("touch", {marker}, o).succeeded());
    EXPECT_TRUE(os::startProgram("touch", {marker}));

    // The handler stands in for the program and makes up its exit code and output from the
    // arguments, so a caller's handling of results can be tested.
    fake.runHandler = [](const QString& program, const QStringList& args) {
        os::RunResult r;
        r.started = true;
        r.exitCode = 5;
        r.standardOutput = (program + " " + args.join(',')).toUtf8();
        return r;
    };
    const os::RunResult r = os::runProgram("compress", {"a", "b"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.standardOutput, QByteArray("compress a,b"));

    fake.startSucceeds = false;
    EXPECT_FALSE(os::startProgram("etatuki", {}));

    EXPECT_FALSE(QFileInfo::exists(marker));
    // Two runs and two starts, the refused start included.
    ASSERT_EQ(fake.effects().size(), 4);
    EXPECT_EQ(fake.effects()[0].kind, os::EffectKind::ProgramRun);
    EXPECT_EQ(fake.effects()[0].arguments, QStringList{marker});
    EXPECT_EQ(fake.effects()[0].workingDirectory, scratch.path());
    EXPECT_EQ(fake.effects()[1].kind, os::EffectKind::ProgramStarted);
    EXPECT_EQ(fake.effects()[3].target, "etatuki");
}

TEST(FakeOs, NestedFakesRestoreTheOuterOne)
{
    os::FakeOs outer;
    {
        // The newest fake takes the calls and its destructor puts the outer one back. The outer
        // list stays empty, since effects are not passed on.
        os::FakeOs inner;
        EXPECT_EQ(os::FakeOs::active(), &inner);
        os::openAddress("https://a.fi");
        EXPECT_EQ(inner.effects().size(), 1);
    }
    EXPECT_EQ(os::FakeOs::active(), &outer);
    EXPECT_TRUE(outer.effects().isEmpty());
}

TEST(Clipboard, InMemoryWhenHeadlessAndRecordedUnderTheFake)
{
    ASSERT_TRUE(os::isHeadless());  // the tests run on the offscreen platform
    os::setClipboardText("Tuote\tHinta\r\nÅke\t12,50 €\r\n");
    EXPECT_EQ(os::clipboardText(), "Tuote\tHinta\r\nÅke\t12,50 €\r\n");
    os::clearClipboard();
    EXPECT_EQ(os::clipboardText(), "");

    // Left in the clipboard on purpose: the fake must start with an empty one of its own and leave
    // this text untouched.
    os::setClipboardText("outside");
    {
        os::FakeOs fake;
        EXPECT_EQ(os::clipboardText(), "");
        os::setClipboardText("inside");
        EXPECT_EQ(os::clipboardText(), "inside");
        os::clearClipboard();
        // Clearing is recorded as setting an empty text, so the set and the clear give two effects
        // of the same kind.
        ASSERT_EQ(fake.effects(os::EffectKind::ClipboardSet).size(), 2);
        EXPECT_EQ(fake.effects()[0].target, "inside");
        EXPECT_EQ(fake.effects()[1].target, "");
        // A fake clipboard with a limit refuses a longer text and keeps what it held.
        fake.clipboardLimit = 5;
        EXPECT_TRUE(os::setClipboardText("short"));
        EXPECT_FALSE(os::setClipboardText("longer"));
        EXPECT_EQ(os::clipboardText(), "short");
    }
    // The fake never touched the real one.
    EXPECT_EQ(os::clipboardText(), "outside");
    os::clearClipboard();
}

TEST(TextEditor, GraphicalEditorFromTheEnvironmentElseTheDesktop)
{
    // VISUAL is asked before EDITOR, and a terminal editor is passed over: with "vim" and "gedit
    // --new-window" the second one wins. The value is split into program and arguments, and quotes
    // keep a path with a space in one piece. An empty command means that no graphical editor was
    // named.
    struct Case {
        const char* visual;
        const char* editor;
        QStringList command;
    } cases[] = {
        {"", "", {}},
        {"vim", "nano", {}},                                    // terminal editors: no terminal to run in
        {"vim", "gedit --new-window", {"gedit", "--new-window"}},
        {"/usr/bin/code --wait", "gedit", {"/usr/bin/code", "--wait"}},
        {"kate", "", {"kate"}},
        {"\"/opt/my editors/geany\" -i", "", {"/opt/my editors/geany", "-i"}},
    };
    for (const Case& c : cases) {
        EnvGuard v("VISUAL", c.visual);
        EnvGuard e("EDITOR", c.editor);
        EXPECT_EQ(os::textEditorCommand(), c.command) << c.visual << " / " << c.editor;
    }
}

TEST(Screens, MonitorsFromQtOrFromTheFake)
{
    // Before the fake exists the answers come from Qt, where only the least that must hold can be
    // checked. With the fake the exact numbers are known.
    EXPECT_GE(os::monitorCount(), 1);
    EXPECT_FALSE(os::screenSize().isEmpty());
    os::FakeOs fake;
    fake.monitors = 2;
    fake.screen = QRect(0, 0, 1920, 1080);
    EXPECT_EQ(os::monitorCount(), 2);
    EXPECT_EQ(os::screenSize(), QSize(1920, 1080));
    EXPECT_EQ(os::availableScreenArea(), QRect(0, 0, 1920, 1080));
}

TEST(LockKeys, ReadFromIndicatorLights)
{
    testsupport::ScratchDir leds;
    // Builds the layout Linux uses for its indicator lights: a folder for each light, with its
    // brightness as text in a file.
    auto light = [&](const QString& name, const QByteArray& brightness) {
        QDir(leds.path()).mkpath(name);
        QFile f(leds.file(name + "/brightness"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(brightness);
    };
    light("input3::capslock", "0\n");
    light("input7::capslock", "1\n");   // a second keyboard has the light on
    light("input3::numlock", "0\n");
    light("input3::scrolllock", "garbage");
    using os::LockKey;
    using os::LockState;
    // One lit lamp among several keyboards is enough for On. Text that is not a number, a key
    // without a lamp and a missing folder all give Unknown, not Off.
    EXPECT_EQ(os::detail::lockStateFromLeds(leds.path(), LockKey::CapsLock), LockState::On);
    EXPECT_EQ(os::detail::lockStateFromLeds(leds.path(), LockKey::NumLock), LockState::Off);
    EXPECT_EQ(os::detail::lockStateFromLeds(leds.path(), LockKey::ScrollLock), LockState::Unknown);
    EXPECT_EQ(os::detail::lockStateFromLeds(leds.path(), LockKey::Insert), LockState::Unknown);
    EXPECT_EQ(os::detail::lockStateFromLeds(leds.file("none"), LockKey::CapsLock), LockState::Unknown);
}

TEST(LockKeys, FakeHoldsStatesAndRecordsSetting)
{
    os::FakeOs fake;
    EXPECT_EQ(os::lockState(os::LockKey::NumLock), os::LockState::Unknown);
    // An unknown state counts as not on, so callers that need to tell the two apart must ask
    // lockState.
    EXPECT_FALSE(os::isLockOn(os::LockKey::NumLock));
    os::setLockState(os::LockKey::NumLock, true);
    EXPECT_TRUE(os::isLockOn(os::LockKey::NumLock));
    fake.lockKeysFollowSet = false;
    os::setLockState(os::LockKey::CapsLock, true);   // as on a real desktop: no effect
    EXPECT_FALSE(os::isLockOn(os::LockKey::CapsLock));
    // Both attempts are recorded, also the one that changed nothing.
    ASSERT_EQ(fake.effects().size(), 2);
    EXPECT_EQ(fake.effects()[0].target, "NumLock");
    EXPECT_EQ(fake.effects()[0].arguments, QStringList{"on"});
}

TEST(Ticks, MonotonicMillisecondsOrTheFakesValue)
{
    const qint64 a = os::tickCount();
    QThread::msleep(30);
    const qint64 b = os::tickCount();
    // The lower limit is a little under the 30 ms slept, to allow for a coarse clock. The upper
    // one is wide, so a busy machine does not fail the test.
    EXPECT_GE(b - a, 25);
    EXPECT_LT(b - a, 60000);
    os::FakeOs fake;
    fake.ticks = 3723004;
    EXPECT_EQ(os::tickCount(), 3723004);
}

} // namespace
