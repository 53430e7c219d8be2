// A test fixture whose company data lies on a small disk of its own, for the full-disk cases.
#pragma once
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// The fixture `Perus` with the "data" folder of its scratch folder on a file system of its own
// of `tavua` bytes (OwnFileSystem), mounted before `Perus` sets up and unmounted after it has
// torn down; a test fills it with levy->fill(). Skipped where nothing can be mounted.
template <class Perus, qint64 tavua>
class OmallaLevylla : public Perus {
  protected:
    void SetUp() override {
        levy = std::make_unique<OwnFileSystem>(this->scratch.path() + "/data", tavua);
        if (!levy->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        Perus::SetUp();
    }
    void TearDown() override {
        if (levy->ok()) Perus::TearDown();
        levy.reset();
    }
    std::unique_ptr<OwnFileSystem> levy;
};

} // namespace testsupport
