/*
 * Keeps a stack of the modal depths at which acts began, so that nested events at one depth share
 * a single begin and end call.
 */
#include "platform/forms/Act.h"

#include "platform/forms/FormsInternal.h"

#include <vector>

namespace forms {
namespace {

ActHooks& hooks() {
    static ActHooks h;
    return h;
}

// The modal depth at which each running act began, innermost last.
std::vector<size_t>& acts() {
    static std::vector<size_t> a;
    return a;
}

} // namespace

void setActHooks(ActHooks h) {
    hooks() = std::move(h);
}

UserAct::UserAct() {
    const size_t depth = FormsState::get().modal.size();
    // With 0 on top, an event at depth 1 begins an act; another at depth 1 joins it.
    if (!acts().empty() && acts().back() >= depth) return;
    acts().push_back(depth);
    m_began = true;
    if (hooks().begin) hooks().begin();
}

UserAct::~UserAct() {
    if (!m_began) return;
    // Popped first, so an event dispatched from the end hook can begin its own act.
    acts().pop_back();
    try {
        if (hooks().end) hooks().end();
    } catch (...) {
    }
}

bool inUserAct() {
    return !acts().empty();
}

bool actTakes(const korvio::RuntimeError& failure) {
    return hooks().take && hooks().take(failure);
}

} // namespace forms
