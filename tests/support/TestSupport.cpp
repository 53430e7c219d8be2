#include "tests/support/TestSupport.h"

namespace testsupport {

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + "/korvio-test-XXXXXX") {}

} // namespace testsupport
