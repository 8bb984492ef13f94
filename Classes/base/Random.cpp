#include "Classes/base/Random.h"

#include <cstdlib>

double random01() { return double(lrand48()) * (1.0 / 2147483648.0); }
