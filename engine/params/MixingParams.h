// Parameter records of the mixing effects.
#pragma once

#include <cstdint>
