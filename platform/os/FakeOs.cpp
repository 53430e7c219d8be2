/*
 * Holds the process-wide pointer to the fake in force, which the other functions of this layer
 * reach through active(). Constructing a FakeOs installs it and destroying it restores the one
 * before, so fakes nest and must end in reverse order of creation.
 */
#include "platform/os/FakeOs.h"

namespace os {
namespace {
FakeOs* g_active = nullptr;
}

FakeOs::FakeOs() : m_previous(g_active)
{
    g_active = this;
}

FakeOs::~FakeOs()
{
    g_active = m_previous;
}

FakeOs* FakeOs::active()
{
    return g_active;
}

// Copies the matching effects in the order they were recorded.
QList<Effect> FakeOs::effects(EffectKind kind) const
{
    QList<Effect> out;
    for (const Effect& e : m_effects)
        if (e.kind == kind)
            out.append(e);
    return out;
}

QString effectKindName(EffectKind kind)
{
    switch (kind) {
    case EffectKind::ProgramRun: return QStringLiteral("ProgramRun");
    case EffectKind::ProgramStarted: return QStringLiteral("ProgramStarted");
    case EffectKind::DocumentOpened: return QStringLiteral("DocumentOpened");
    case EffectKind::FolderOpened: return QStringLiteral("FolderOpened");
    case EffectKind::AddressOpened: return QStringLiteral("AddressOpened");
    case EffectKind::EditorOpened: return QStringLiteral("EditorOpened");
    case EffectKind::ClipboardSet: return QStringLiteral("ClipboardSet");
    case EffectKind::LockStateSet: return QStringLiteral("LockStateSet");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace os
