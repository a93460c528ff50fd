#pragma once
// Truncation of a Taiwan price to the exchange's tick. The code tables keep the
// one implementation, shared with the tick chart and the back-test.
#include "store/CodeTables.h"
