// The headless backend on a screen of a given size, for windows that must fit a small
// screen: the main window maximizes into it and windows centre on it.
#pragma once
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace forms {
// A place in GoogleTest messages as left, top, width, height.
inline void PrintTo(const Geometry& g, std::ostream* os) {
    *os << '{' << g.Left << ", " << g.Top << ", " << g.Width << ", " << g.Height << '}';
}
} // namespace forms

namespace formstest {

class NaytollinenBackend : public forms::HeadlessBackend {
  public:
    // The desktop's work area in pixels (15 twips each).
    NaytollinenBackend(int leveys, int korkeus) : m_alue{0, 0, leveys * 15, korkeus * 15} {}
    forms::Geometry screenArea() const override { return m_alue; }

  private:
    forms::Geometry m_alue;
};

// Puts a fresh headless backend on a screen of leveys x korkeus pixels in place of the one in
// use (no window may be loaded), its failures reported to GoogleTest, and returns it.
inline forms::HeadlessBackend& asennaNaytto(int leveys, int korkeus) {
    auto tehty = std::make_unique<NaytollinenBackend>(leveys, korkeus);
    forms::HeadlessBackend& backend = *tehty;
    backend.setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    forms::setBackend(std::move(tehty));
    return backend;
}

} // namespace formstest
