// Recording fake of the outside effects of this layer. While a FakeOs exists, programs
// are not started, nothing is opened, the clipboard is an in-memory one and lock keys,
// ticks and monitors come from the fake; every effect is recorded for tests to assert.
#pragma once
#include "platform/os/Keyboard.h"
#include "platform/os/Process.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace os {

enum class EffectKind {
    ProgramRun,      // runProgram: target program, arguments
    ProgramStarted,  // startProgram: target program, arguments
    DocumentOpened,  // openDocument
    FolderOpened,    // openFolder
    AddressOpened,   // openAddress (target is the normalised address)
    EditorOpened,    // openInTextEditor
    ClipboardSet,    // setClipboardText / clearClipboard (target is the text)
    LockStateSet,    // setLockState: target "CapsLock" etc., arguments {"on"|"off"}
};

struct Effect {
    EffectKind kind;
    QString target;
    QStringList arguments;
    QString workingDirectory;
};

QString effectKindName(EffectKind kind);

class FakeOs {
public:
    FakeOs();
    ~FakeOs();
    FakeOs(const FakeOs&) = delete;
    FakeOs& operator=(const FakeOs&) = delete;

    // The fake in force, or nullptr.
    static FakeOs* active();

    const QList<Effect>& effects() const { return m_effects; }
    QList<Effect> effects(EffectKind kind) const;
    void clearEffects() { m_effects.clear(); }

    // What the fake answers. Openers and starts succeed unless told otherwise.
    bool openSucceeds = true;
    bool startSucceeds = true;
    // Answers runProgram; without it a run "succeeds" with exit code 0 and no output.
    std::function<RunResult(const QString& program, const QStringList& arguments)> runHandler;
    QString clipboard;
    std::optional<qsizetype> clipboardLimit; // longer texts are refused by setClipboardText
    QMap<LockKey, LockState> lockStates;   // missing keys read as Unknown
    bool lockKeysFollowSet = true;         // setLockState changes lockStates
    std::optional<qint64> ticks;           // tickCount(); unset: the real clock
    std::optional<int> monitors;           // monitorCount()
    std::optional<QRect> screen;           // screenSize() and availableScreenArea()

    void record(Effect effect) { m_effects.append(std::move(effect)); }

private:
    QList<Effect> m_effects;
    FakeOs* m_previous = nullptr;
};

} // namespace os
