#pragma once
// Every timed action in one include, for code that builds action chains.
#include "engine/actions/ActionInterval.h"
