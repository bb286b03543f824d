// The program's connection, should a test have opened it and failed before closing it.
#include "data/Database.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] { karven::Database::close(karven::Database::programConnectionName()); });

} // namespace
