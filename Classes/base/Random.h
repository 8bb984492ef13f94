#pragma once
// The game's one uniform draw: lrand48() scaled by 2^-31, a double in [0, 1). The generator is seeded
// once at start-up (tests seed it themselves), so a game replays from its seed.
//
// Callers that work in single precision convert the result with float(): that rounds exactly as
// converting lrand48() to a float first and scaling it would, so both forms give the same numbers.
double random01();
