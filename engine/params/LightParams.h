// Parameter records of the light effects.
#pragma once

#include <cstdint>
