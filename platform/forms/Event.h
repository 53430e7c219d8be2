// One event of a form or control: the window's single handler for it, as the classic
// event procedures were. Assign a lambda, or bind a member function.
#pragma once
#include <functional>
#include <utility>

namespace forms {

// Event<int&, int> KeyDown;  ctl.KeyDown = [this](int& KeyCode, int Shift) { ... };
//                            ctl.KeyDown.bind(this, &frmX::txtA_KeyDown);
// Raising an event that has no handler does nothing.
template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event& operator=(Handler h) {
        m_handler = std::move(h);
        return *this;
    }
    template <class C, class M> void bind(C* object, M method) {
        m_handler = [object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); };
    }
    void clear() { m_handler = nullptr; }
    explicit operator bool() const { return static_cast<bool>(m_handler); }
    const Handler& handler() const { return m_handler; }

    // Raises the event.
    void operator()(Args... a) const {
        if (m_handler) m_handler(std::forward<Args>(a)...);
    }

  private:
    Handler m_handler;
};

} // namespace forms
