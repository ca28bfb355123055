#include "tests/support/TempDir.h"
#include "low/Model.h"
