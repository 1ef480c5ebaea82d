// Parameter records of the stylise effects.
#pragma once

#include <cstdint>
