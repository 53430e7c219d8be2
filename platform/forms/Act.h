// An act of the user: one key, click, menu choice, closed window or other event that the window
// system hands in, from its dispatch to its end, with everything it causes. Acts nest only where a
// modal window opened meanwhile lets the user act again inside the first one; an event that an
// act causes itself (a key it sends, a control it clicks) is part of that act. The program above
// the runtime installs what begins and ends an act (a chain of writes, told once at its end).
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <functional>

namespace forms {

struct ActHooks {
    std::function<void()> begin;
    // Called after the act has ended (a modal box shown here is outside it). Never throws out.
    std::function<void()> end;
    // A failure that the runtime would tell in a box of its own (a grid's commit that could not
    // be stored): true when the act took it (a full disk, told once when the act ends).
    std::function<bool(const korvio::RuntimeError&)> take;
};
void setActHooks(ActHooks hooks);

// Placed where the backends dispatch an event. Begins an act unless one runs at the same modal
// depth, in which case the event joins it.
class UserAct {
  public:
    UserAct();
    ~UserAct();
    UserAct(const UserAct&) = delete;
    UserAct& operator=(const UserAct&) = delete;

  private:
    bool m_began = false;
};

// Whether an act of the user is running.
bool inUserAct();
// Offers the failure to the running act (ActHooks::take); false when nobody took it.
bool actTakes(const korvio::RuntimeError& failure);

} // namespace forms
