#pragma once
// Where the market and help screens were opened from. The screens read these
// class-wide texts to decide where their back action leads; a run's pad sets
// them before leaving for those screens. They live for the whole process.
#include <string>

// The market screen's origin is its controller's `fromScene`.
#include "screens/market_event_handler.h"

// The help screen's origin lives on its controller.
#include "screens/help_event_handler.h"
